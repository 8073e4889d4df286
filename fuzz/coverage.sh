#!/usr/bin/env bash
# Line and branch coverage of the code under fuzzing reached by the inputs: the seeds, the
# regression inputs and what fuzz/run.sh gathered in build/fuzz/corpus. Replays them through
# fuzz_replay built with clang's source-based coverage and reports per file.
# Usage: fuzz/coverage.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ensure-packages.sh
ensure_packages "${ZOLT_BUILD_PACKAGES[@]}" "${ZOLT_FUZZ_PACKAGES[@]}"

build=build/fuzz-coverage
flags="-fprofile-instr-generate -fcoverage-mapping"
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$build" --target fuzz_replay >/dev/null

rm -f "$build"/*.profraw
for name in ini plain scheme pattern scanner lsp; do
  inputs=("fuzz/corpus/$name")
  for folder in "fuzz/regressions/$name" "build/fuzz/corpus/$name"; do
    [ -d "$folder" ] && inputs+=("$folder")
  done
  LLVM_PROFILE_FILE="$build/$name.profraw" "$build/fuzz/fuzz_replay" "$name" "${inputs[@]}" \
    2>/dev/null | sed "s/^/$name: /"
done
llvm-profdata-14 merge -o "$build/replay.profdata" "$build"/*.profraw
llvm-cov-14 report "$build/fuzz/fuzz_replay" -instr-profile="$build/replay.profdata" \
  src/platform/IniFile.cpp src/platform/FileIO.cpp src/platform/ComponentStream.cpp \
  src/scripts/ScriptCatalogue.cpp src/scripts/ScriptCodec.cpp src/highlighter/SynIrc.cpp \
  src/highlighter/SynIrcScheme.cpp src/highlighter/SynWordList.cpp src/grep/PatternMatch.cpp \
  src/app/cli/lsp/LspTransport.cpp src/app/cli/lsp/LspDocument.cpp src/app/cli/lsp/LspServer.cpp
