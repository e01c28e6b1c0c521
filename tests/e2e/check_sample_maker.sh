#!/bin/sh
# The command line of MAKE_SAMPLE (make_sample_progs, which writes the sample
# progs.dat of the demo, the quick start's check, the package checks and the
# benchmark): its help on standard output, its refusals (status 2, its usage
# on standard error, nothing written), and a write (the file and its size,
# and the line that says so). Each case runs in an empty directory of its own.
#   check_sample_maker.sh MAKE_SAMPLE
set -eu
make_sample=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-sample-maker-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "check_sample_maker: $*" >&2; exit 1; }
usage='usage: make_sample_progs PATH'

# Runs MAKE_SAMPLE with the arguments in a fresh directory, leaving its
# status in $status and its streams in $work/out and $work/err.
run() {
  rm -rf "$work/dir"
  mkdir "$work/dir"
  status=0
  (cd "$work/dir" && "$make_sample" "$@") >"$work/out" 2>"$work/err" || status=$?
}
# What the directory holds: "NAME:SIZE" for each file, in order.
files() {
  (set +f && cd "$work/dir" && for f in * .[!.]*; do
    [ -e "$f" ] && printf '%s:%s ' "$f" "$(wc -c <"$f" | tr -d ' ')"
  done) | sed 's/ $//'
}
# stream expected: the stream ($work/out or $work/err) holds exactly the text
# of the printf format `expected`.
holds() {
  printf "$2" >"$work/expected"
  cmp -s "$1" "$work/expected" || fail "$what: $(basename "$1") is \"$(cat "$1")\""
}

for form in --help -h; do
  what="make_sample_progs $form"
  run "$form"
  [ "$status" = 0 ] || fail "$what: status $status"
  [ "$(head -n 1 "$work/out")" = "$usage" ] || fail "$what: no usage line first: $(cat "$work/out")"
  grep -q -- '-h, --help' "$work/out" || fail "$what: the help names no option"
  holds "$work/err" ""
  [ -z "$(files)" ] || fail "$what: wrote $(files)"
done

# The cases: status, standard output and standard error (printf formats),
# what the directory holds afterwards, and the arguments (split at blanks).
set -f
while IFS='|' read -r status_wanted out err wanted args; do
  # shellcheck disable=SC2086
  set -- $args
  what="make_sample_progs $args"
  run "$@"
  [ "$status" = "$status_wanted" ] || fail "$what: status $status, not $status_wanted"
  holds "$work/out" "$out"
  holds "$work/err" "$err"
  [ "$(files)" = "$wanted" ] || fail "$what: the directory holds \"$(files)\", not \"$wanted\""
done <<EOF
0|make_sample_progs: wrote a sample progs.dat of 20000 bytes to progs.dat\n||progs.dat:20000|progs.dat
0|make_sample_progs: wrote a sample progs.dat of 20000 bytes to ./-x\n||-x:20000|./-x
2||make_sample_progs: unknown option -x\n$usage\n||-x
2||make_sample_progs: unknown option --HELP\n$usage\n||--HELP
2||make_sample_progs: unknown option -\n$usage\n||-
2||$usage\n||
2||$usage\n||a.dat b.dat
2||$usage\n||--help progs.dat
1||make_sample_progs: cannot write none/progs.dat\n||none/progs.dat
EOF
echo "make_sample_progs: its help, its refusals and a write"
