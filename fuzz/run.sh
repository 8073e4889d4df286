#!/usr/bin/env bash
# Builds the fuzz targets (clang 14, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs each for SECONDS seconds, one after the other, then prints per target the
# executions, the coverage (edges "cov", features "ft") and the corpus size reached.
# Usage: fuzz/run.sh SECONDS [NAME...]   (NAME: ini plain scheme pattern scanner lsp; default all)
# The build goes to build/fuzz, or to the folder named by ZOLT_FUZZ_BUILD_DIR (for instance one
# outside the source tree; a relative path is taken from where the script is called).
# New inputs collect in BUILD/corpus/NAME; failing ones in BUILD/findings/NAME, each to be added
# to fuzz/regressions/NAME (which the test suite and fuzz/replay.sh replay) once it is fixed.
set -euo pipefail
build=${ZOLT_FUZZ_BUILD_DIR:+$(realpath -m -- "$ZOLT_FUZZ_BUILD_DIR")}
cd "$(dirname "$0")/.."
build=${build:-build/fuzz}
[ $# -ge 1 ] || { echo "usage: fuzz/run.sh SECONDS [NAME...]" >&2; exit 2; }
seconds=$1
shift

source fuzz/build.sh
names=("$@")
[ ${#names[@]} -gt 0 ] || names=("${ZOLT_FUZZ_NAMES[@]}")
fuzz_build "$build" RelWithDebInfo "${names[@]}"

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
