#!/bin/sh
# Unpacks the Linux .tar.gz TARBALL, checks that its programs are linked
# statically (no NEEDED entry, no program interpreter), that it holds the
# guide, the licence and the manual pages, and runs its varnel
# and varnel-slots on a sample game directory (its progs.dat made by
# MAKE_SAMPLE, its userdefs.cfg the one in the tarball). With no RUNNER the
# programs run inside an otherwise empty root (chroot, so as root), which
# shows that they need nothing outside the tarball; else through RUNNER, an
# emulator given no system to load (qemu-user without a sysroot).
#   check_tarball.sh TARBALL MAKE_SAMPLE [RUNNER...]
set -eu
tarball=$1
make_sample=$2
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-tarball-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check_tarball: $*" >&2; exit 1; }

# Beside the programs: README.md and LICENSE at the top, the manual pages
# where man finds them below a prefix.
listing=$(tar -tzf "$tarball")
for f in README.md LICENSE share/man/man1/varnel.1.gz share/man/man1/varnel-slots.1.gz; do
  echo "$listing" | grep -qx "[^/]*/$f" || fail "$f missing from $(basename "$tarball")"
done
mkdir "$work/root"
tar -xzf "$tarball" -C "$work/root" --strip-components=1
root=$work/root
for program in varnel varnel-slots; do
  [ -f "$root/bin/$program" ] || fail "bin/$program missing from $(basename "$tarball")"
  ! readelf -d "$root/bin/$program" | grep -q '(NEEDED)' ||
    fail "$program needs shared libraries: $(readelf -d "$root/bin/$program" | grep NEEDED)"
  ! readelf -lW "$root/bin/$program" | grep -q 'INTERP' || fail "$program names a program interpreter"
done
"$make_sample" "$root/progs.dat"
cp "$root/share/doc/varnel/userdefs.cfg" "$root/userdefs.cfg"

# The game directory is the root itself: chroot starts the program there.
run() { # program
  if [ -z "$runner" ]; then
    chroot "$root" "/bin/$1"
  else
    (cd "$root" && env -u QEMU_LD_PREFIX $runner "$root/bin/$1")
  fi
}
runner="$*"
if [ -z "$runner" ]; then
  [ "$(id -u)" -eq 0 ] || fail "the empty-root run needs root (chroot)"
  # Nothing but the tarball's own files and the game's two.
  find "$root" -type f | sed "s|^$root/||" | grep -v -e '^bin/' -e '^share/' -e '^README.md$' \
    -e '^LICENSE$' -e '^progs.dat$' -e '^userdefs.cfg$' | grep . &&
    fail "the root holds more than the tarball and the game"
fi
out=$(run varnel 2>&1) || fail "varnel failed: $out"
expected='*** Running varnel ***
Reading progs.dat...
Reading userdefs.cfg...
Writing progs.dat...
Done.'
[ "$out" = "$expected" ] || fail "varnel printed: $out"
slots=$(run varnel-slots 2>&1) || fail "varnel-slots failed: $slots"
echo "$slots" | grep -q '^MAX_SUICIDES  *[0-9]*  *1  "5"$' || fail "varnel-slots listed: $slots"
where="in an otherwise empty root"
[ -z "$runner" ] || where="under $runner, with no system to load"
echo "$(basename "$tarball"): static programs, run $where"
