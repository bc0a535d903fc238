#!/usr/bin/env bash
# CI: a smoke run of the benchmark's sources (the timing itself, bench/run,
# is too slow and too noisy for CI). Each source is generated twice and must
# come out the same, and must convert; a conversion that takes more than a
# few seconds means a search that has become quadratic again. The answer
# key of each database must come as quickly: a page quadratic in its
# words' length took ten seconds for one of them.
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/install.sh
cmake -B build-perf -DPLEXARY_BUILD_BENCH=ON >/dev/null
cmake --build build-perf -j"$(capped_jobs)" --target plexary plexary-inspect plexary_generate_source
top=$PWD

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

for kind in words words-utf8 words-8bit words-utf8-first words-utf8-last words-bom long-lines \
  big-puzzle many-puzzles one-b-repeated one-b-around two-letters hostile-puzzles most-puzzles \
  large-grids; do
  for divisor in 1 2; do
    name="$kind-$divisor"
    "$top/build-perf/bench/plexary_generate_source" "$kind" "$divisor" "$name.txt"
    "$top/build-perf/bench/plexary_generate_source" "$kind" "$divisor" "$name.again"
    cmp "$name.txt" "$name.again"
    started=$SECONDS
    timeout 60 "$top/build-perf/plexary" "$name.txt" -s
    echo "== $name: $(stat -c %s "$name.txt") bytes -> $(stat -c %s "$name.pdb") bytes in $((SECONDS - started)) s"
    ((SECONDS - started <= 10)) || { echo "$name took too long" >&2; exit 1; }
    started=$SECONDS
    timeout 60 "$top/build-perf/plexary-inspect" "$name.pdb" --html "$name.html"
    echo "== $name: answer key of $(stat -c %s "$name.html") bytes in $((SECONDS - started)) s"
    ((SECONDS - started <= 10)) || { echo "$name: the answer key took too long" >&2; exit 1; }
    rm "$name.html"
  done
done

# The same text in UTF-8 and in 8-bit gives the same database, and a word
# list through a pipe the file's, but for the name each path gives (the
# first 32 bytes).
cmp <(tail -c +33 words-utf8-1.pdb) <(tail -c +33 words-8bit-1.pdb)
cat words-1.txt | timeout 60 "$top/build-perf/plexary" /dev/stdin -s
cmp <(tail -c +33 words-1.pdb) <(tail -c +33 stdin.pdb)
echo "== UTF-8 and 8-bit, pipe and file: the same databases"

# 400 puzzles that each defeat the scans and the index anew (26 MB) take
# well under its target of a second (bench/run times it: about 0.1 s);
# a conversion taking more has lost the search from the rare letter.
for options in -s ""; do
  started=$(date +%s%N)
  # shellcheck disable=SC2086
  timeout 60 "$top/build-perf/plexary" hostile-puzzles-1.txt $options 2>hostile.log
  took=$((($(date +%s%N) - started) / 1000000))
  echo "== hostile-puzzles ${options:-counted}: $took ms (target 1000 ms)"
  ((took <= 1000)) || { echo "hostile-puzzles took more than a second" >&2; exit 1; }
done
