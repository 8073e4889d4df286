#!/usr/bin/env bash
# A reload through a warm bridge, from the editor's socket to a DDE server under Wine: starts
# our DDE test server under a Wine prefix of its own and `zoltscript bridge` in front of it,
# then runs bench_bridge. Benchmark options are passed on.
# Usage: bench/bridge/run.sh BUILD_DIR [--benchmark_...]
#   BUILD_DIR: configured with -DZOLT_BUILD_BENCH=ON, zoltscript and bench_bridge built (and
#   so zoltscript-bridge.exe beside zoltscript).
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [benchmark options]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
shift
readonly kService=ZoltBench
source "$root/tools/win/wine-session.sh"

missing=$(zolt_missing_wine_tool)
[ -z "$missing" ] || { echo "$missing is missing (tools/ensure-packages.sh: ZOLT_WINE_PACKAGES)" >&2; exit 2; }

work="$build/bench/bridge/wine"
mkdir -p "$work/run"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
"$root/tools/win/build.sh" "$work/bin" dde-test-server.exe
bridge_pid=
trap '[ -z "$bridge_pid" ] || kill "$bridge_pid" 2>/dev/null || true; zolt_end_wine' EXIT
zolt_start_wine "$work"
zolt_start_dde_server "$work/bin" "$kService" "$work/server.log" || {
  echo "the test server did not start: $(cat "$work/server.log")" >&2
  exit 1
}
"$build/src/app/zoltscript" bridge --wine "$zolt_wine" "$kService" >"$work/bridge.out" \
  2>"$work/bridge.err" &
bridge_pid=$!
zolt_wait_for_socket "$XDG_RUNTIME_DIR/zoltscript/dde/$kService" || {
  echo "the bridge does not listen: $(cat "$work/bridge.err")" >&2
  exit 1
}
"$build/bench/bridge/bench_bridge" "$@" "$kService" "$work/server.log"
