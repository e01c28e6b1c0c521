#!/bin/sh
# Runs the real pre-commit with the hook varnel-check on scratch repositories
# of server settings, against the built varnel, in both forms README.md
# prints for .pre-commit-config.yaml: the hook taken from this clone at its
# commit (in place of varnel's address and tag), and the repo: local form:
#   check_pre_commit.sh SOURCE_DIR VARNEL
# A wrong userdefs.cfg is refused and named, a right one passes, and the
# warning of a passing check is shown; the hook's script, given several files
# at once, checks each and fails when any of them is wrong. Exits 77 (skipped), saying why, without
# pre-commit, or when SOURCE_DIR is no git clone with a commit.
set -eu
src=$(cd "$1" && pwd -P)
varnel=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
fail() { printf 'check_pre_commit: %s\n' "$*" >&2; exit 1; }
skip() { printf 'check_pre_commit: skipped: %s\n' "$*"; exit 77; }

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
  if commits "a wrong file"; then fail "$form: pre-commit let a wrong file through: $(cat "$work/said")"; fi
  said "Error: Unknown user var at line 1" "a wrong file"
  said "  in servers/café/userdefs.cfg" "a wrong file"

  printf '%s' "$twice" >"servers/café/userdefs.cfg"
  git add -A
  commits "a file that sets a variable twice" ||
    fail "$form: pre-commit refused a file with a warning: $(cat "$work/said")"
  said "Warning: servers/café/userdefs.cfg sets USER_MAP1 again at line 2" "a file that sets a variable twice"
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
if commits "a wrong file under a line feed"; then fail "$form: pre-commit let a wrong file through: $(cat "$work/said")"; fi
said "  in line?feed/userdefs.cfg" "a wrong file under a line feed"
git reset -q
printf '%s' "$bad" >./-
if "$src/hooks/varnel-check" - >"$work/said" 2>&1; then fail "hooks/varnel-check passed a wrong file named -"; fi
form=hooks/varnel-check
said "  in -" "a wrong file named -"

# pre-commit hands the hook a batch of files in one call: each is checked,
# and a wrong one fails the call wherever it stands, a right one behind it
# being no reason to pass.
mkdir -p batch/a batch/b batch/c
printf '%s' "$bad" >batch/a/userdefs.cfg
printf '%s' "$good" >batch/b/userdefs.cfg
printf '%s' "$good" >batch/c/userdefs.cfg
for order in "a b c" "b a c"; do
  set -- $order
  what="batch/$1, batch/$2 and batch/$3, only batch/a wrong"
  if "$src/hooks/varnel-check" "batch/$1/userdefs.cfg" "batch/$2/userdefs.cfg" \
       "batch/$3/userdefs.cfg" >"$work/said" 2>&1; then
    fail "hooks/varnel-check passed $what: $(cat "$work/said")"
  fi
  said "Error: Unknown user var at line 1" "$what"
  said "  in batch/a/userdefs.cfg" "$what"
done
echo "check_pre_commit: pre-commit runs the hook varnel-check in both forms of README.md as it says"
