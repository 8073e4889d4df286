#!/usr/bin/env bash
# zoltscript grep against GNU grep and ripgrep over the same generated catalogue of INI-layout
# scripts, with hyperfine: a literal with about 140,000 hits, a literal with none, a class, a
# star and a case-insensitive term. Every tool's output goes through a pipe and is read (GNU
# grep stops at its first hit when it writes to /dev/null). Prints per tool the hits, the mean
# wall time, the mean CPU time (user + system, every thread), the CPU time relative to GNU
# grep's and the wall time relative to ripgrep's, each the median over ZOLT_GREP_ROUNDS rounds
# (default 5) of ZOLT_GREP_RUNS runs (default 10) per tool.
#
#   bench/grep/compare.sh [BUILD_DIR]
#
# BUILD_DIR (default build-rel, as in the bench READMEs) must hold a Release build configured with
# -DZOLT_BUILD_BENCH=ON. The corpus goes to $ZOLT_GREP_CORPUS (default
# /tmp/zolt-grep-corpus-ini) and is made once, ZOLT_GREP_MB megabytes (default 50); with
# ZOLT_GREP_UTF8=1 a tenth of its scripts are in UTF-8 (default /tmp/zolt-grep-corpus-ini-utf8). With
# ZOLT_GREP_BASELINE set to another zoltscript executable, that one runs too, as "baseline",
# and its output and exit status must be the same as zoltscript's.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/ensure-packages.sh
ensure_packages "${ZOLT_BENCH_PACKAGES[@]}"
build=$(realpath "${1:-build-rel}")
utf8=${ZOLT_GREP_UTF8:-}
corpus=${ZOLT_GREP_CORPUS:-/tmp/zolt-grep-corpus-ini${utf8:+-utf8}}
zoltscript=$build/src/app/zoltscript
baseline=${ZOLT_GREP_BASELINE:-}
runs=${ZOLT_GREP_RUNS:-10}
rounds=${ZOLT_GREP_ROUNDS:-5}

if [[ ! -f $corpus/zolt.ini ]]; then
  "$build/bench/grep/bench_grep_corpus" "$corpus" "${ZOLT_GREP_MB:-50}" ${utf8:+--utf8}
fi
cd "$corpus"
mapfile -t files < <(ls -1 -- *.ini | grep -vx zolt.ini)
bytes=$(cat -- "${files[@]}" | wc -c)
echo "corpus: ${#files[@]} script files, $bytes bytes, in $corpus; $(nproc) cores"
echo "GNU grep runs with LC_ALL=C (bytes, as the scripts are); every output goes through a pipe."
echo

# name | zoltscript options | term (also the regular expression) | grep and rg options
cases=(
  "hits||Welcome|"
  "no hit||kickban|"
  "class||n[io]ck|"
  "star||echo.*nick|"
  "ignore case|-i|HELLO|-i"
)

printf '%-12s %-11s %8s %9s %9s %9s %9s\n' case tool hits "wall (s)" "CPU (s)" "CPU/grep" "wall/rg"
for entry in "${cases[@]}"; do
  IFS='|' read -r name zoltOptions term toolOptions <<<"$entry"
  declare -A commands=(
    [zoltscript]="$zoltscript grep $zoltOptions -- '$term' zolt.ini"
    [grep]="LC_ALL=C grep $toolOptions -e '$term' ${files[*]}"
    [rg]="rg --no-config $toolOptions -e '$term' ${files[*]}"
  )
  tools=(zoltscript grep rg)
  if [[ -n $baseline ]]; then
    commands[baseline]="$baseline grep $zoltOptions -- '$term' zolt.ini"
    tools=(baseline "${tools[@]}")
    status=0
    cmp -s <(bash -c "${commands[baseline]}"; echo "exit $?") \
      <(bash -c "${commands[zoltscript]}"; echo "exit $?") || status=$?
    if ((status != 0)); then
      echo "$name: zoltscript's output or exit status differs from the baseline's" >&2
      exit 1
    fi
  fi
  arguments=()
  for tool in "${tools[@]}"; do
    arguments+=(-n "$tool" "${commands[$tool]}")
  done
  # Rounds close together in time, each tool in a rotated place, and the medians over them:
  # on a shared machine the speed drifts between one tool's block of runs and the next.
  jsons=()
  for ((round = 0; round < rounds; ++round)); do
    jsons+=("$(mktemp)")
    first=$((3 * round % ${#arguments[@]}))  # -n NAME COMMAND per tool
    rotated=("${arguments[@]:first}" "${arguments[@]:0:first}")
    hyperfine --style none --ignore-failure --warmup 2 --runs "$runs" --output=pipe \
      --export-json "${jsons[-1]}" "${rotated[@]}" >/dev/null 2>&1
  done
  for tool in "${tools[@]}"; do
    hits=$({ bash -c "${commands[$tool]}" || true; } | wc -l)  # no hit: exit status 1
    python3 - "$name" "$tool" "$hits" "${jsons[@]}" <<'EOF'
import json, statistics, sys
name, tool, hits = sys.argv[1], sys.argv[2], int(sys.argv[3])
rounds = [{r["command"]: r for r in json.load(open(path))["results"]} for path in sys.argv[4:]]
cpu = lambda r: r["user"] + r["system"]
median = lambda figures: statistics.median(list(figures))
wall = median(r[tool]["mean"] for r in rounds)
time = median(cpu(r[tool]) for r in rounds)
toGrep = median(cpu(r[tool]) / cpu(r["grep"]) for r in rounds)
toRg = median(r[tool]["mean"] / r["rg"]["mean"] for r in rounds)
print(f"{name:<12} {tool:<11} {hits:>8} {wall:>9.4f} {time:>9.4f} {toGrep:>8.2f}x {toRg:>8.2f}x")
EOF
  done
  rm -f "${jsons[@]}"
  unset commands
done
