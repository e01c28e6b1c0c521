#!/bin/sh
# Runs the real pre-commit with the hook varnel-check on scratch repositories
# of server settings, against the built varnel, in both forms README.md
# prints for .pre-commit-config.yaml: the hook taken from this clone at its
# commit (in place of varnel's address and tag), and the repo: local form:
#   check_pre_commit.sh SOURCE_DIR VARNEL
# A wrong userdefs.cfg is refused, also among right ones and when its folder
# is renamed, a right one passes, and every file's lines are shown as varnel
# --check prints them, naming the file by its path in the repository, with no
# line of the hook's own; by hand, "-" among files is ./-, and without varnel
# the hook fails, saying so on standard error. Exits 77 (skipped), saying why,
# without pre-commit, or when SOURCE_DIR is no git clone with a commit.
set -eu
src=$(cd "$1" && pwd -P)
varnel=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
fail() { printf 'check_pre_commit: %s\n' "$*" >&2; exit 1; }
skip() { printf 'check_pre_commit: skipped: %s\n' "$*"; exit 77; }
. "$(dirname "$0")/hook_cases.sh"

command -v pre-commit >/dev/null || skip "pre-commit is not installed (Debian's package pre-commit)"
top=$(git -C "$src" rev-parse --show-toplevel 2>/dev/null) && [ "$(cd "$top" && pwd -P)" = "$src" ] ||
  skip "$src is no git clone (an exported tree): pre-commit has no repository to take the hook from"
rev=$(git -C "$src" rev-parse -q --verify 'HEAD^{commit}') ||
  skip "the clone in $src has no commit for pre-commit to take the hook from"
[ -z "$(git -C "$src" status --porcelain -- .pre-commit-hooks.yaml hooks)" ] ||
  skip "the hook's files in $src differ from its commit, which is what pre-commit takes: commit them"

work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-pre-commit-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The two forms of .pre-commit-config.yaml, as the section "Checking
# userdefs.cfg before you deploy it" prints them: the code blocks that begin
# with "repos:". In the first, the hook's repository is this clone.
awk -v dir="$work" '
  /^## / { section = ($0 ~ /^## Checking userdefs.cfg/); next }
  section && /^    / { line = substr($0, 5)
    if (!code) { n += (line == "repos:"); name = (line == "repos:") ? "config" n : "other" }
    print line >> (dir "/" name); code = 1; next }
  /[^ ]/ { code = 0 }' "$src/README.md"
grep -q '^    rev: ' "$work/config1" && grep -q '^      - id: varnel-check$' "$work/config1" ||
  fail "README.md's first .pre-commit-config.yaml takes no hook varnel-check at a rev"
grep -q '^  - repo: local$' "$work/config2" 2>/dev/null ||
  fail "README.md prints no second .pre-commit-config.yaml with repo: local"
awk -v src="$src" -v rev="$rev" '
  /^  - repo: / { print "  - repo: " src; next }
  /^    rev: / { print "    rev: " rev; next }
  { print }' "$work/config1" >"$work/remote"
mv "$work/config2" "$work/local"

mkdir "$work/bin"
ln -s "$varnel" "$work/bin/varnel"
PATH=$work/bin:$PATH
export PRE_COMMIT_HOME="$work/cache" GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 \
  GIT_AUTHOR_NAME=tester GIT_AUTHOR_EMAIL=tester@example.org GIT_COMMITTER_NAME=tester \
  GIT_COMMITTER_EMAIL=tester@example.org

