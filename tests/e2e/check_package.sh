#!/bin/sh
# Packages the release build BUILD with cpack, checks the .deb's control data,
# unpacks it into a temporary root and runs the packaged programs on the sample
# game directory (its progs.dat made by the build's make_sample_progs, its
# userdefs.cfg the one in the package), through RUNNER when one is given.
# It packages the .deb again for each form of DEBFULLNAME and DEBEMAIL that
# Debian's tools take, and checks its Maintainer field and lintian's verdict.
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
# DEBFULLNAME and DEBEMAIL unset: the placeholder signs.
env -u DEBFULLNAME -u DEBEMAIL cpack --config "$build/CPackConfig.cmake" -B "$work/out" \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work/out"/varnel_"$version"_*.deb) || fail "no .deb of version $version"
tgz=$(ls "$work/out"/varnel-"$version"-*.tar.gz) || fail "no .tar.gz of version $version"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = varnel ] || fail "package name: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version: $(field Version)"
[ "$(field Section)" = utils ] || fail "section: $(field Section)"
[ "$(field Architecture)" = "$architecture" ] || fail "architecture: $(field Architecture)"
[ "$(field Maintainer)" = "varnel packager <packager@varnel.invalid>" ] ||
  fail "maintainer: $(field Maintainer)"
field Description | grep -q 'progs.dat' || fail "description: $(field Description)"
field Depends | grep -q 'libc6' || fail "dependencies not from the library scan: $(field Depends)"

files="bin/varnel bin/varnel-slots share/man/man1/varnel.1.gz share/man/man1/varnel-slots.1.gz
share/doc/varnel/userdefs.cfg share/doc/varnel/copyright share/doc/varnel/changelog.gz"
# The .tar.gz has the guide and the licence at its top as well.
listing=$(tar -tzf "$tgz")
for f in $files README.md LICENSE; do
  echo "$listing" | grep -qx "[^/]*/$f" || fail "$f missing from $(basename "$tgz")"
done

# The .tar.gz holds the static programs, the .deb the dynamic ones.
mkdir "$work/tgz"
tar -xzf "$tgz" -C "$work/tgz" --strip-components=1
for program in varnel varnel-slots; do
  ! readelf -d "$work/tgz/bin/$program" | grep -q '(NEEDED)' ||
    fail "$program of $(basename "$tgz") is not linked statically"
done
for f in README.md LICENSE; do
  cmp -s "$work/tgz/$f" "$(dirname "$0")/../../$f" || fail "$f of $(basename "$tgz") is not the source's"
done

dpkg-deb -x "$deb" "$work/root"
# The .deb holds these files and no others (no guide or licence outside Debian's places).
expected_files=$(for f in $files; do echo "usr/$f"; done | sort)
deb_files=$(cd "$work/root" && find . -type f | sed 's|^\./||' | sort)
[ "$deb_files" = "$expected_files" ] || fail "$(basename "$deb") holds: $deb_files"
cmp -s "$work/root/usr/share/doc/varnel/copyright" "$(dirname "$0")/../../LICENSE" ||
  fail "the copyright file is not the licence"
zcat "$work/root/usr/share/doc/varnel/changelog.gz" | head -1 | grep -qx "varnel ($version) unstable; urgency=medium" ||
  fail "the changelog does not begin with this version"

# Debian's own check of the package, where it is installed: no errors.
lint() { # deb what
  if command -v lintian >/dev/null; then
    lintian --allow-root --tag-display-limit 0 --fail-on error "$1" </dev/null ||
      fail "lintian reports errors in $2"
  fi
}
lint "$deb" "$(basename "$deb")"

# The maintainer from each form of DEBFULLNAME and DEBEMAIL that Debian's
# tools take (an empty column: the variable unset), in a .deb of its own that
# lintian must accept. The user's password entry comes from a fixture getent:
# "gecos" gives one with a full name, "none" one without, "root" root's.
passwd() { # name entry
  mkdir -p "$work/passwd/$1"
  printf '#!/bin/sh\necho "%s"\n' "$2" >"$work/passwd/$1/getent"
  chmod +x "$work/passwd/$1/getent"
}
passwd gecos "gil:x:1000:1000:Gil Gecos,Room 12,,:/home/gil:/bin/sh"
passwd none "gil:x:1000:1000::/home/gil:/bin/sh"
passwd root "root:x:0:0:root:/root:/bin/bash"
n=0
while IFS='|' read -r passwd fullname email expected; do
  n=$((n + 1))
  PATH="$work/passwd/$passwd:$PATH" env -u DEBFULLNAME -u DEBEMAIL ${fullname:+"DEBFULLNAME=$fullname"} \
    ${email:+"DEBEMAIL=$email"} cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/m$n" \
    </dev/null >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
  form="the .deb of DEBFULLNAME='$fullname' DEBEMAIL='$email'"
  maintainer=$(dpkg-deb --field "$work/m$n"/*.deb Maintainer)
  [ "$maintainer" = "$expected" ] || fail "$form: maintainer $maintainer, not $expected"
  lint "$work/m$n"/*.deb "$form"
done <<'EOF'
gecos|Ann Operator|ann@example.org|Ann Operator <ann@example.org>
gecos||Ann Operator <ann@example.org>|Ann Operator <ann@example.org>
gecos|Bea Builder|Ann Operator <ann@example.org>|Bea Builder <ann@example.org>
gecos||ann@example.org|Gil Gecos <ann@example.org>
none||ann@example.org|varnel packager <ann@example.org>
root||ann@example.org|varnel packager <ann@example.org>
none|Bea Builder||varnel packager <packager@varnel.invalid>
EOF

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
