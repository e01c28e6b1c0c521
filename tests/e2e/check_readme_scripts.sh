#!/bin/sh
# Runs the pre-commit hook and the folder loop exactly as README.md prints
# them (its section "Checking userdefs.cfg before you deploy it"), against the
# built varnel, in a scratch repository:
#   check_readme_scripts.sh README VARNEL
# The hook must check what is staged of every userdefs.cfg at any path (any
# byte but NUL in a folder's name), not the working copy, name the file of
# each error, fail when git cannot give it the staged bytes, and let through a
# commit that touches none; the loop must name each bad file and fail.
set -eu
readme=$1
varnel=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-readme-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { printf 'check_readme_scripts: %s\n' "$*" >&2; exit 1; }

# The code blocks of the section, those indented by four spaces, each into a
# file named by its first line: the hook begins with "#!", the line that
# names its shell, the loop with "status=0".
awk -v dir="$work" '
  /^## / { section = ($0 ~ /^## Checking userdefs.cfg/); next }
  section && /^    / { line = substr($0, 5)
    if (!code) { name = (line ~ /^#!/) ? "hook" : (line == "status=0") ? "loop" : "other" }
    print line >> (dir "/" name); code = 1; next }
  /[^ ]/ { code = 0 }' "$readme"
[ -s "$work/hook" ] || fail "README.md prints no hook that begins with #!"
[ -s "$work/loop" ] || fail "README.md prints no folder loop that begins with status=0"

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

# commits WHAT...: tries a commit; its output is left in $work/said.
commits() {
  git commit -q -m "$*" >"$work/said" 2>&1
}
refused() { # WHAT FILE
  if commits "$1"; then fail "the hook let through $1"; fi
  grep -qxF "  in $2" "$work/said" || fail "the hook did not name $2 for $1: $(cat "$work/said")"
  grep -q '^Error: ' "$work/said" || fail "the hook gave no error for $1: $(cat "$work/said")"
  git reset -q
  git checkout -q -- .
}
passes() { # WHAT
  commits "$1" || fail "the hook refused $1: $(cat "$work/said")"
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
passes "a right staged servers/duel/userdefs.cfg beside a wrong working copy"
git checkout -q -- .

# A new file in a new folder, wrong: refused, named.
mkdir -p servers/ctf
printf '%s' "$bad" >servers/ctf/userdefs.cfg
git add servers/ctf/userdefs.cfg
refused "a wrong new servers/ctf/userdefs.cfg" servers/ctf/userdefs.cfg
rm -rf servers/ctf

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
  shown=$(printf '%s' "$name" | tr '\n' '?')
  mkdir -p "./$name"
  printf '%s' "$bad" >"./$name/userdefs.cfg"
  git --literal-pathspecs add -- "$name/userdefs.cfg"
  refused "a wrong new $shown/userdefs.cfg" "$shown/userdefs.cfg"
  printf '%s' "$good" >"./$name/userdefs.cfg"
  git --literal-pathspecs add -- "$name/userdefs.cfg"
  passes "a right new $shown/userdefs.cfg"
done

# Every staged byte reaches the check: a zero byte where the ";" must stand
# is wrong, though the file would be right without it.
printf 'USER_MAP1 = "dm1"\0;\n' >servers/arena/userdefs.cfg
git add servers/arena/userdefs.cfg
refused "a staged file with a zero byte before its ;" servers/arena/userdefs.cfg

# When git cannot give the staged bytes, the hook fails and names the file.
# The hook runs by hand here, as git would run it, with a git that fails to
# show anything.
mkdir "$work/failing-git"
printf '#!/bin/sh\n[ "$1" != show ] || { echo "fatal: cannot show $2" >&2; exit 128; }\nexec %s "$@"\n' \
  "$(command -v git)" >"$work/failing-git/git"
chmod +x "$work/failing-git/git"
printf 'USER_MAP3 = "dm3";\n' >servers/arena/userdefs.cfg
git add servers/arena/userdefs.cfg
if PATH=$work/failing-git:$PATH .git/hooks/pre-commit >"$work/said" 2>&1; then
  fail "the hook passed when git could not show servers/arena/userdefs.cfg: $(cat "$work/said")"
fi
grep -qxF "  in servers/arena/userdefs.cfg" "$work/said" ||
  fail "the hook did not name the file git could not show: $(cat "$work/said")"
git reset -q
git checkout -q -- .

# A warning alone passes, and names its file.
printf '%s' "$twice" >servers/arena/userdefs.cfg
git add servers/arena/userdefs.cfg
passes "a staged file that sets a variable twice"
grep -qx "  in servers/arena/userdefs.cfg" "$work/said" ||
  fail "the hook did not name the file of a warning: $(cat "$work/said")"

# A commit that touches no userdefs.cfg, with a wrong one in the working
# copy, and one that removes a userdefs.cfg: both pass.
printf '%s' "$bad" >servers/duel/userdefs.cfg
echo notes >notes.txt
git add notes.txt
passes "a commit of notes.txt alone"
git checkout -q -- servers/duel/userdefs.cfg
git rm -q servers/duel/userdefs.cfg
passes "a commit that removes servers/duel/userdefs.cfg"

# The folder loop: every file named that is wrong, and a failing status.
mkdir -p "$work/configs/servers/a" "$work/configs/servers/b" "$work/configs/servers/c"
printf '%s' "$good" >"$work/configs/servers/a/userdefs.cfg"
printf '%s' "$bad" >"$work/configs/servers/b/userdefs.cfg"
printf 'USER_MAP1 = "x\n' >"$work/configs/servers/c/userdefs.cfg"
cd "$work/configs"
for name do
  mkdir "servers/$name"
  printf '%s' "$bad" >"servers/$name/userdefs.cfg"
done
if sh "$work/loop" >"$work/said" 2>&1; then fail "the folder loop passed wrong files"; fi
said=$nl$(cat "$work/said")$nl
for name in b c "$@"; do
  # A name with a line feed is printed as it is, over two lines.
  case "$said" in
    *"$nl  in servers/$name/userdefs.cfg$nl"*) ;;
    *) fail "the folder loop did not name servers/$name/userdefs.cfg: $said" ;;
  esac
done
grep -q "in servers/a/" "$work/said" && fail "the folder loop named the right file as wrong: $(cat "$work/said")"
for name in b c "$@"; do
  printf '%s' "$good" >"servers/$name/userdefs.cfg"
done
sh "$work/loop" >"$work/said" 2>&1 || fail "the folder loop failed on right files: $(cat "$work/said")"
echo "check_readme_scripts: the hook and the folder loop of README.md work as it says"
