#!/bin/sh
# Runs examples/ansible/playbook.yml with the real ansible-playbook on this
# machine (-i localhost, -c local) against the built varnel, over two scratch
# game directories with sample progs.dat files, in four plays:
#   1. a template that renders a wrong userdefs.cfg: the validation fails,
#      with varnel's error and its line naming Ansible's temporary copy, and
#      both directories keep their userdefs.cfg and progs.dat byte for byte;
#   2. a right one: deployed, both progs.dat patched, changed;
#   3. the same again: changed=0, nothing written;
#   4. one progs.dat replaced by a stock copy: only that one is found and
#      patched, the other keeps its bytes and modification time.
# Each play's recap line is printed. Exit status 77 (a skip) without
# ansible-playbook.
#   check_ansible.sh PLAYBOOK VARNEL MAKE_SAMPLE
set -eu
if ! command -v ansible-playbook >/dev/null 2>&1; then
  echo "check_ansible: ansible-playbook not found (on Debian: apt-get install ansible-core); skipped"
  exit 77
fi
playbook=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
varnel=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
make_sample=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-ansible-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { printf 'check_ansible: %s\n' "$*" >&2; exit 1; }

mkdir "$work/bin" "$work/local-tmp" "$work/remote-tmp" "$work/home" "$work/a" "$work/b"
ln -s "$varnel" "$work/bin/varnel"
: >"$work/ansible.cfg"
# No ansible.cfg, collection or temporary directory of the machine's: all of
# it in the scratch folder. Ansible refuses to start in a locale that is not
# UTF-8, as a CI machine's may be.
PATH=$work/bin:$PATH
ANSIBLE_CONFIG=$work/ansible.cfg
ANSIBLE_HOME=$work/home
ANSIBLE_LOCAL_TEMP=$work/local-tmp
ANSIBLE_REMOTE_TEMP=$work/remote-tmp
ANSIBLE_NOCOLOR=1
ANSIBLE_PYTHON_INTERPRETER=auto_silent
LC_ALL=C.UTF-8
export LC_ALL PATH ANSIBLE_CONFIG ANSIBLE_HOME ANSIBLE_LOCAL_TEMP ANSIBLE_REMOTE_TEMP ANSIBLE_NOCOLOR \
  ANSIBLE_PYTHON_INTERPRETER

for dir in a b; do
  "$make_sample" "$work/$dir/progs.dat" >/dev/null
  printf 'USER_MAP1 = "old";\n' >"$work/$dir/userdefs.cfg"
  touch -d '2001-02-03 04:05:06' "$work/$dir/progs.dat" "$work/$dir/userdefs.cfg"
  cp -p "$work/$dir/progs.dat" "$work/$dir.stock"
  cp -p "$work/$dir/userdefs.cfg" "$work/$dir.old.cfg"
done
dirs="{\"game_dirs\": [\"$work/a\", \"$work/b\"]}"
mtime() { stat -c %Y "$1"; }

# play NAME EXTRA-VARS...: runs the playbook; its output is left in
# $work/NAME.out, its status in $status, its recap line in $recap.
play() {
  name=$1
  shift
  status=0
  (cd "$work" && ansible-playbook -i localhost, -c local -e varnel_hosts=localhost -e "$dirs" \
    "$@" "$playbook") >"$work/$name.out" 2>&1 || status=$?
  recap=$(grep '^localhost *: ok=' "$work/$name.out") ||
    fail "$name: no recap line: $(cat "$work/$name.out")"
  recap=$(printf '%s\n' "$recap" | tr -s ' ')
  printf 'check_ansible: %s: %s\n' "$name" "$recap"
}
counts() { # NAME OK CHANGED FAILED: the recap of play NAME holds these counts
  case "$recap" in
    *" ok=$2 changed=$3 unreachable=0 failed=$4 "*) ;;
    *) fail "$1: the recap is not ok=$2 changed=$3 failed=$4: $(cat "$work/$1.out")" ;;
  esac
}
kept() { # NAME DIR FILE COPY: DIR/FILE holds the bytes and the time of COPY
  cmp -s "$work/$2/$3" "$work/$4" && [ "$(mtime "$work/$2/$3")" = "$(mtime "$work/$4")" ] ||
    fail "$1: $2/$3 was written"
}

# 1. A map name longer than its slot: refused at the validation of both
# directories, before anything else runs.
play wrong -e '{"varnel_maps": ["dm1", "a_map_name_far_too_long"]}'
[ "$status" -ne 0 ] || fail "wrong: the play passed a wrong userdefs.cfg"
counts wrong 0 0 1
grep -q '"msg": "failed to validate"' "$work/wrong.out" ||
  fail "wrong: the play did not fail at the validation: $(cat "$work/wrong.out")"
for dir in a b; do
  kept wrong $dir userdefs.cfg $dir.old.cfg
  kept wrong $dir progs.dat $dir.stock
done

# 2. The right settings: deployed and run in both directories.
play right
[ "$status" -eq 0 ] || fail "right: the play failed: $(cat "$work/right.out")"
counts right 3 3 0
for dir in a b; do
  grep -qxF 'USER_MAP1 = "dm2";' "$work/$dir/userdefs.cfg" ||
    fail "right: $dir/userdefs.cfg was not deployed: $(cat "$work/$dir/userdefs.cfg")"
  ! cmp -s "$work/$dir/progs.dat" "$work/$dir.stock" || fail "right: $dir/progs.dat was not patched"
done
cmp -s "$work/a/progs.dat" "$work/b/progs.dat" || fail "right: the two progs.dat differ"

# Now that the right file shows where USER_MAP1 stands, the error of play 1
# at that line.
line=$(grep -n '^USER_MAP1 = ' "$work/a/userdefs.cfg" | cut -d: -f1)
grep -qF "Error: String too long at line $line" "$work/wrong.out" ||
  fail "wrong: varnel's error at line $line is not shown: $(cat "$work/wrong.out")"

# 3. The same again: nothing changes, nothing is written.
for dir in a b; do
  touch -d '2001-02-03 04:05:06' "$work/$dir/progs.dat"
  cp -p "$work/$dir/progs.dat" "$work/$dir.patched"
done
play again
[ "$status" -eq 0 ] || fail "again: the play failed: $(cat "$work/again.out")"
counts again 2 0 0
for dir in a b; do kept again $dir progs.dat $dir.patched; done

# 4. A game update puts a stock progs.dat back in b: b alone is found and
# patched.
"$make_sample" "$work/b/progs.dat" >/dev/null
play update
[ "$status" -eq 0 ] || fail "update: the play failed: $(cat "$work/update.out")"
counts update 3 2 0
kept update a progs.dat a.patched
cmp -s "$work/b/progs.dat" "$work/b.patched" || fail "update: b/progs.dat was not patched again"
for task in 'Find the progs.dat' 'Run varnel where'; do
  said=$(sed -n "/^TASK \[$task/,/^\$/p" "$work/update.out")
  case "$said" in
    *"changed: [localhost] => (item=$work/b)"*) ;;
    *) fail "update: $task: b not changed: $said" ;;
  esac
  case "$said" in
    *"changed: [localhost] => (item=$work/a)"*) fail "update: $task: a changed: $said" ;;
  esac
done

# And varnel's line that names the file of that error names the temporary
# copy Ansible checked, at the same line.
grep -qE "\"$work/remote-tmp/[^\"]*:$line: " "$work/wrong.out" ||
  fail "wrong: no line of varnel's names the temporary copy under $work/remote-tmp: $(cat "$work/wrong.out")"
echo "check_ansible: the playbook deploys, refuses, finds and patches as it says"
