#!/bin/sh
# Runs the folder check and the dry-run test exactly as README.md prints them
# in its section "Many servers", against the built varnel, and holds the
# Ansible tasks it prints to examples/ansible/playbook.yml (which
# check_ansible.sh runs):
#   check_readme_many_servers.sh README VARNEL MAKE_SAMPLE
# The folder check must name each bad file with its line and fail; the
# dry-run test must run varnel only where a slot would change and fail on an
# error or without varnel, under set -e, leaving progs.dat untouched then.
set -eu
readme=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
varnel=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
make_sample=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-many-servers-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { printf 'check_readme_many_servers: %s\n' "$*" >&2; exit 1; }

# The code blocks of the section, those indented by four spaces, each into a
# file named by its first line: the folder check begins with "varnel --check",
# the dry-run test with "set -e", an Ansible task with "- name:".
awk -v dir="$work" '
  /^## / { section = ($0 == "## Many servers"); next }
  section && /^    / { line = substr($0, 5)
    if (!code) {
      name = (line ~ /^varnel --check /) ? "folder" : (line == "set -e") ? "dry-run" : "other"
      if (line ~ /^- name: /) name = "tasks" }
    print line >> (dir "/" name); code = 1; next }
  /[^ ]/ { code = 0 }' "$readme"
[ -s "$work/folder" ] || fail "README.md prints no folder check that begins with varnel --check"
[ -s "$work/dry-run" ] || fail "README.md prints no dry-run test that begins with set -e"
[ -s "$work/tasks" ] || fail "README.md prints no Ansible task that begins with - name:"

# Every line of the tasks stands in the playbook, in the same order, which
# may hold comments (its own lines, or behind a line) and blank lines between them.
playbook=$(dirname "$readme")/examples/ansible/playbook.yml
sed -e '/^ *#/d' -e 's/  # .*//' -e '/^ *$/d' "$playbook" >"$work/playbook"
grep -v '^ *$' "$work/tasks" | sed 's/^/    /' >"$work/tasks.indented"
awk 'NR == FNR { want[++n] = $0; next } i < n && $0 == want[i + 1] { i++ }
  END { exit i < n }' "$work/tasks.indented" "$work/playbook" ||
  fail "the tasks README.md prints are not those of examples/ansible/playbook.yml"

mkdir "$work/bin"
ln -s "$varnel" "$work/bin/varnel"
PATH=$work/bin:$PATH
good='USER_MAP1 = "dm1";
NUM_USER_MOTD_LINES = "1";
'
bad='USER_MAP1 = "dm1" ;
'

# The dry-run test, in a game directory with a sample
# progs.dat: a first time it runs varnel, which patches progs.dat; a second
# time varnel has nothing to change and is not run (progs.dat keeps its
# modification time); a wrong userdefs.cfg or no varnel at all fails it, with
# progs.dat untouched.
mkdir "$work/game"
cd "$work/game"
"$make_sample" progs.dat >/dev/null
printf '%s' "$good" >userdefs.cfg
cp progs.dat "$work/stock"
shell=$(command -v sh)
dry_run() { # WHAT STATUS: the test exits with STATUS
  status=0
  "$shell" "$work/dry-run" >"$work/said" 2>&1 || status=$?
  [ $status -eq "$2" ] || fail "the dry-run test exited with $status $1: $(cat "$work/said")"
}
dry_run "on a stock progs.dat" 0
! cmp -s progs.dat "$work/stock" || fail "the dry-run test did not run varnel on a stock progs.dat"
grep -qx 'Done.' "$work/said" || fail "the dry-run test did not run varnel: $(cat "$work/said")"
touch -d '2001-02-03 04:05:06' progs.dat
cp -p progs.dat "$work/patched"
kept() { # WHAT: progs.dat holds the bytes and the time it had as $work/patched
  cmp -s progs.dat "$work/patched" &&
    [ "$(stat -c %Y progs.dat)" = "$(stat -c %Y "$work/patched")" ] ||
    fail "the dry-run test wrote progs.dat $1"
}
dry_run "with nothing to change" 0
kept "with nothing to change"
[ ! -s "$work/said" ] || fail "the dry-run test ran varnel with nothing to change: $(cat "$work/said")"
printf '%s' "$bad" >userdefs.cfg
dry_run "on a wrong userdefs.cfg" 1
kept "on a wrong userdefs.cfg"
grep -q '^Error: ' "$work/said" || fail "the dry-run test hid the error: $(cat "$work/said")"
printf '%s' "$good" >userdefs.cfg
path=$PATH
PATH=$work/no-varnel
dry_run "without varnel" 1
PATH=$path
kept "without varnel"

# The folder check: each bad file named with its line, a
# failing status; every file good, a passing one.
mkdir -p "$work/many/servers/a" "$work/many/servers/b" "$work/many/servers/c"
printf '%s' "$good" >"$work/many/servers/a/userdefs.cfg"
printf '%s' "$bad" >"$work/many/servers/b/userdefs.cfg"
printf 'USER_MAP1 = "dm1";\nUSER_MAP2 = "x\n' >"$work/many/servers/c/userdefs.cfg"
cd "$work/many"
if sh "$work/folder" >"$work/said" 2>&1; then fail "the folder check passed wrong files"; fi
grep -qxF "servers/a/userdefs.cfg: OK" "$work/said" ||
  fail "the folder check did not pass servers/a/userdefs.cfg: $(cat "$work/said")"
for named in "servers/b/userdefs.cfg:1: " "servers/c/userdefs.cfg:2: "; do
  grep -q "^$named" "$work/said" || fail "the folder check did not name $named: $(cat "$work/said")"
done
printf '%s' "$good" >"$work/many/servers/b/userdefs.cfg"
printf '%s' "$good" >"$work/many/servers/c/userdefs.cfg"
sh "$work/folder" >"$work/said" 2>&1 || fail "the folder check failed on right files: $(cat "$work/said")"
[ "$(grep -c ': OK$' "$work/said")" -eq 3 ] || fail "the folder check passed no three files: $(cat "$work/said")"
echo "check_readme_many_servers: the folder check and the dry-run test of README.md work as it says"
