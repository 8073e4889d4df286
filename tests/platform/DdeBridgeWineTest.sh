#!/usr/bin/env bash
# The bridge to a client under Wine, the whole way: `zoltscript reload` -> `zoltscript bridge`
# -> zoltscript-bridge.exe under Wine -> our DDE test server under Wine, playing the client.
# Checks the bytes that arrive, a server that is not running, the Windows program killed
# between two reloads, and a clean end on SIGTERM. Exits 77 (skipped) where mingw-w64 or Wine
# is missing.
# Usage: DdeBridgeWineTest.sh ZOLTSCRIPT WORK_FOLDER (keeps the Wine prefix there between runs)
set -euo pipefail

readonly kService=ZoltTest
root=$(cd "$(dirname "$0")/../.." && pwd)
zoltscript=$1
work=$2
failures=0
source "$root/tools/win/wine-session.sh"
zolt_skip_without_wine_tools
if [ ! -f "$(dirname "$zoltscript")/zoltscript-bridge.exe" ]; then
  echo "FAIL zoltscript-bridge.exe was not built beside $zoltscript although mingw-w64 is here"
  exit 1
fi

mkdir -p "$work/run"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" LC_ALL=C.UTF-8
readonly socket="$XDG_RUNTIME_DIR/zoltscript/dde/$kService"
out="$work/bridge.out"
bridge_pid=

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# The bridge's child: the Windows program under Wine.
windows_program_pid() {
  local stat fields
  for stat in /proc/[0-9]*/stat; do
    fields=$(cat "$stat" 2>/dev/null) || continue
    read -r _ parent _ <<<"${fields##*) }"
    if [ "$parent" = "$bridge_pid" ]; then
      echo "${stat//[^0-9]/}"
      return
    fi
  done
}

# A killed child stays a zombie until the bridge reaps it at the next command: gone as well.
wait_until_gone() {
  local pid=$1 fields state
  for _ in $(seq 200); do
    fields=$(cat "/proc/$pid/stat" 2>/dev/null) || return 0
    read -r state _ <<<"${fields##*) }"
    [ "$state" = Z ] && return 0
    sleep 0.05
  done
  return 1
}

stop_bridge() {
  if [ -n "$bridge_pid" ]; then kill "$bridge_pid" 2>/dev/null || true; fi
}

"$root/tools/win/build.sh" "$work/bin" dde-test-server.exe
trap 'stop_bridge; zolt_end_wine' EXIT
zolt_start_wine "$work"

"$zoltscript" bridge --wine "$zolt_wine" "$kService" >"$out" 2>"$work/bridge.err" &
bridge_pid=$!
zolt_wait_for_socket "$socket" || {
  echo "FAIL the bridge does not listen: $(cat "$work/bridge.err")"
  exit 1
}

lines=0
# Reloads path as SAVE does and checks the bridge's line for it; sets command and elapsed (ms,
# from the reload to the bridge's line).
reload() {
  local name=$1 section=$2 path=$3 outcome=$4 seconds=$5 switch started line
  started=$(zolt_now_ms)
  "$zoltscript" reload "$kService" "$section" "$path"
  lines=$((lines + 1))
  if ! zolt_wait_for_lines "$out" "" "$lines" "$seconds"; then
    fail "$name: the bridge printed nothing: $(cat "$work/bridge.err")"
    exit 1
  fi
  elapsed=$(($(zolt_now_ms) - started))
  switch=$([ "$section" = script ] && echo -rs || echo -a)
  command="/load $switch $path"
  line=$(sed -n "${lines}p" "$out")
  [ "$line" = "$command"$'\t'"$outcome" ] || fail "$name: the bridge printed '$line'"
  echo "$name: ${elapsed} ms, $outcome"
}

# Nothing serves yet; the first command also waits for the Windows program to start.
reload "no server running" script 'C:\Zolt\remote.ini' "not sent: no DDE server answered" 60

zolt_start_dde_server "$work/bin" "$kService" "$work/server.log" || {
  echo "FAIL the test server did not start: $(cat "$work/server.log")"
  exit 1
}

reached=0
# Reloads path and checks the bytes the server received.
reload_arrives() {
  reload "$@"
  reached=$((reached + 1))
  if ! zolt_wait_for_lines "$work/server.log" POKE "$reached"; then
    fail "$1: nothing arrived"
    return
  fi
  received=$(grep '^POKE' "$work/server.log" | sed -n "${reached}p")
  expected=$(zolt_expected_poke "$command")
  [ "$received" = "$expected" ] || fail "$1: expected $expected, received $received"
}

# A path with blanks and a Windows-1252 byte (0xE9), passed as the bytes themselves.
path_1252=$(printf 'C:\\Program Files\\Zolt Client\\caf\xe9 scripts.ini')
reload_arrives "blanks and a byte above 127" script "$path_1252" sent 10
reload_arrives "warm bridge" aliases 'C:\Zolt\aliases.ini' sent 10

first_program=$(windows_program_pid)
[ -n "$first_program" ] || { echo "FAIL the bridge runs no Windows program"; exit 1; }
kill -KILL "$first_program"
wait_until_gone "$first_program" || fail "the Windows program did not die"
reload_arrives "Windows program killed before" script "$path_1252" \
  "sent (the Windows program was started again)" 60
reload_arrives "after the restart" script 'C:\Zolt\remote.ini' sent 10
second_program=$(windows_program_pid)

kill -TERM "$bridge_pid"
status=0
wait "$bridge_pid" || status=$?
bridge_pid=
[ "$status" -eq 0 ] || fail "SIGTERM: the bridge exited with $status"
[ ! -e "$socket" ] || fail "SIGTERM: the socket is still there"
wait_until_gone "$second_program" || fail "SIGTERM: the Windows program still runs"

# Every conversation was on the topic and closed, and nothing else came in.
while IFS= read -r problem; do
  fail "$problem"
done < <(zolt_server_log_problems "$work/server.log" "$reached")

[ "$failures" -eq 0 ] || exit 1
echo "all $reached reloads arrived byte for byte through the bridge"
