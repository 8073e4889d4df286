#!/usr/bin/env bash
# Builds everything (Debug, warnings as errors) and runs every test through CTest; builds the
# fuzz targets with clang and replays their inputs; then builds
# and runs the suite again with AddressSanitizer + UndefinedBehaviorSanitizer, and the tests of
# the background workers (search, definition index, recovery writer) with ThreadSanitizer.
# Any sanitizer report fails its test.
set -euo pipefail
cd "$(dirname "$0")"
source tools/ensure-packages.sh
ensure_packages "${ZOLT_BUILD_PACKAGES[@]}" "${ZOLT_WINE_PACKAGES[@]}" \
  "${ZOLT_LSP_CLIENT_PACKAGES[@]}"

cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOLT_WERROR=ON >/dev/null
cmake --build build/debug
QT_QPA_PLATFORM=offscreen ctest --test-dir build/debug --output-on-failure -j2

# The fuzz targets must keep building with clang 14 (libFuzzer); each replays its seeds and
# regression inputs once, without fuzzing.
fuzz/replay.sh build/fuzz-replay

# The sanitizer runtimes come with g++. Qt is not instrumented: what happens inside it is
# invisible to the sanitizers, and ThreadSanitizer ignores the calls Qt makes into its
# interceptors (Qt's futex mutexes order them in ways it cannot see).
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:ignore_noninstrumented_modules=1

# The Wine tests run nothing of this build but the command line; they run once, above.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DZOLT_SANITIZE=address,undefined >/dev/null
cmake --build build/asan
QT_QPA_PLATFORM=offscreen ctest --test-dir build/asan --output-on-failure -j2 -E '^test_dde(_bridge)?_wine$'

thread_tests=(test_grep_thread test_main_window_grep test_grep_concurrency test_script_search
  test_main_window_structure test_recovery_store test_main_window_recovery test_editor_problems
  test_use_search test_main_window_uses)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOLT_SANITIZE=thread >/dev/null
cmake --build build/tsan --target "${thread_tests[@]}"
QT_QPA_PLATFORM=offscreen ctest --test-dir build/tsan --output-on-failure -j2 \
  -R "^($(IFS='|'; echo "${thread_tests[*]}"))\$"
