#!/usr/bin/env bash
# Cross-compiles the Windows client-link tools with mingw-w64 into the folder given:
# zoltscript-bridge.exe (the Windows half of `zoltscript bridge`), zoltscript-poke.exe (the
# editor's DDE conversation and Windows transport) and dde-test-server.exe; only the tools
# named after the folder when any are. Linked statically, so they run under Wine without
# extra DLLs. A tool newer than its sources and this script is kept as it is.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 OUTPUT_FOLDER [TOOL.exe...]" >&2; exit 2; }
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1"
shift
wanted=("$@")
mkdir -p "$out"

flags=(-O2 -Wall -Wextra -Werror -static)

# True when output exists and is newer than every input, so that a rerun compiles nothing.
up_to_date() {
  local output="$1" input
  shift
  [ -e "$output" ] || return 1
  for input in "$@"; do
    [ "$output" -nt "$input" ] || return 1
  done
}

wanted() {
  local tool
  [ ${#wanted[@]} -eq 0 ] && return 0
  for tool in "${wanted[@]}"; do
    [ "$tool" = "$1" ] && return 0
  done
  return 1
}

# A C++ tool over the editor's DDE conversation: its own source, then the shared sources.
build_conversation_tool() {
  local tool=$1 sources headers
  shift
  sources=("$@" "$root/src/platform/DdeClientConv.cpp" "$root/src/platform/win/DdeWin32Transport.cpp")
  headers=("$root/src/platform/DdeClientConv.h" "$root/src/platform/DdeBridgeProtocol.h")
  wanted "$tool" || return 0
  up_to_date "$out/$tool" "$0" "${sources[@]}" "${headers[@]}" && return 0
  x86_64-w64-mingw32-g++ -std=c++20 "${flags[@]}" -I "$root/src" "${sources[@]}" \
    -o "$out/$tool" -luser32
}

build_conversation_tool zoltscript-bridge.exe "$root/tools/win/zoltscript-bridge.cpp" \
  "$root/src/platform/DdeBridgeProtocol.cpp"
build_conversation_tool zoltscript-poke.exe "$root/tools/win/zoltscript-poke.cpp"

server_source="$root/tools/win/dde-test-server.c"
if wanted dde-test-server.exe && ! up_to_date "$out/dde-test-server.exe" "$0" "$server_source"; then
  x86_64-w64-mingw32-gcc -std=c11 "${flags[@]}" "$server_source" \
    -o "$out/dde-test-server.exe" -luser32
fi
