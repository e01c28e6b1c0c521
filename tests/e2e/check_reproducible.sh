#!/bin/sh
# Builds the packages of the commit checked out here twice and compares them
# byte for byte with cmp. Each build is a clone of its own of that commit, at
# paths of different lengths, configured by a preset without its tests, built,
# and packaged by plain `cpack` with SOURCE_DATE_EPOCH unset. The second starts
# at least a second after the first has ended, under umask 077, and, when this
# runs as root, as user 65534 (nobody), as the tests drop root. A KIND is a
# preset: release (the x86-64 .deb and .tar.gz), arm64 (the arm64 .deb and
# .tar.gz) or windows (the .zip).
# Then, in the first clone's release build, the .tar.gz and both archives of
# the .deb: every entry at the commit's time, owned by root (0/0), a directory
# or a program 0755, any other file 0644, the files in the order of their names; with
# SOURCE_DATE_EPOCH set, at that time; in a tree without .git, at midnight
# UTC of the newest date in CHANGELOG.md.
#   check_reproducible.sh [KIND...]     (default: release arm64 windows)
set -eu
source=$(cd "$(dirname "$0")/../.." && pwd)
kinds=${*:-release arm64 windows}
work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-reproducible-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
fail() { echo "check_reproducible: $*" >&2; exit 1; }

git -C "$source" bundle create -q "$work/commit.bundle" HEAD
chmod 644 "$work/commit.bundle"
commit_time=$(git -C "$source" log -1 --no-show-signature --format=%ct)

# build DIRECTORY KIND...: clones the commit into DIRECTORY and packages each KIND there.
steps='set -eu
clone=$1
shift
git -c advice.detachedHead=false clone -q "$0" "$clone"
for kind in "$@"; do
  log=$clone/../$kind.log
  { cmake --preset "$kind" -S "$clone" -DVARNEL_TESTS=OFF &&
    cmake --build "$clone/build/$kind" &&
    (cd "$clone/build/$kind" && env -u SOURCE_DATE_EPOCH cpack); } >"$log" 2>&1 ||
    { tail -n 30 "$log" >&2; echo "check_reproducible: the $kind packages of $clone failed" >&2; exit 1; }
done'
mkdir "$work/first" "$work/the-second-build"
echo "check_reproducible: packaging $kinds in $work/first/varnel"
sh -c "$steps" "$work/commit.bundle" "$work/first/varnel" $kinds || exit 1
sleep 1
as_second="env"
second_user="$(id -un)"
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$work/the-second-build"
  as_second="setpriv --reuid=65534 --regid=65534 --clear-groups -- env"
  second_user="user 65534"
fi
echo "check_reproducible: again as $second_user under umask 077 in $work/the-second-build/src/varnel"
$as_second HOME="$work/the-second-build" sh -c "umask 077 && mkdir \"\$(dirname \"\$1\")\" && $steps" \
  "$work/commit.bundle" "$work/the-second-build/src/varnel" $kinds || exit 1

for kind in $kinds; do
  first=$work/first/varnel/build/$kind
  second=$work/the-second-build/src/varnel/build/$kind
  names=$(cd "$first" && ls -- *.deb *.tar.gz *.zip 2>/dev/null) || true
  [ -n "$names" ] || fail "the $kind build wrote no package"
  [ "$names" = "$(cd "$second" && ls -- *.deb *.tar.gz *.zip 2>/dev/null)" ] ||
    fail "the two $kind builds wrote different packages: $(ls "$first" "$second")"
  for name in $names; do
    cmp "$first/$name" "$second/$name" || fail "$name differs between the two builds"
    echo "check_reproducible: $name: the same bytes in both builds"
  done
done

# entries WHAT TIME [sorted]: the tar listing on standard input holds entries
# at TIME (seconds since 1970), owner and group 0, directories and programs
# 0755, other files 0644; with sorted, in the order of their names (cpack
# writes a .deb's control data in an order of its own, md5sums first).
entries() {
  listing=$(TZ=UTC0 tar --full-time --numeric-owner -tvf -) || fail "$1: no tar archive"
  stamp=$(TZ=UTC0 date -d "@$2" '+%Y-%m-%d %H:%M:%S')
  echo "$listing" | awk -v stamp="$stamp" -v what="$1" '
    { mode = ($6 ~ /\/$/) ? "drwxr-xr-x" : ($6 ~ /\/bin\/[^\/]+$/) ? "-rwxr-xr-x" : "-rw-r--r--"
      if ($1 != mode || $2 != "0/0" || $4 " " $5 != stamp) {
        print "check_reproducible: " what ": " $0 " (not " mode " 0/0 " stamp ")" > "/dev/stderr"
        bad = 1 } }
    END { exit bad }' || exit 1
  [ "${3:-}" != sorted ] || echo "$listing" | awk '{ sub(/\/$/, "", $6); print $6 }' | LC_ALL=C sort -c ||
    fail "$1: entries out of order"
}
# packages TIME DIRECTORY: the release packages in DIRECTORY hold entries as above.
packages() {
  tgz=$(ls "$2"/varnel-*-Linux-x86_64.tar.gz) || fail "no .tar.gz in $2"
  deb=$(ls "$2"/varnel_*_amd64.deb) || fail "no .deb in $2"
  gzip -dc "$tgz" | entries "$(basename "$tgz")" "$1" sorted
  dpkg-deb --fsys-tarfile "$deb" | entries "the files of $(basename "$deb")" "$1" sorted
  dpkg-deb --ctrl-tarfile "$deb" | entries "the control data of $(basename "$deb")" "$1"
}
case " $kinds " in
  *" release "*)
    build=$work/first/varnel/build/release
    packages "$commit_time" "$build"
    echo "check_reproducible: the x86-64 packages' entries: the commit's time, root's, 0755 or 0644, in order"
    SOURCE_DATE_EPOCH=1234567890 cpack --config "$build/CPackConfig.cmake" -B "$work/epoch" \
      >"$work/epoch.log" 2>&1 || { cat "$work/epoch.log" >&2; fail "cpack with SOURCE_DATE_EPOCH failed"; }
    packages 1234567890 "$work/epoch"
    echo "check_reproducible: with SOURCE_DATE_EPOCH set, its time"
    day=$(sed -n 's/^## [0-9.]* (\([0-9-]*\))$/\1/p' "$source/CHANGELOG.md" | head -n 1)
    mv "$work/first/varnel/.git" "$work/first/varnel/.git-hidden"
    env -u SOURCE_DATE_EPOCH cpack --config "$build/CPackConfig.cmake" -B "$work/export" \
      >"$work/export.log" 2>&1 || { cat "$work/export.log" >&2; fail "cpack without .git failed"; }
    packages "$(date -u -d "$day" +%s)" "$work/export"
    echo "check_reproducible: without .git, midnight UTC of $day, the newest date in CHANGELOG.md"
    ;;
esac
echo "check_reproducible: the $kinds packages build the same twice"
