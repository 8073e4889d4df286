#!/usr/bin/env bash
# zoltscript lsp under a real client: Neovim's built-in LSP client, headless, on a scratch copy
# of the sample client folder (NeovimLspTest.lua says what it checks). Exits 77 (skipped) where
# Neovim is missing; a time-out bounds the whole run.
# Usage: NeovimLspTest.sh ZOLTSCRIPT WORK_FOLDER
set -euo pipefail

root=$(cd "$(dirname "$0")/../../.." && pwd)
zoltscript=$1
work=$2

if ! command -v nvim >/dev/null; then
  echo "SKIP: no nvim (Debian package neovim)"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work/home"
cp -R "$root/examples/client" "$work/client"

# Neovim keeps its log, state and shada under these; none of it lands in the user's folders.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache" \
  XDG_STATE_HOME="$work/home/state" XDG_DATA_HOME="$work/home/data"
export ZOLT_EXE="$zoltscript" ZOLT_CLIENT="$work/client"

status=0
timeout --kill-after=5 120 nvim --headless -n -u NONE -i NONE \
  -c "luafile $root/tests/app/lsp/NeovimLspTest.lua" </dev/null >"$work/nvim.out" 2>&1 || status=$?
cat "$work/nvim.out"
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "FAIL: Neovim did not finish within 120 s"
  exit 1
fi
if [ "$status" -ne 0 ] || ! grep -q '^PASS' "$work/nvim.out"; then
  echo "FAIL: Neovim exited with status $status"
  exit 1
fi
