#!/usr/bin/env bash
# The Windows client link against Wine's DDE library: cross-compiles the poke tool and our
# test server, serves a service under Wine and checks the bytes of every reload command that
# arrives. Exits 77 (skipped) where mingw-w64 or Wine is missing.
# Usage: DdeWineTest.sh WORK_FOLDER (keeps the Wine prefix there between runs)
set -euo pipefail

readonly kService=ZoltTest
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$1
failures=0
source "$root/tools/win/wine-session.sh"
zolt_skip_without_wine_tools

mkdir -p "$work"
export LC_ALL=C.UTF-8

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# What the server logs for a poke of command (given in UTF-8, sent in Windows-1252).
expected_poke() {
  zolt_expected_poke "$(printf '%s' "$1" | iconv -f UTF-8 -t WINDOWS-1252)"
}

# Runs the poke tool like the editor's save does; sets elapsed (ms). It must always exit 0.
poke() {
  local name=$1 service=$2 command=$3 started
  started=$(zolt_now_ms)
  if ! "$zolt_wine" "$work/bin/zoltscript-poke.exe" "$service" "$command" 2>"$work/poke.err"; then
    fail "$name: the poke tool failed: $(cat "$work/poke.err")"
  fi
  elapsed=$(($(zolt_now_ms) - started))
}

# name|service|command as ReloadCommandFor composes it. Rows for other services reach nothing.
rows=(
  'aliases|ZoltTest|/load -a C:\Zolt\aliases.ini'
  'users|ZoltTest|/load -ru C:\Zolt\users.ini'
  'variables|ZoltTest|/load -rv C:\Zolt\vars.ini'
  'script|ZoltTest|/load -rs C:\Zolt\remote.ini'
  'mpopup|ZoltTest|/load -ps C:\Zolt\popups.ini'
  'no server under the name|NoSuchClient|/load -ru C:\Zolt\users.ini'
  'cpopup|ZoltTest|/load -pc C:\Zolt\popups.ini'
  'qpopup|ZoltTest|/load -pq C:\Zolt\popups.ini'
  'lpopup|ZoltTest|/load -pn C:\Zolt\popups.ini'
  'empty service name||/load -rs C:\Zolt\remote.ini'
  'bpopup|ZoltTest|/load -pm C:\Zolt\popups.ini'
  'path with blanks, unquoted|ZoltTest|/load -rs C:\Program Files\Zolt Client\my scripts.ini'
  'section with no switch|ZoltTest|/load  C:\Zolt\other.ini'
  'Windows-1252 letter|ZoltTest|/load -a C:\Zolt\café.ini'
)

"$root/tools/win/build.sh" "$work/bin" zoltscript-poke.exe dde-test-server.exe
trap zolt_end_wine EXIT
zolt_start_wine "$work"

poke "no server running" "$kService" "/load -ru C:\\Zolt\\users.ini"
# Looks for a poke that hangs when nothing answers; a Wine start alone takes seconds on a busy
# machine (figures belong in bench/).
if [ "$elapsed" -ge 10000 ]; then fail "no server running: the poke took ${elapsed} ms"; fi
grep -q "No DDE server answered" "$work/poke.err" || fail "no server running: no note on stderr"
echo "no server running: ${elapsed} ms"

started=$(zolt_now_ms)
zolt_start_dde_server "$work/bin" "$kService" "$work/server.log" || {
  echo "FAIL the test server did not start: $(cat "$work/server.log")"
  exit 1
}
echo "server ready after $(($(zolt_now_ms) - started)) ms"

reached=0
for row in "${rows[@]}"; do
  IFS='|' read -r name service command <<<"$row"
  poke "$name" "$service" "$command"
  if [ "$service" != "$kService" ]; then
    echo "$name: ${elapsed} ms, reaches nothing"
    continue
  fi
  reached=$((reached + 1))
  expected=$(expected_poke "$command")
  if ! zolt_wait_for_lines "$work/server.log" POKE "$reached"; then
    fail "$name: nothing arrived"
    break
  fi
  received=$(grep '^POKE' "$work/server.log" | sed -n "${reached}p")
  if [ "$received" = "$expected" ]; then
    echo "$name: ${elapsed} ms, $received"
  else
    fail "$name: expected $expected, received $received"
  fi
done

# Every conversation was on the topic and closed, and nothing else came in.
while IFS= read -r problem; do
  fail "$problem"
done < <(zolt_server_log_problems "$work/server.log" "$reached")

[ "$failures" -eq 0 ] || exit 1
echo "all $reached commands arrived byte for byte"
