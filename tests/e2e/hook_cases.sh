# What the tests of the README's git hook (check_readme_scripts.sh) and of the
# pre-commit hook (check_pre_commit.sh) share; each sources it.

# A longer configuration, whose folder a commit renames while it breaks it.
long='// the arena server, for the evening league
MAX_SUICIDES = "5";
NUM_USER_MOTD_LINES = "1";
USER_MOTD1_1 = "Welcome to the arena";
USER_MAP1 = "dm1";
USER_MAP2 = "dm2";
USER_MAP3 = "dm3";
'

# names_path_line PATH FILE: a line of FILE begins with PATH (a line feed of it
# shown as "?"), a colon, a line number and a colon: the explanation of an
# error as a check prints it.
names_path_line() {
  P="$(printf '%s' "$1" | tr '\n' '?'):" awk 'BEGIN { p = ENVIRON["P"] }
    index($0, p) == 1 && substr($0, length(p) + 1) ~ /^[0-9]+: / { found = 1 }
    END { exit !found }' "$2"
}

# one_wrong_of_three WRONG: servers/a, servers/b and servers/c each hold a
# userdefs.cfg, the one of servers/WRONG the caller's $bad, the others its
# $twice (right, with a warning).
one_wrong_of_three() {
  mkdir -p servers/a servers/b servers/c
  for name in a b c; do
    if [ "$name" = "$1" ]; then printf '%s' "$bad"; else printf '%s' "$twice"; fi >"servers/$name/userdefs.cfg"
  done
}
