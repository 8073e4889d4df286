#!/usr/bin/env bash
# Builds the fuzz targets (clang 14, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs each for SECONDS seconds, one after the other, then prints per target the
# executions, the coverage (edges "cov", features "ft") and the corpus size reached.
# Usage: fuzz/run.sh SECONDS [NAME...]   (NAME: ini plain scheme pattern scanner; default all)
# New inputs collect in build/fuzz/corpus/NAME; failing ones in build/fuzz/findings/NAME, each
# to be added to fuzz/regressions/NAME (which the test suite replays) once it is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: fuzz/run.sh SECONDS [NAME...]" >&2; exit 2; }
seconds=$1
shift
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(ini plain scheme pattern scanner)

source tools/ensure-packages.sh
ensure_packages "${ZOLT_BUILD_PACKAGES[@]}" "${ZOLT_FUZZ_PACKAGES[@]}"

build=build/fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZOLT_BUILD_TESTS=OFF -DZOLT_BUILD_FUZZ=ON \
  -DZOLT_SANITIZE=fuzzer-no-link,address,undefined >/dev/null
cmake --build "$build" --target "${names[@]/#/fuzz_}"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
summary=()
for name in "${names[@]}"; do
  corpus=$build/corpus/$name
  findings=$build/findings/$name
  log=$build/logs/$name.log
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  echo "== fuzz_$name for ${seconds}s"
  # The first folder receives the new inputs; the seeds and regressions are only read.
  inputs=("$corpus" "fuzz/corpus/$name")
  [ -d "fuzz/regressions/$name" ] && inputs+=("fuzz/regressions/$name")
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${inputs[@]}" >"$log" 2>&1; then
    failed+=("$name")
    tail -n 40 "$log"
  fi
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  summary+=("$(printf '%-8s %12s execs  %s' "$name" "${runs:-?}" \
    "$(sed -E 's/.*(cov: [0-9]+ ft: [0-9]+ corp: [0-9]+).*/\1/' <<<"$done_line")")")
done

printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]} (inputs in $build/findings)"
  exit 1
fi
