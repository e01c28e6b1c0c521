#!/bin/sh
# tools/mutants on a scratch clone of this repository, whose last commit adds
# a function to the first source file of core/ and a test of it to
# tests/unit/, at one point far from the function's limit: the three mutants
# of "count + 1" change what the test sees, the limit's ">" made ">=" does not:
#   check_mutants.sh SOURCE_DIR
# The tool refuses a work tree with changes, kills the three, reports the
# survivor with exit status 1, and exits 0 once tests/equivalent-mutants.txt
# lists it. Exits 77 (skipped), saying why, when SOURCE_DIR is no git clone
# with a commit.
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

# Only the scratch test runs: it alone can tell the mutants apart.
tests='^Scratch\.'
said() { cat "$work/out" "$work/err"; }
code=$(cd core && ls -- *.cpp | head -n 1)
[ -n "$code" ] || fail "core/ has no source file"
code=core/$code

# A change not committed: refused before anything is built.
echo >>"$code"
if "$tool" --base HEAD~1 --jobs 1 "$code" >"$work/out" 2>"$work/err"; then
  fail "a work tree with changes was not refused: $(said)"
fi
grep -qxF "tools/mutants: the work tree has changes that are not committed; mutants are made from HEAD, so commit or stash them first" \
  "$work/err" || fail "a work tree with changes was refused without its message: $(said)"
[ ! -e build/mutants ] || fail "a refused run made its work trees"
git checkout -q -- "$code"

printf '%s\n' '' 'int scratch_limit(int count, int limit) {' '  return count > limit ? limit' \
  '                       : count + 1;' '}' >>"$code"
printf '%s\n' '#include <gtest/gtest.h>' '' 'int scratch_limit(int count, int limit);' '' \
  'TEST(Scratch, OneMoreBelowTheLimit) { EXPECT_EQ(scratch_limit(41, 100), 42); }' \
  >tests/unit/scratch_test.cpp
at=$(grep -nxF '  return count > limit ? limit' "$code" | cut -d: -f1)
git add tests/unit/scratch_test.cpp
git commit -q -a -m "a limit that the test never reaches"

# The plain debug build, which the scratch clone builds faster than the
# sanitizers' one.
status=0
"$tool" --base HEAD~1 --jobs 1 --preset debug --tests "$tests" "$code" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "a survivor gave exit status $status: $(said)"
printf '%s\n' "$code:$at: survived" '  - return count > limit ? limit' \
  '  + return count >= limit ? limit' \
  '4 mutants: 3 killed, 1 survived, 0 unknown, 0 not viable, 0 listed as equivalent' >"$work/expected"
cmp -s "$work/expected" "$work/out" || fail "the survivor was not reported so: $(said)"
grep -q '^tools/mutants: \[4/4 [0-9]*s\] ' "$work/err" || fail "no progress was shown: $(said)"

# The survivor listed as equivalent, its texts indented otherwise: exit
# status 0, and nothing reported.
printf '%s\n' '' "file: $code" 'line:   return count > limit ? limit' \
  'mutant: return count >= limit ? limit  ' 'why: at count == limit both give limit' \
  >>tests/equivalent-mutants.txt
git commit -q -a -m "the limit's mutant listed as equivalent"
status=0
"$tool" --base HEAD~2 --jobs 1 --preset debug --tests "$tests" "$code" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "a survivor listed as equivalent gave exit status $status: $(said)"
echo "4 mutants: 3 killed, 0 survived, 0 unknown, 0 not viable, 1 listed as equivalent" >"$work/expected"
cmp -s "$work/expected" "$work/out" || fail "the listed survivor was not counted so: $(said)"
echo "check_mutants: tools/mutants kills, reports the survivor and takes the listed one"
