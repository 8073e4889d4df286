#!/usr/bin/env bash
# zoltscript grep against GNU grep and ripgrep over the same generated corpus, with hyperfine:
# a literal term, a class, a star and a case-insensitive term. Prints each tool's hit count,
# mean time, throughput and its throughput relative to GNU grep.
#
#   bench/grep/compare.sh [BUILD_DIR]
#
# BUILD_DIR (default build-rel, as in the bench READMEs) must hold a Release build configured with
# -DZOLT_BUILD_BENCH=ON. The corpus goes to $ZOLT_GREP_CORPUS (default /tmp/zolt-grep-corpus)
# and is made once, ZOLT_GREP_MB megabytes (default 64).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/ensure-packages.sh
ensure_packages "${ZOLT_BENCH_PACKAGES[@]}"
build=$(realpath "${1:-build-rel}")
corpus=${ZOLT_GREP_CORPUS:-/tmp/zolt-grep-corpus}
zoltscript=$build/src/app/zoltscript
runs=${ZOLT_GREP_RUNS:-10}

if [[ ! -f $corpus/zolt.ini ]]; then
  "$build/bench/grep/bench_grep_corpus" "$corpus" "${ZOLT_GREP_MB:-64}"
fi
cd "$corpus"
mapfile -t files < <(ls -1 -- *.ini *.txt | grep -vx zolt.ini)
bytes=$(cat -- "${files[@]}" | wc -c)
echo "corpus: ${#files[@]} script files, $bytes bytes, in $corpus"
echo "GNU grep runs with LC_ALL=C (bytes, as the scripts are); output goes through a pipe."
echo

# name | zoltscript options | term (also the regular expression) | grep and rg options
cases=(
  "literal||Welcome|"
  "class||n[io]ck|"
  "star||echo.*nick|"
  "ignore case|-i|HELLO|-i"
)

printf '%-12s %-11s %9s %10s %10s %9s\n' case tool hits "mean (s)" "MB/s" "vs grep"
for entry in "${cases[@]}"; do
  IFS='|' read -r name zoltOptions term toolOptions <<<"$entry"
  zoltCommand="$zoltscript grep $zoltOptions -- '$term' zolt.ini"
  grepCommand="LC_ALL=C grep $toolOptions -e '$term' ${files[*]}"
  rgCommand="rg --no-config $toolOptions -e '$term' ${files[*]}"
  csv=$(mktemp)
  hyperfine --style none --warmup 2 --runs "$runs" --output=pipe --export-csv "$csv" \
    -n zoltscript "$zoltCommand" -n grep "$grepCommand" -n rg "$rgCommand" >/dev/null
  declare -A hits=(
    [zoltscript]=$(bash -c "$zoltCommand" | wc -l)
    [grep]=$(bash -c "$grepCommand" | wc -l)
    [rg]=$(bash -c "$rgCommand" | wc -l)
  )
  grepMean=$(awk -F, '$1 == "grep" { print $2 }' "$csv")
  while IFS=, read -r tool mean _; do
    awk -v name="$name" -v tool="$tool" -v hits="${hits[$tool]}" -v mean="$mean" \
      -v bytes="$bytes" -v grepMean="$grepMean" 'BEGIN {
        printf "%-12s %-11s %9d %10.4f %10.1f %8.2fx\n", name, tool, hits, mean,
          bytes / mean / 1e6, grepMean / mean }'
  done < <(tail -n +2 "$csv")
  rm -f "$csv"
done
