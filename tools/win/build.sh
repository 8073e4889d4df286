#!/usr/bin/env bash
# Cross-compiles the Windows client-link tools with mingw-w64 into the folder given:
# zoltscript-poke.exe (the editor's DDE conversation and Windows transport) and
# dde-test-server.exe. Linked statically, so they run under Wine without extra DLLs.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTPUT_FOLDER" >&2; exit 2; }
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1"
mkdir -p "$out"

flags=(-O2 -Wall -Wextra -Werror -static)
x86_64-w64-mingw32-g++ -std=c++20 "${flags[@]}" -I "$root/src" \
  "$root/tools/win/zoltscript-poke.cpp" \
  "$root/src/platform/DdeClientConv.cpp" \
  "$root/src/platform/win/DdeWin32Transport.cpp" \
  -o "$out/zoltscript-poke.exe" -luser32
x86_64-w64-mingw32-gcc -std=c11 "${flags[@]}" \
  "$root/tools/win/dde-test-server.c" \
  -o "$out/dde-test-server.exe" -luser32
