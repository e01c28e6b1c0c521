#!/bin/sh
# Packages the release build BUILD with cpack, checks the .deb's control data,
# unpacks it into a temporary root and runs the packaged programs on the sample
# game directory (its progs.dat made by the build's make_sample_progs, its
# userdefs.cfg the one in the package), through RUNNER when one is given.
#   check_package.sh BUILD [ARCHITECTURE RUNNER...]
# ARCHITECTURE is the .deb's (dpkg's own when not given), RUNNER the command
# that runs the build's programs (an emulator, for a cross build).
set -eu
build=$1
architecture=${2:-$(dpkg --print-architecture)}
[ $# -ge 2 ] && shift 2 || shift $#
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
make_sample=$build/examples/make_sample_progs
work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

cmake --build "$build" --target make_sample_progs >/dev/null || fail "cannot build make_sample_progs"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work/out"/varnel_"$version"_*.deb) || fail "no .deb of version $version"
tgz=$(ls "$work/out"/varnel-"$version"-*.tar.gz) || fail "no .tar.gz of version $version"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = varnel ] || fail "package name: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version: $(field Version)"
[ "$(field Section)" = utils ] || fail "section: $(field Section)"
[ "$(field Architecture)" = "$architecture" ] || fail "architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
field Description | grep -q 'progs.dat' || fail "description: $(field Description)"
field Depends | grep -q 'libc6' || fail "dependencies not from the library scan: $(field Depends)"

files="bin/varnel bin/varnel-slots share/man/man1/varnel.1.gz share/man/man1/varnel-slots.1.gz
share/doc/varnel/userdefs.cfg share/doc/varnel/copyright share/doc/varnel/changelog.gz"
listing=$(tar -tzf "$tgz")
for f in $files; do
  echo "$listing" | grep -qx "[^/]*/$f" || fail "$f missing from $(basename "$tgz")"
done

# The .tar.gz holds the static programs, the .deb the dynamic ones.
mkdir "$work/tgz"
tar -xzf "$tgz" -C "$work/tgz" --strip-components=1
for program in varnel varnel-slots; do
  ! readelf -d "$work/tgz/bin/$program" | grep -q '(NEEDED)' ||
    fail "$program of $(basename "$tgz") is not linked statically"
done

dpkg-deb -x "$deb" "$work/root"
for f in $files; do [ -f "$work/root/usr/$f" ] || fail "$f missing from $(basename "$deb")"; done
cmp -s "$work/root/usr/share/doc/varnel/copyright" "$(dirname "$0")/../../LICENSE" ||
  fail "the copyright file is not the licence"
zcat "$work/root/usr/share/doc/varnel/changelog.gz" | head -1 | grep -qx "varnel ($version) unstable; urgency=medium" ||
  fail "the changelog does not begin with this version"

# Debian's own check of the package, where it is installed: no errors.
if command -v lintian >/dev/null; then
  lintian --allow-root --tag-display-limit 0 --fail-on error "$deb" || fail "lintian reports errors"
fi

case "$architecture" in
  amd64) machine=x86-64 ;;
  arm64) machine="ARM aarch64" ;;
  *) machine="" ;;
esac
for program in varnel varnel-slots; do
  file "$work/root/usr/bin/$program" | grep -q "ELF 64-bit.*$machine" ||
    fail "$program is no $architecture program: $(file "$work/root/usr/bin/$program")"
done

mkdir "$work/game"
"$@" "$make_sample" "$work/game/progs.dat"
cp "$work/root/usr/share/doc/varnel/userdefs.cfg" "$work/game/"
cd "$work/game"
out=$("$@" "$work/root/usr/bin/varnel" 2>&1) || fail "packaged varnel failed: $out"
expected='*** Running varnel ***
Reading progs.dat...
Reading userdefs.cfg...
Writing progs.dat...
Done.'
[ "$out" = "$expected" ] || fail "packaged varnel printed: $out"
slots=$("$@" "$work/root/usr/bin/varnel-slots" 2>&1) || fail "packaged varnel-slots failed: $slots"
echo "$slots" | grep -q '^MAX_SUICIDES  *[0-9]*  *1  "5"$' || fail "varnel-slots listed: $slots"
echo "packages $(basename "$deb") and $(basename "$tgz") install and run"
