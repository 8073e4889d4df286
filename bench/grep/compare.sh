#!/usr/bin/env bash
# zoltscript grep against GNU grep and ripgrep over the same generated catalogue of INI-layout
# scripts, with hyperfine: a literal with about 140,000 hits, a literal with none, a class, a
# star and a case-insensitive term. Every tool's output goes through a pipe and is read (GNU
# grep stops at its first hit when it writes to /dev/null). Prints per tool the hits, the mean
# wall time, the mean CPU time (user + system, every thread), the CPU time relative to GNU
# grep's and the wall time relative to ripgrep's.
#
#   bench/grep/compare.sh [BUILD_DIR]
#
# BUILD_DIR (default build-rel, as in the bench READMEs) must hold a Release build configured with
# -DZOLT_BUILD_BENCH=ON. The corpus goes to $ZOLT_GREP_CORPUS (default
# /tmp/zolt-grep-corpus-ini) and is made once, ZOLT_GREP_MB megabytes (default 50). With
# ZOLT_GREP_BASELINE set to another zoltscript executable, that one runs too, as "baseline",
# and its output and exit status must be the same as zoltscript's.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/ensure-packages.sh
ensure_packages "${ZOLT_BENCH_PACKAGES[@]}"
build=$(realpath "${1:-build-rel}")
corpus=${ZOLT_GREP_CORPUS:-/tmp/zolt-grep-corpus-ini}
zoltscript=$build/src/app/zoltscript
baseline=${ZOLT_GREP_BASELINE:-}
runs=${ZOLT_GREP_RUNS:-10}

if [[ ! -f $corpus/zolt.ini ]]; then
  "$build/bench/grep/bench_grep_corpus" "$corpus" "${ZOLT_GREP_MB:-50}"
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
  json=$(mktemp)
  hyperfine --style none --ignore-failure --warmup 2 --runs "$runs" --output=pipe \
    --export-json "$json" "${arguments[@]}" >/dev/null 2>&1
  for tool in "${tools[@]}"; do
    hits=$({ bash -c "${commands[$tool]}" || true; } | wc -l)  # no hit: exit status 1
    python3 - "$json" "$name" "$tool" "$hits" <<'EOF'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
name, tool, hits = sys.argv[2], sys.argv[3], int(sys.argv[4])
cpu = lambda r: r["user"] + r["system"]
r = results[tool]
print(f"{name:<12} {tool:<11} {hits:>8} {r['mean']:>9.4f} {cpu(r):>9.4f} "
      f"{cpu(r) / cpu(results['grep']):>8.2f}x {r['mean'] / results['rg']['mean']:>8.2f}x")
EOF
  done
  rm -f "$json"
  unset commands
done
