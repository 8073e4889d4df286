# shellcheck shell=bash
# Shell helpers for running our Windows tools under a Wine prefix of their own, shared by the
# Wine tests and the bridge benchmark. Sourced by scripts that `set -euo pipefail`.

readonly zolt_wine=/usr/lib/wine/wine64
readonly zolt_wineserver=/usr/lib/wine/wineserver

# Names the first tool these scripts need that is missing; prints nothing when all are here.
zolt_missing_wine_tool() {
  local tool
  for tool in x86_64-w64-mingw32-g++ x86_64-w64-mingw32-gcc "$zolt_wine" "$zolt_wineserver"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool"
      return
    fi
  done
}

# For the Wine tests: exits with CTest's "skipped" status when a tool is missing.
zolt_skip_without_wine_tools() {
  local missing
  missing=$(zolt_missing_wine_tool)
  if [ -n "$missing" ]; then
    echo "SKIPPED: $missing is missing; tools/ensure-packages.sh lists ZOLT_WINE_PACKAGES for it."
    exit 77
  fi
}

# Runs Wine in the prefix kept in folder, with one wine server for the rest of the script
# (zolt_end_wine ends it and everything it runs). Creating a prefix takes many seconds, so it
# is kept between runs; the mark is set only when it is complete.
zolt_start_wine() {
  local folder=$1
  export WINEPREFIX="$folder/prefix" WINEDEBUG=-all
  if [ ! -f "$WINEPREFIX/.zolt-complete" ]; then
    rm -rf "$WINEPREFIX"
    WINEDLLOVERRIDES="mscoree,mshtml=" "$zolt_wine" wineboot -i >"$folder/wineboot.log" 2>&1
    # DDE travels as window messages; the null graphics driver gives windows without a display.
    "$zolt_wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
    "$zolt_wineserver" -w
    touch "$WINEPREFIX/.zolt-complete"
  fi
  "$zolt_wineserver" -k 2>/dev/null || true # left over from an interrupted run
  "$zolt_wineserver" -p
  "$zolt_wine" wineboot # starts the prefix's services now, so no timing below pays for them
}

zolt_end_wine() {
  "$zolt_wineserver" -k 2>/dev/null || true
  wait
}

zolt_now_ms() {
  echo $(($(date +%s%N) / 1000000))
}

# Waits up to seconds (default 5) for count lines of file starting with prefix.
zolt_wait_for_lines() {
  local file=$1 prefix=$2 count=$3 seconds=${4:-5}
  for _ in $(seq $((seconds * 20))); do
    [ "$(grep -a -c "^$prefix" "$file" 2>/dev/null)" -ge "$count" ] && return 0
    sleep 0.05
  done
  return 1
}

# Waits up to 10 seconds for a socket, for instance a listener's.
zolt_wait_for_socket() {
  for _ in $(seq 200); do
    [ -S "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

# Starts our DDE test server under Wine for service, logging to file; waits until it serves.
zolt_start_dde_server() {
  local bin=$1 service=$2 file=$3
  "$zolt_wine" "$bin/dde-test-server.exe" "$service" 600 >"$file" 2>&1 &
  zolt_wait_for_lines "$file" READY 1 30
}

# What the test server logs for a poke of command (its bytes as sent).
zolt_expected_poke() {
  local hex
  hex=$(printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n')00
  echo "POKE format=1 item=\" \" size=$((${#hex} / 2)) hex=$hex"
}

# Prints one line per way in which the test server's log in file differs from reached whole
# conversations (each on the topic, with one poke, closed) and nothing else.
zolt_server_log_problems() {
  local file=$1 reached=$2 event count
  zolt_wait_for_lines "$file" DISCONNECT "$reached" || true
  for event in 'CONNECT topic=COMMAND' 'POKE' 'DISCONNECT'; do
    count=$(grep -c "^$event" "$file" || true)
    [ "$count" -eq "$reached" ] || echo "$reached conversations, but $count lines '$event'"
  done
  [ "$(grep -c -v -E '^(READY|CONNECT topic=COMMAND|POKE|DISCONNECT)' "$file")" -eq 0 ] ||
    echo "unexpected server log lines: $(tr '\n' '|' <"$file")"
}
