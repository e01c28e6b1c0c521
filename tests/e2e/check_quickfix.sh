#!/bin/sh
# vim's quickfix list, with vim's own settings (its default errorformat),
# takes the file and the line of each error from what varnel --check prints
# of several files, and nothing from the "Error: " lines or the OK line:
#   check_quickfix.sh VARNEL
# Exits 77 (skipped), saying why, without vim.
set -eu
varnel=$1
command -v vim >/dev/null 2>&1 || { echo "check_quickfix: no vim here (on Debian: apt-get install vim)"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/varnel-quickfix-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p servers/eu servers/us
printf 'USER_MAP0 = "dm1";\n\nUSER_MAP1 = "dm2" ;\n' >servers/eu/userdefs.cfg
printf 'USER_MAP0 = "dm1";\n' >servers/good.cfg
printf '// count\nNUM_USER_MOTD_LINES = "6";\n' >servers/us/userdefs.cfg
status=0
"$varnel" --check servers/eu/userdefs.cfg servers/good.cfg servers/us/userdefs.cfg missing.cfg \
  >check.txt 2>&1 || status=$?
[ "$status" = 1 ] || { echo "check_quickfix: varnel --check exited $status, not 1"; cat check.txt; exit 1; }
vim -u NONE -N -es -c 'cgetfile check.txt' \
  -c 'call writefile(map(filter(getqflist(), "v:val.valid"), "bufname(v:val.bufnr) . \" \" . v:val.lnum"), "list.txt")' \
  -c 'qa!' </dev/null
printf '%s\n' "servers/eu/userdefs.cfg 3" "servers/us/userdefs.cfg 2" >expected.txt
if ! cmp -s expected.txt list.txt; then
  echo "check_quickfix: vim's quickfix list holds:"; cat list.txt
  echo "where it should hold:"; cat expected.txt
  echo "of what varnel --check printed:"; cat check.txt
  exit 1
fi
echo "check_quickfix: vim takes the file and line of each error a check explains"
