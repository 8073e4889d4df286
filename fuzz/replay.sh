#!/usr/bin/env bash
# Builds every fuzz target as fuzz/run.sh does (clang 14, libFuzzer, AddressSanitizer +
# UndefinedBehaviorSanitizer) and runs each once over its seeds (fuzz/corpus/NAME) and the
# inputs that once failed (fuzz/regressions/NAME), without fuzzing: a check that the targets
# still build and that no known input fails, for CI. Prints a failing target's log and how many
# targets passed, and exits non-zero when any target failed.
# Usage: fuzz/replay.sh [BUILD_DIR]   (default build/fuzz-replay; the logs land in BUILD_DIR/logs)
set -euo pipefail
shopt -s nullglob
# A relative BUILD_DIR is taken from where the script is called.
build=${1:+$(realpath -m -- "$1")}
cd "$(dirname "$0")/.."
build=${build:-build/fuzz-replay}

source fuzz/build.sh
# Debug: the quickest to build, and a failure's stack names its lines.
fuzz_build "$build" Debug "${ZOLT_FUZZ_NAMES[@]}"

mkdir -p "$build/logs"
passed=0
failed=0
for name in "${ZOLT_FUZZ_NAMES[@]}"; do
  # Files only: given a folder, libFuzzer would start fuzzing.
  inputs=()
  for input in "fuzz/corpus/$name"/* "fuzz/regressions/$name"/*; do
    if [ -f "$input" ]; then inputs+=("$input"); fi
  done
  log=$build/logs/replay-$name.log
  if [ ${#inputs[@]} -eq 0 ]; then
    echo "no inputs in fuzz/corpus/$name" >"$log"  # a broken layout, as for the replay test
  elif "$build/fuzz/fuzz_$name" -timeout=10 "${inputs[@]}" >"$log" 2>&1; then
    echo "fuzz_$name: ${#inputs[@]} inputs passed"
    passed=$((passed + 1))
    continue
  fi
  echo "fuzz_$name: FAILED (${#inputs[@]} inputs; log $log)"
  tail -n 40 "$log"
  failed=$((failed + 1))
done

echo "fuzz targets replayed: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