good='USER_MAP1 = "dm1";
'
bad='THIS IS BAD
'
twice='USER_MAP1 = "dm1";
USER_MAP1 = "dm2";
'
# commits WHAT: tries a commit of what is staged; its output is left in $work/said.
commits() {
  git commit -q -m "$1" >"$work/said" 2>&1
}
said() { # TEXT WHAT: the last commit's output holds the line TEXT
  grep -qxF -- "$1" "$work/said" || fail "$form: no line \"$1\" for $2 in: $(cat "$work/said")"
}
# as_varnel WHAT FILE...: the last commit's output holds every line that
# varnel --check prints of each FILE (as the working copy holds it), and no
# line of the hook's own.
as_varnel() {
  what=$1
  shift
  for file do
    varnel --check "$file" >"$work/expected" 2>&1 || :
    while IFS= read -r line; do said "$line" "$what"; done <"$work/expected"
  done
  ! grep -q '^  in ' "$work/said" || fail "$form: lines of the hook's own for $what: $(cat "$work/said")"
}
# names_error WHAT PATH: an error's explanation names PATH (a line feed shown
# as "?"), with a line number.
names_error() {
  names_path_line "$2" "$work/said" || fail "$form: the error did not name $2 for $1: $(cat "$work/said")"
}
refused() { # WHAT WRONG...: the commit of what is staged fails, each WRONG named
  if commits "$1"; then fail "$form: pre-commit let through $1: $(cat "$work/said")"; fi
  what=$1
  shift
  for path do names_error "$what" "$path"; done
}

for form in remote local; do
  git init -q "$work/$form.repo"
  cd "$work/$form.repo"
  cp "$work/$form" .pre-commit-config.yaml
  pre-commit install >/dev/null
  mkdir -p servers/arena "servers/café"
  printf '%s' "$good" >servers/arena/userdefs.cfg
  git add -A
  commits "the first configuration" || fail "$form: pre-commit refused a right file: $(cat "$work/said")"

  printf '%s' "$bad" >"servers/café/userdefs.cfg"
  git add -A
  refused "a wrong file" "servers/café/userdefs.cfg"
  said "Error: Unknown user var at line 1" "a wrong file"
  as_varnel "a wrong file" "servers/café/userdefs.cfg"

  printf '%s' "$twice" >"servers/café/userdefs.cfg"
  git add -A
  commits "a file that sets a variable twice" ||
    fail "$form: pre-commit refused a file with a warning: $(cat "$work/said")"
  said "Warning: servers/café/userdefs.cfg sets USER_MAP1 again at line 2" "a file that sets a variable twice"
  as_varnel "a file that sets a variable twice" "servers/café/userdefs.cfg"

  # Several files in one commit: pre-commit passes them in an order of its
  # own, so the wrong one takes each place in turn; every file is checked and
  # the commit is refused.
  for wrong in a b c; do
    one_wrong_of_three $wrong
    git add servers
    refused "a wrong servers/$wrong/userdefs.cfg among right ones" servers/$wrong/userdefs.cfg
    as_varnel "a wrong servers/$wrong/userdefs.cfg among right ones" \
      servers/a/userdefs.cfg servers/b/userdefs.cfg servers/c/userdefs.cfg
  done
  printf '%s' "$bad" >servers/a/userdefs.cfg
  git add servers
  refused "two wrong files in two folders" servers/a/userdefs.cfg servers/c/userdefs.cfg
  as_varnel "two wrong files in two folders" servers/a/userdefs.cfg servers/b/userdefs.cfg servers/c/userdefs.cfg
  printf '%s' "$twice" >servers/a/userdefs.cfg
  printf '%s' "$twice" >servers/c/userdefs.cfg
  git add servers
  commits "three right files" || fail "$form: pre-commit refused three right files: $(cat "$work/said")"

  # A folder renamed in a commit that also breaks its userdefs.cfg, which git
  # lists as a rename: refused, under its new path.
  printf '%s' "$long" >servers/arena/userdefs.cfg
  git add servers/arena/userdefs.cfg
  commits "a longer file" || fail "$form: pre-commit refused a longer file: $(cat "$work/said")"
  git mv servers/arena servers/arena2
  printf '%s%s' "$long" 'USER_MAP4 = "dm4" ;
