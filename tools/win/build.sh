#!/usr/bin/env bash
# Cross-compiles the Windows client-link tools with mingw-w64 into the folder given:
# zoltscript-poke.exe (the editor's DDE conversation and Windows transport) and
# dde-test-server.exe. Linked statically, so they run under Wine without extra DLLs. A tool
# newer than its sources and this script is kept as it is.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTPUT_FOLDER" >&2; exit 2; }
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1"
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

poke_sources=(
  "$root/tools/win/zoltscript-poke.cpp"
  "$root/src/platform/DdeClientConv.cpp"
  "$root/src/platform/win/DdeWin32Transport.cpp"
)
if ! up_to_date "$out/zoltscript-poke.exe" "$0" "${poke_sources[@]}" \
  "$root/src/platform/DdeClientConv.h"; then
  x86_64-w64-mingw32-g++ -std=c++20 "${flags[@]}" -I "$root/src" "${poke_sources[@]}" \
    -o "$out/zoltscript-poke.exe" -luser32
fi
server_source="$root/tools/win/dde-test-server.c"
if ! up_to_date "$out/dde-test-server.exe" "$0" "$server_source"; then
  x86_64-w64-mingw32-gcc -std=c11 "${flags[@]}" "$server_source" \
    -o "$out/dde-test-server.exe" -luser32
fi
