#!/usr/bin/env bash
# CI stage of the fuzzers: builds the libFuzzer targets of fuzz/ with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for a
# bounded time on a copy of its seed corpus, so the repository stays as it
# is. Any crash, leak, timeout, memory blow-up or broken invariant fails the
# stage; the input that caused it is shown. PLEXARY_FUZZ_SECONDS sets the
# time per fuzzer (default 60).
#
# The conversion fuzzer also gets seeds above the 64 KiB the line reader
# reads at a time (fuzz/make_large_seeds.sh), and runs without libFuzzer's
# length control, which would otherwise keep every input to a few KiB for
# minutes and never mutate those seeds whole: lines across two reads and an
# encoding verdict late in a file are only reached by inputs that large.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

seconds=${PLEXARY_FUZZ_SECONDS:-60}
jobs=$(capped_jobs)

packages=(clang libclang-rt-14-dev cmake make)
install_missing "${packages[@]}"

echo "== fuzzers: build"
CC=clang CXX=clang++ cmake -B build-fuzz -DPLEXARY_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target plexary_convert_fuzzer plexary_decoder_fuzzer

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The conversion fuzzer makes its working directory below TMPDIR; a RAM
# disk makes its file traffic cheap.
if [[ -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=$(mktemp -d /dev/shm/plexary-fuzz-stage-XXXXXX)
  trap 'rm -rf "$work" "$TMPDIR"' EXIT
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# run_fuzzer NAME [OPTION...]: runs build-fuzz/fuzz/plexary_NAME_fuzzer on
# a copy of fuzz/corpus/NAME with fuzz/NAME.dict, and libFuzzer's OPTIONs.
run_fuzzer() {
  local name=$1
  shift
  local corpus="$work/$name-corpus" artifacts="$work/$name-artifacts/" log="$work/$name.log"
  mkdir -p "$corpus" "$artifacts"
  cp fuzz/corpus/"$name"/* "$corpus"/
  if [[ $name == convert ]]; then bash fuzz/make_large_seeds.sh "$corpus"; fi
  echo "== fuzzer $name: ${seconds} s on $(ls "$corpus" | wc -l) seeds"
  local status=0
  "$PWD/build-fuzz/fuzz/plexary_${name}_fuzzer" "$corpus" -dict="fuzz/$name.dict" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$@" >"$log" 2>&1 || status=$?
  # cov: is the number of code edges reached, the figure to compare runs by.
  grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$log" || true
  if ((status != 0)); then
    echo "fuzzer $name failed with status $status:" >&2
    tail -60 "$log" >&2
    for input in "$artifacts"*; do
      [[ -e $input ]] || continue
      echo "-- $(basename "$input") (base64):" >&2
      base64 "$input" >&2
    done
    return 1
  fi
}

failed=0
# Room for the largest seed (about 100 KB) and more.
run_fuzzer convert -len_control=0 -max_len=131072 || failed=1
run_fuzzer decoder -max_len=8192 || failed=1
exit "$failed"