' >servers/arena2/userdefs.cfg
  git add servers/arena2/userdefs.cfg
  [ "$(git diff --cached --name-status | cut -c1)" = R ] ||
    fail "$form: git lists no rename of servers/arena: $(git diff --cached --name-status)"
  refused "a renamed folder whose userdefs.cfg is wrong" servers/arena2/userdefs.cfg
  as_varnel "a renamed folder whose userdefs.cfg is wrong" servers/arena2/userdefs.cfg
  git mv servers/arena2 servers/arena
  git checkout -q HEAD -- servers/arena/userdefs.cfg
done

# The hook's own script, beyond what the local form does: a line feed in a
# name is shown as "?", and a file named "-" is that file, not standard input.
cd "$work/remote.repo"
form=remote
mkdir "line
feed"
printf '%s' "$bad" >"line
feed/userdefs.cfg"
git add -A
refused "a wrong file under a line feed" "line
feed/userdefs.cfg"
git reset -q
rm -r "line
feed"

# hooks/varnel-check by hand, with its files in a known order: each file is
# checked, in that order, and one wrong file fails it wherever it stands.
form=hooks/varnel-check
printf '%s' "$bad" >wrong.cfg
printf '%s' "$twice" >right.cfg
for files in "wrong.cfg right.cfg right.cfg" "right.cfg wrong.cfg" "right.cfg right.cfg wrong.cfg"; do
  # shellcheck disable=SC2086 # the names hold no blank
  if "$src/hooks/varnel-check" $files >"$work/said" 2>&1; then
    fail "hooks/varnel-check passed $files: $(cat "$work/said")"
  fi
  # shellcheck disable=SC2086
  varnel --check $files >"$work/expected" 2>&1 || :
  cmp -s "$work/expected" "$work/said" ||
    fail "hooks/varnel-check $files did not say what varnel --check says: $(cat "$work/said")"
done
"$src/hooks/varnel-check" right.cfg right.cfg >"$work/said" 2>&1 ||
  fail "hooks/varnel-check refused right files: $(cat "$work/said")"
"$src/hooks/varnel-check" >"$work/said" 2>&1 || fail "hooks/varnel-check failed with no file: $(cat "$work/said")"
[ ! -s "$work/said" ] || fail "hooks/varnel-check checked a file when given none: $(cat "$work/said")"
printf '%s' "$bad" >./-
if "$src/hooks/varnel-check" - </dev/null >"$work/said" 2>&1; then fail "hooks/varnel-check passed a wrong file named -"; fi
said "Error: Unknown user var at line 1" "a wrong file named -"
# "-" among other files: ./- in its place, the files around it checked too.
printf '%s' "$twice" >./-
if "$src/hooks/varnel-check" wrong.cfg - right.cfg </dev/null >"$work/said" 2>&1; then
  fail "hooks/varnel-check passed wrong.cfg - right.cfg"
fi
varnel --check wrong.cfg ./- right.cfg >"$work/expected" 2>&1 || :
cmp -s "$work/expected" "$work/said" ||
  fail "hooks/varnel-check wrong.cfg - right.cfg did not check wrong.cfg ./- right.cfg: $(cat "$work/said")"
# Without varnel on PATH it fails, and says why on standard error alone.
mkdir "$work/no-varnel"
status=0
PATH=$work/no-varnel "$src/hooks/varnel-check" right.cfg >"$work/said" 2>"$work/said.err" || status=$?
[ $status -ne 0 ] || fail "hooks/varnel-check passed without varnel"
[ ! -s "$work/said" ] || fail "hooks/varnel-check wrote on standard output without varnel: $(cat "$work/said")"
[ "$(cat "$work/said.err")" = "varnel-check: varnel is not installed (no varnel on PATH)" ] ||
  fail "hooks/varnel-check did not say that varnel is missing: $(cat "$work/said.err")"
echo "check_pre_commit: pre-commit runs the hook varnel-check in both forms of README.md as it says"
