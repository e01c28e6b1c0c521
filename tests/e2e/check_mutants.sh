#!/bin/sh
# tools/mutants on a scratch clone of this repository, whose last commit
# changes two lines of core/fill.cpp: one whose deletion the tests see (the
# image's length set), and an added limit that can never be reached, whose
# two mutants (> made >=, the line deleted) no test can tell from it:
#   check_mutants.sh SOURCE_DIR
# The tool refuses a work tree with changes, kills the first mutant, reports
# the other two as survivors with exit status 1, and exits 0 once
# tests/equivalent-mutants.txt lists them. Exits 77 (skipped), saying why,
# when SOURCE_DIR is no git clone with a commit.
set -eu
src=$(cd "$1" && pwd -P)
tool=$src/tools/mutants
fail() { printf 'check_mutants: %s\n' "$*" >&2; exit 1; }
skip() { printf 'check_mutants: skipped: %s\n' "$*"; exit 77; }

git -C "$src" rev-parse -q --verify 'HEAD^{commit}' >/dev/null 2>&1 ||
  skip "$src is no git clone with a commit: there is nothing to clone"
work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-mutants-XXXXXX")
trap 'rm -rf "$work"' EXIT
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=tester \
  GIT_AUTHOR_EMAIL=tester@example.org GIT_COMMITTER_NAME=tester GIT_COMMITTER_EMAIL=tester@example.org
git clone -q "$src" "$work/clone"
cd "$work/clone"

# The tests that run: those of the check's own image, which hold every slot
# apart and so need the image's full length.
tests='^CheckSettings\.'
said() { cat "$work/out" "$work/err"; }

# A change not committed: refused before anything is built.
echo >>core/fill.cpp
if "$tool" --base HEAD~1 --jobs 1 core/fill.cpp >"$work/out" 2>"$work/err"; then
  fail "a work tree with changes was not refused: $(said)"
fi
grep -qxF "tools/mutants: the work tree has changes that are not committed; mutants are made from HEAD, so commit or stash them first" \
  "$work/err" || fail "a work tree with changes was refused without its message: $(said)"
[ ! -e build/mutants ] || fail "a refused run made its work trees"
git checkout -q -- core/fill.cpp

set_line='  image.count = kApartSize;'
limit='  if (image.count > kLoadBound) image.count = kLoadBound;'
grep -qxF "$set_line" core/fill.cpp || fail "core/fill.cpp has no line '$set_line' to change"
awk -v set="$set_line" -v limit="$limit" '
  $0 == set { print set "  // every byte laid"; print limit; next } { print }' core/fill.cpp >"$work/fill.cpp"
cp "$work/fill.cpp" core/fill.cpp
at=$(grep -nxF "$limit" core/fill.cpp | cut -d: -f1)
git commit -q -a -m "a limit the image never reaches"

status=0
"$tool" --base HEAD~1 --jobs 1 --tests "$tests" core/fill.cpp >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "two survivors gave exit status $status: $(said)"
cat >"$work/expected" <<EOF
core/fill.cpp:$at: survived
  - if (image.count > kLoadBound) image.count = kLoadBound;
  + if (image.count >= kLoadBound) image.count = kLoadBound;
core/fill.cpp:$at: survived
  - if (image.count > kLoadBound) image.count = kLoadBound;
  + (line deleted)
3 mutants: 1 killed, 2 survived, 0 unknown, 0 not viable, 0 listed as equivalent
EOF
cmp -s "$work/expected" "$work/out" || fail "the survivors were not reported so: $(said)"
grep -q '^tools/mutants: \[3/3 [0-9]*s\] ' "$work/err" || fail "no progress was shown: $(said)"

# Both listed as equivalent: exit status 0, and nothing reported.
cat >>tests/equivalent-mutants.txt <<'EOF'

file: core/fill.cpp
line:   if (image.count > kLoadBound) image.count = kLoadBound;
mutant: if (image.count >= kLoadBound) image.count = kLoadBound;
why: the image is never longer than kLoadBound, and at kLoadBound the limit sets what is there

file: core/fill.cpp
line: if (image.count > kLoadBound) image.count = kLoadBound;
mutant:
why: the image is never longer than kLoadBound
EOF
git add tests/equivalent-mutants.txt
git commit -q -a -m "the limit's mutants listed as equivalent"
status=0
"$tool" --base HEAD~2 --jobs 1 --tests "$tests" core/fill.cpp >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "survivors listed as equivalent gave exit status $status: $(said)"
echo "3 mutants: 1 killed, 0 survived, 0 unknown, 0 not viable, 2 listed as equivalent" >"$work/expected"
cmp -s "$work/expected" "$work/out" || fail "the listed survivors were not counted so: $(said)"
echo "check_mutants: tools/mutants kills, reports the survivors and takes the listed ones"
