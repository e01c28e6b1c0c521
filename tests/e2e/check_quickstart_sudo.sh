#!/bin/sh
# .ci/quickstart QUICKSTART refuses guides with a command line that begins
# with sudo, which a root shell may lack: run from a scratch tree holding a
# copy of it and three small guides, one case a line, it fails with status 1,
# names the file, the line number and the line, and runs no command of the
# quick start (its first line would leave the file ran-it).
#   check_quickstart_sudo.sh QUICKSTART
set -eu
quickstart=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-quickstart-sudo-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check_quickstart_sudo: $*" >&2; exit 1; }

# file|line added as its line 6|what the refusal names
while IFS='|' read -r file line named; do
  rm -rf "$work/tree"
  mkdir -p "$work/tree/.ci" "$work/tree/docs"
  cp "$quickstart" "$work/tree/.ci/quickstart"
  printf '# varnel\n\n## Quick start\n\n    touch ran-it\n' >"$work/tree/README.md"
  printf '# Building varnel\n\nText.\n\nMore text.\n' >"$work/tree/docs/building.md"
  printf '# Testing varnel\n\nText.\n\nMore text.\n' >"$work/tree/docs/testing.md"
  printf '%s\n' "$line" >>"$work/tree/$file"
  status=0
  bash "$work/tree/.ci/quickstart" >"$work/out" 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "$file line '$line': status $status, not 1: $(cat "$work/out")"
  grep -qxF "$named" "$work/out" || fail "$file line '$line': does not name '$named': $(cat "$work/out")"
  [ ! -e "$work/tree/ran-it" ] || fail "$file line '$line': the quick start ran"
done <<'CASES'
README.md|    sudo cmake --install build/release --prefix /usr/local|README.md:6:    sudo cmake --install build/release --prefix /usr/local
README.md|       sudo dpkg -i varnel.deb|README.md:6:       sudo dpkg -i varnel.deb
README.md|(on Debian: `sudo apt-get install cmake`).|README.md:6:(on Debian: `sudo apt-get install cmake`).
docs/building.md|    sudo apt-get install zip|docs/building.md:6:    sudo apt-get install zip
docs/testing.md|They need GoogleTest (`sudo apt-get install libgtest-dev`).|docs/testing.md:6:They need GoogleTest (`sudo apt-get install libgtest-dev`).
CASES
echo "check_quickstart_sudo: every guide line that begins with sudo refused, nothing run"
