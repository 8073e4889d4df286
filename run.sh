#!/usr/bin/env bash
# Builds the editor (Release) and starts it, on the bundled sample unless a main INI file is given.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-packages.sh
ensure_packages "${ZOLT_BUILD_PACKAGES[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOLT_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target zoltscript

main_ini="${1:-examples/client/zolt.ini}"
exec build/release/src/app/zoltscript "$main_ini"
