#!/usr/bin/env bash
# Builds everything (Debug, warnings as errors) and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-packages.sh
ensure_packages "${ZOLT_BUILD_PACKAGES[@]}" "${ZOLT_WINE_PACKAGES[@]}"

cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOLT_WERROR=ON >/dev/null
cmake --build build/debug
QT_QPA_PLATFORM=offscreen ctest --test-dir build/debug --output-on-failure -j2
