#!/usr/bin/env bash
# CI stage: clang-tidy over the programs' code (src/), with the checks of
# .clang-tidy; any warning fails the stage. Compiled as clang compiles it,
# from the compile commands of a build directory of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh
install_missing clang clang-tidy cmake make
jobs=$(capped_jobs)

echo "== tidy: clang-tidy over src/"
work=$(mktemp "${TMPDIR:-/tmp}/plexary-tidy-XXXXXX")
trap 'rm -f "$work"' EXIT
cmake -S . -B build-tidy -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DPLEXARY_BUILD_TESTS=OFF >"$work" 2>&1 || { cat "$work"; exit 1; }
log=build-tidy/tidy.log
if ! run-clang-tidy -p build-tidy -j "$jobs" -quiet "$PWD/src/.*\.cpp\$" >"$log" 2>&1; then
  grep -E "(warning|error): " "$log" | sort -u
  echo "tidy: clang-tidy found the warnings above (the whole log: $log)"
  exit 1
fi
echo "== tidy: no warning in $(grep -c '"file"' build-tidy/compile_commands.json) files"
