#!/bin/sh
# Runs the pre-commit hook and the folder loop exactly as README.md prints
# them (its section "Checking userdefs.cfg before you deploy it"), against the
# built varnel, in a scratch repository:
#   check_readme_scripts.sh README VARNEL
# The hook must check what is staged of every userdefs.cfg that a commit adds,
# changes, copies or renames, at any path (any byte but NUL in a folder's name),
# not the working copy, print what varnel --check prints of those paths and
# nothing of its own, fail when any is wrong, git cannot give it the staged
# bytes or it has no temporary folder, leave no temporary file (also when ended
# by a signal), and let through a commit that touches none; the loop must name
# each file and fail when any is wrong.
set -eu
readme=$1
varnel=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-readme-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { printf 'check_readme_scripts: %s\n' "$*" >&2; exit 1; }
. "$(dirname "$0")/hook_cases.sh"

# The code blocks of the section, those indented by four spaces, each into a
# file named by its first line: the hook begins with "#!", the line that
# names its shell, the loop with "varnel --check ".
awk -v dir="$work" '
  /^## / { section = ($0 ~ /^## Checking userdefs.cfg/); next }
  section && /^    / { line = substr($0, 5)
    if (!code) { name = (line ~ /^#!/) ? "hook" : (line ~ /^varnel --check /) ? "loop" : "other" }
    print line >> (dir "/" name); code = 1; next }
  /[^ ]/ { code = 0 }' "$readme"
[ -s "$work/hook" ] || fail "README.md prints no hook that begins with #!"
[ -s "$work/loop" ] || fail "README.md prints no folder loop that begins with varnel --check"

mkdir "$work/bin"
ln -s "$varnel" "$work/bin/varnel"
PATH=$work/bin:$PATH
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=tester \
  GIT_AUTHOR_EMAIL=tester@example.org GIT_COMMITTER_NAME=tester GIT_COMMITTER_EMAIL=tester@example.org

good='USER_MAP1 = "dm1";
NUM_USER_MOTD_LINES = "1";
'
bad='USER_MAP1 = "dm1" ;
'
twice='USER_MAP1 = "dm1";
USER_MAP1 = "dm2";
'
repo=$work/repo
git init -q "$repo"
cd "$repo"
mkdir -p servers/arena servers/duel
printf '%s' "$good" >userdefs.cfg
printf '%s' "$good" >servers/arena/userdefs.cfg
printf '%s' "$good" >servers/duel/userdefs.cfg
git add -A
git commit -q -m "the first configurations" || fail "the first commit failed without a hook"
cp "$work/hook" .git/hooks/pre-commit
chmod +x .git/hooks/pre-commit
# The hook's temporary folder is made here, and must be gone after each commit.
mkdir "$work/tmp"

# commits WHAT...: tries a commit; its output is left in $work/said.
commits() {
  status=0
  TMPDIR=$work/tmp git commit -q -m "$*" >"$work/said" 2>&1 || status=$?
  [ -z "$(ls -A "$work/tmp")" ] || fail "the hook left its temporary files for $*: $(ls -A "$work/tmp")"
  return $status
}
# as_varnel WHAT PATH...: the hook said exactly what varnel --check says of
# those paths (in this order) holding what is staged, and nothing of its own.
as_varnel() {
  what=$1
  shift
  rm -rf "$work/expected"
  mkdir "$work/expected"
  for path do
    mkdir -p "$work/expected/$(dirname "./$path")"
    git --literal-pathspecs show ":0:$path" >"$work/expected/$path"
  done
  : >"$work/expected.said"
  [ $# -eq 0 ] || (cd "$work/expected" && varnel --check "$@") >"$work/expected.said" 2>&1 || :
  cmp -s "$work/expected.said" "$work/said" ||
    fail "the hook did not say what varnel --check says of $* for $what: $(cat "$work/said")"
}
# names_error WHAT PATH: the explanation of an error names PATH, as the
# repository names it (a line feed shown as "?"), with a line number.
names_error() {
  names_path_line "$2" "$work/said" || fail "the hook's error did not name $2 for $1: $(cat "$work/said")"
}
refused() { # WHAT PATH...: each PATH staged, in the order git lists them, some wrong
  if commits "$1"; then fail "the hook let through $1: $(cat "$work/said")"; fi
  as_varnel "$@"
  what=$1
  shift
  for path do
    git --literal-pathspecs show ":0:$path" | varnel --check - >/dev/null 2>&1 || names_error "$what" "$path"
  done
  git reset -q
  git checkout -q -- .
}
passes() { # WHAT PATH...: as refused, none wrong
  commits "$1" || fail "the hook refused $1: $(cat "$work/said")"
  as_varnel "$@"
}

# A wrong file staged, the working copy right again: refused.
printf '%s' "$bad" >servers/arena/userdefs.cfg
git add servers/arena/userdefs.cfg
printf '%s' "$good" >servers/arena/userdefs.cfg
refused "a wrong staged servers/arena/userdefs.cfg" servers/arena/userdefs.cfg

# The same for the file at the top of the repository.
printf '%s' "$bad" >userdefs.cfg
git add userdefs.cfg
refused "a wrong staged userdefs.cfg" userdefs.cfg

# A right file staged, the working copy wrong: passes.
printf 'USER_MAP2 = "dm2";\n' >servers/duel/userdefs.cfg
git add servers/duel/userdefs.cfg
printf '%s' "$bad" >servers/duel/userdefs.cfg
passes "a right staged servers/duel/userdefs.cfg beside a wrong working copy" servers/duel/userdefs.cfg
git checkout -q -- .

# A new file in a new folder, wrong: refused, named.
mkdir -p servers/ctf
printf '%s' "$bad" >servers/ctf/userdefs.cfg
git add servers/ctf/userdefs.cfg
refused "a wrong new servers/ctf/userdefs.cfg" servers/ctf/userdefs.cfg
rm -rf servers/ctf

# Several files in one commit: every one is checked, and one wrong file fails
# the commit wherever it stands, first, between right ones, or last.
for wrong in a b c; do
  one_wrong_of_three $wrong
  git add servers
  refused "a wrong servers/$wrong/userdefs.cfg among right ones" \
    servers/a/userdefs.cfg servers/b/userdefs.cfg servers/c/userdefs.cfg
done
printf '%s' "$bad" >servers/a/userdefs.cfg
printf '%s' "$bad" >servers/c/userdefs.cfg
git add servers
refused "two wrong files in two folders" servers/a/userdefs.cfg servers/b/userdefs.cfg servers/c/userdefs.cfg
rm -rf servers/a servers/b servers/c

# A folder renamed in a commit that also breaks its userdefs.cfg, which git
# lists as a rename: refused, under its new path.
printf '%s' "$long" >servers/arena/userdefs.cfg
git add servers/arena/userdefs.cfg
passes "a longer servers/arena/userdefs.cfg" servers/arena/userdefs.cfg
git mv servers/arena servers/arena2
printf '%s%s' "$long" 'USER_MAP4 = "dm4" ;
' >servers/arena2/userdefs.cfg
git add servers/arena2/userdefs.cfg
[ "$(git diff --cached --name-status | cut -c1)" = R ] ||
  fail "git lists no rename of servers/arena: $(git diff --cached --name-status)"
if commits "a renamed folder whose userdefs.cfg is wrong"; then
  fail "the hook let through a renamed folder whose userdefs.cfg is wrong: $(cat "$work/said")"
fi
as_varnel "a renamed folder whose userdefs.cfg is wrong" servers/arena2/userdefs.cfg
names_error "a renamed folder whose userdefs.cfg is wrong" servers/arena2/userdefs.cfg
git mv servers/arena2 servers/arena
git checkout -q HEAD -- servers/arena/userdefs.cfg

# With copies detected (diff.renames=copies, a setting of git's own), git
# lists a new file much like one the commit changes as a copy of it: a wrong
# copy is refused too.
git config diff.renames copies
printf '%s%s' "$long" 'USER_MAP4 = "dm4";
' >servers/arena/userdefs.cfg
mkdir servers/copy
printf '%s%s' "$long" 'USER_MAP4 = "dm4" ;
' >servers/copy/userdefs.cfg
git add servers
[ "$(git diff --cached --name-status | cut -c1 | tr -d '\n')" = MC ] ||
  fail "git lists no copy of servers/arena/userdefs.cfg: $(git diff --cached --name-status)"
refused "a wrong copy of a changed file" servers/arena/userdefs.cfg servers/copy/userdefs.cfg
git config --unset diff.renames
rm -r servers/copy

# A folder whose name git quotes or reads as more than a name, at the top of
# the repository: a letter beyond ASCII, a space, a tab, a double quote, a
# line feed, a backslash, a leading "1:" (a stage number to git) and a
# leading "-". A wrong file in each is refused and named, with a line feed
# shown as "?"; a right one passes. The folder loop below takes the same
# names.
tab=$(printf '\t')
nl='
'
set -- "café" "two words" "tab${tab}here" 'say"hi' "line${nl}feed" 'old\new' "1:x" "-n"
for name do
  mkdir -p "./$name"
  printf '%s' "$bad" >"./$name/userdefs.cfg"
  git --literal-pathspecs add -- "$name/userdefs.cfg"
  refused "a wrong new $name/userdefs.cfg" "$name/userdefs.cfg"
  printf '%s' "$good" >"./$name/userdefs.cfg"
  git --literal-pathspecs add -- "$name/userdefs.cfg"
  passes "a right new $name/userdefs.cfg" "$name/userdefs.cfg"
done

# Every staged byte reaches the check: a zero byte where the ";" must stand
# is wrong, though the file would be right without it.
printf 'USER_MAP1 = "dm1"\0;\n' >servers/arena/userdefs.cfg
git add servers/arena/userdefs.cfg
refused "a staged file with a zero byte before its ;" servers/arena/userdefs.cfg

# When git cannot list the staged files or give their bytes, the hook fails.
# The hook runs by hand here, as git would run it, with a git that fails at
# the one step.
mkdir "$work/failing-git"
printf 'USER_MAP3 = "dm3";\n' >servers/arena/userdefs.cfg
git add servers/arena/userdefs.cfg
for step in diff checkout-index; do
  printf '#!/bin/sh\n[ "$1" != %s ] || { echo "fatal: cannot %s" >&2; exit 128; }\nexec %s "$@"\n' \
    "$step" "$step" "$(command -v git)" >"$work/failing-git/git"
  chmod +x "$work/failing-git/git"
  if PATH=$work/failing-git:$PATH TMPDIR=$work/tmp .git/hooks/pre-commit >"$work/said" 2>&1; then
    fail "the hook passed when git $step failed: $(cat "$work/said")"
  fi
  grep -q ': OK$' "$work/said" && fail "the hook checked a file when git $step failed: $(cat "$work/said")"
  [ -z "$(ls -A "$work/tmp")" ] || fail "the hook left its temporary files when git $step failed"
done
# Nor can it go on without its temporary folder.
if TMPDIR=$work/no-such-folder .git/hooks/pre-commit >"$work/said" 2>&1; then
  fail "the hook passed when it could not make its temporary folder: $(cat "$work/said")"
fi
grep -q ': OK$' "$work/said" && fail "the hook checked a file without its temporary folder: $(cat "$work/said")"
# Ended by a signal (TERM here) while varnel checks the files, it fails, and
# leaves no temporary file behind once varnel is done.
mkdir "$work/slow-bin"
printf '#!/bin/sh\n: >"%s/slow.started"\nwhile [ ! -e "%s/slow.go" ]; do sleep 0.1; done\nexec "%s" "$@"\n' \
  "$work" "$work" "$varnel" >"$work/slow-bin/varnel"
chmod +x "$work/slow-bin/varnel"
PATH=$work/slow-bin:$PATH TMPDIR=$work/tmp .git/hooks/pre-commit >"$work/said" 2>&1 &
hook=$!
tries=0
while [ ! -e "$work/slow.started" ]; do
  tries=$((tries + 1))
  [ $tries -le 600 ] || fail "the hook did not start varnel within a minute"
  sleep 0.1
done
kill -TERM $hook
: >"$work/slow.go"
status=0
wait $hook || status=$?
[ $status -ne 0 ] || fail "the hook passed when ended by TERM: $(cat "$work/said")"
[ -z "$(ls -A "$work/tmp")" ] || fail "the hook left its temporary files when ended by TERM"
git reset -q
git checkout -q -- .

# A warning alone passes, and names its file.
printf '%s' "$twice" >servers/arena/userdefs.cfg
git add servers/arena/userdefs.cfg
passes "a staged file that sets a variable twice" servers/arena/userdefs.cfg
grep -qxF "Warning: servers/arena/userdefs.cfg sets USER_MAP1 again at line 2" "$work/said" ||
  fail "the hook did not name the file of a warning: $(cat "$work/said")"

# A commit that touches no userdefs.cfg, with a wrong one in the working
# copy, and one that removes a userdefs.cfg: both pass, checking nothing.
printf '%s' "$bad" >servers/duel/userdefs.cfg
echo notes >notes.txt
git add notes.txt
passes "a commit of notes.txt alone"
git checkout -q -- servers/duel/userdefs.cfg
git rm -q servers/duel/userdefs.cfg
passes "a commit that removes servers/duel/userdefs.cfg"

# The folder loop: every file named, a failing status when any is wrong.
mkdir -p "$work/configs/servers/a" "$work/configs/servers/b" "$work/configs/servers/c"
printf '%s' "$good" >"$work/configs/servers/a/userdefs.cfg"
printf '%s' "$bad" >"$work/configs/servers/b/userdefs.cfg"
printf 'USER_MAP1 = "x\n' >"$work/configs/servers/c/userdefs.cfg"
cd "$work/configs"
for name do
  mkdir "servers/$name"
  printf '%s' "$bad" >"servers/$name/userdefs.cfg"
done
if sh "$work/loop" >"$work/said" 2>&1; then fail "the folder loop passed wrong files: $(cat "$work/said")"; fi
grep -qxF "servers/a/userdefs.cfg: OK" "$work/said" ||
  fail "the folder loop did not check servers/a/userdefs.cfg: $(cat "$work/said")"
grep -q '^  in ' "$work/said" && fail "the folder loop added lines of its own: $(cat "$work/said")"
for name in b c "$@"; do
  names_error "the folder loop" "servers/$name/userdefs.cfg"
done
for name in b c "$@"; do
  printf '%s' "$good" >"servers/$name/userdefs.cfg"
done
sh "$work/loop" >"$work/said" 2>&1 || fail "the folder loop failed on right files: $(cat "$work/said")"
for name in a b c "$@"; do
  grep -qxF "servers/$(printf '%s' "$name" | tr '\n' '?')/userdefs.cfg: OK" "$work/said" ||
    fail "the folder loop did not check servers/$name/userdefs.cfg: $(cat "$work/said")"
done
echo "check_readme_scripts: the hook and the folder loop of README.md work as it says"
