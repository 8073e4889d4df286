#!/usr/bin/env bash
# The hostile files too big for the test suite, through the command-line tools (which read,
# search and save with the editor's code): a 100 MB script in each layout, saved back whole,
# searched and scanned, and a pattern with many stars over a 1 MB line. Prints the time and
# the peak memory of every step; a step that fails or runs past its limit stops the run.
# Usage: fuzz/hostile-files.sh ZOLTSCRIPT [LIMIT_SECONDS]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: fuzz/hostile-files.sh ZOLTSCRIPT [LIMIT_SECONDS]" >&2; exit 2; }
source "$(dirname "$0")/../tools/ensure-packages.sh"
ensure_packages "${ZOLT_BENCH_PACKAGES[@]}"
zoltscript=$(realpath "$1")
limit=${2:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Each line holds about 50 bytes, so two million lines make 100 MB.
awk 'BEGIN { print "[script]"; for (i = 0; i < 2000000; i++)
  printf "n%d=on 1:TEXT:*hello*:#:{ msg $chan hi $nick %d }\r\n", i, i }' >big.ini
awk 'BEGIN { for (i = 0; i < 2000000; i++)
  printf "on 1:TEXT:*hello*:#:{ msg $chan hi $nick %d }\r\n", i }' >big.txt
awk 'BEGIN { for (i = 0; i < 1048576; i++) printf "a"; printf "\n" }' >line.txt
printf '[rfiles]\nn0=u.ini\nn1=v.ini\nn2=big.ini\n[afiles]\nn0=big.txt\n' >zolt.ini
ls -l big.ini big.txt line.txt | awk '{ printf "%s: %d bytes\n", $9, $5 }'

step() {
  local name=$1
  shift
  /usr/bin/time -f "$name: %e s, peak %M KB" timeout "$limit" "$@"
}

step "cat INI layout" sh -c "'$zoltscript' cat big.ini script >cat-ini.out"
step "cat plain layout" sh -c "'$zoltscript' cat big.txt >cat-plain.out"
step "put INI layout" sh -c "'$zoltscript' put big.ini script <cat-ini.out"
step "put plain layout" sh -c "'$zoltscript' put big.txt <cat-plain.out"
step "grep both" sh -c "'$zoltscript' grep 'nick 1999999 ' zolt.ini >grep.out"
step "tokens" sh -c "'$zoltscript' tokens <cat-plain.out >/dev/null"
step "match stars on 1 MB line" sh -c "'$zoltscript' match 'a*a*a*a*a*b' <line.txt >match.out"

check() {
  [ "$1" = "$2" ] || { echo "FAILED: $3: $1, expected $2" >&2; exit 1; }
}
check "$(wc -l <cat-ini.out)" 2000000 "lines read from the INI layout"
check "$(wc -l <cat-plain.out)" 2000000 "lines read from the plain layout"
check "$("$zoltscript" cat big.ini script | cmp - cat-ini.out && echo same)" same "INI resaved"
check "$("$zoltscript" cat big.txt | cmp - cat-plain.out && echo same)" same "plain resaved"
check "$(wc -l <grep.out)" 2 "hits"
check "$(cat match.out)" "0 1048577" "match"
echo "all steps completed; the saved scripts read back unchanged"
