#!/usr/bin/env bash
# Installs the Debian packages given as arguments that are not installed yet.
# Sourced by run.sh, test.sh and the helper scripts; does nothing (and needs no network) when
# all are present.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running the program needs (nlohmann-json3-dev: the language server's JSON,
# header-only).
ZOLT_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev libgtest-dev libgmock-dev
  libbenchmark-dev fonts-liberation nlohmann-json3-dev)

# What the Windows client-link test needs: the mingw-w64 cross-compilers and Wine. Without
# them that test is skipped.
ZOLT_WINE_PACKAGES=(g++-mingw-w64-x86-64 gcc-mingw-w64-x86-64 wine64)

# What the language server's test with a real client needs: Neovim and its built-in LSP client.
# Without it that test is skipped.
ZOLT_LSP_CLIENT_PACKAGES=(neovim)

# What fuzz/run.sh and fuzz/coverage.sh need: clang 14, its sanitizer and libFuzzer runtimes, and
# the LLVM tools that report coverage.
ZOLT_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)

# What the measuring scripts need: hyperfine and ripgrep for bench/grep/compare.sh, GNU time
# (time and peak memory) for fuzz/hostile-files.sh.
ZOLT_BENCH_PACKAGES=(hyperfine ripgrep time)

# What tools/screenshot.sh and xvfb-run need: a virtual X display, window automation and a
# screen grab.
ZOLT_SCREENSHOT_PACKAGES=(xvfb xauth xdotool imagemagick)
