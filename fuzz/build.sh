#!/usr/bin/env bash
# The configure and build step of the fuzz targets, sourced by fuzz/run.sh and fuzz/replay.sh
# from the repository's root.
source tools/ensure-packages.sh

# Every fuzz target is fuzz_NAME, with its seeds in fuzz/corpus/NAME.
ZOLT_FUZZ_NAMES=(ini plain scheme pattern scanner lsp)

# A report aborts the target, so libFuzzer keeps the input and the exit status says so.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# ensure_packages, waiting (up to 10 minutes) while another apt holds its locks (a fresh machine
# often runs its own at boot) instead of failing; any other failure ends it at once.
fuzz_ensure_packages() {
  local log
  log=$(mktemp)
  for _ in {1..60}; do
    if LC_ALL=C ensure_packages "$@" 2>&1 | tee "$log"; then
      rm -f "$log"
      return 0
    fi
    grep -qE 'Could not get lock|Unable to (acquire|lock)' "$log" || break
    echo "apt is busy; trying again in 10 s"
    sleep 10
  done
  rm -f "$log"
  return 1
}

# fuzz_build BUILD_DIR BUILD_TYPE NAME...: configures BUILD_DIR with clang 14, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, and builds fuzz_NAME of each NAME (nothing
# else: no tests, no program).
fuzz_build() {
  local build=$1 type=$2
  shift 2
  fuzz_ensure_packages "${ZOLT_BUILD_PACKAGES[@]}" "${ZOLT_FUZZ_PACKAGES[@]}"
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
    -DZOLT_BUILD_TESTS=OFF -DZOLT_BUILD_FUZZ=ON \
    -DZOLT_SANITIZE=fuzzer-no-link,address,undefined >/dev/null
  cmake --build "$build" --target "${@/#/fuzz_}"
}
