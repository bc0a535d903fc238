#!/usr/bin/env bash
# CI: the converter under valgrind, leak-free, on every example and on runs
# that fail on the way (a bad line in a puzzle, a missing source, a write
# beyond a file-size limit), so that the error paths free what they took.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

install_missing valgrind

cmake -B build-reliability >/dev/null
cmake --build build-reliability -j"$(capped_jobs)" --target plexary
program="$PWD/build-reliability/plexary"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/*.txt "$work"/
cd "$work"

valgrind_options=(-q --leak-check=full --show-leak-kinds=definite,indirect,possible
                  --errors-for-leak-kinds=definite,indirect,possible)
started=$SECONDS

# Each example must convert (status 0) with no valgrind error (status 1).
for source in *.txt; do
  echo "== valgrind: $source"
  timeout 300 valgrind --error-exitcode=1 "${valgrind_options[@]}" "$program" "$source"
done

# The converter itself fails these with status 1, so valgrind reports its
# errors with another status. The first argument is a file-size limit for
# the run; its output goes through a pipe, which no such limit touches.
check_failing_run() {
  local name=$1 limit=$2
  shift 2
  echo "== valgrind, failing run: $name"
  local status=0
  timeout 300 bash -c 'ulimit -f "$0" && exec "$@"' "$limit" \
    valgrind --error-exitcode=99 "${valgrind_options[@]}" "$program" "$@" 2>&1 | cat || status=$?
  if ((status != 1)); then
    echo "expected the converter's status 1, got $status" >&2
    exit 1
  fi
}

printf '#puzzle "p"\nCAT\nDOG\n#puzzle_words\nCAT\n#puzzle_end\n#puzzle "q"\nAB\n#puzzle_words\nZZ\n#puzzle_end\n' \
  >bad-word.txt
check_failing_run "a word not in its grid" unlimited bad-word.txt
check_failing_run "a missing source" unlimited no-such-source.txt
# ulimit -f counts 1024-byte blocks; valgrind itself needs a few hundred
# bytes of temporary files, the database here some 2 KB.
{
  echo '#words'
  for i in 1 2 3 4 5; do printf 'word%s\t%0400d\n' "$i" 0; done
} >limited.txt
check_failing_run "a write beyond a file-size limit" 1 limited.txt
if compgen -G '.plexary-*' >/dev/null || [[ -e limited.pdb ]]; then
  echo "a failed run left an output file behind" >&2
  exit 1
fi

echo "== valgrind stage took $((SECONDS - started)) s"

# Signals at random moments of a run that writes a database of about 30 MB:
# each run ends either complete (status 0) or by the signal (128 + its
# number), and none leaves its temporary file behind.
echo "== signals during the write of a large database"
awk 'BEGIN { print "#words"; for (i = 0; i < 60000; i++) printf "w%05d\t%0480d\n", i, i }' >big.txt
start_ns=$(date +%s%N)
"$program" big.txt -s
run_us=$((($(date +%s%N) - start_ns) / 1000))
ended=0
for attempt in $(seq 60); do
  signal=$(((attempt % 3 == 0) ? 15 : (attempt % 3 == 1) ? 2 : 1))
  "$program" big.txt -s &
  pid=$!
  sleep "$(awk -v us="$run_us" -v r="$RANDOM" 'BEGIN { printf "%.6f", us * (r / 32767) / 1e6 }')"
  kill -s "$signal" "$pid" 2>/dev/null || true
  status=0
  wait "$pid" || status=$?
  if ((status != 0 && status != 128 + signal)); then
    echo "signal $signal: exit status $status" >&2
    exit 1
  fi
  ((status == 0)) || ended=$((ended + 1))
  if compgen -G '.plexary-*' >/dev/null; then
    echo "signal $signal left a temporary file: $(ls -a)" >&2
    exit 1
  fi
done
echo "== 60 signals, $ended of them during the run (a run takes ${run_us} us): nothing left behind"
