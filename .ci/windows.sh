#!/usr/bin/env bash
# CI stage for the Windows program: cross-builds plexary.exe and the unit
# tests with MinGW-w64 and runs them under wine on this machine:
#   1. the unit tests, as a Windows console program;
#   2. plexary.exe in silent mode on the examples and on generated sources,
#      each output file compared byte for byte with the Linux build's, and
#      each exit status;
#   3. plexary.exe with its message boxes, under Xvfb: each box found by its
#      caption, read with our message_box_text helper and dismissed with the
#      keyboard, as a user would.
# Every wine call runs under `timeout`, so a box nobody dismisses fails the
# stage instead of hanging it.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh
root=$PWD
jobs=$(capped_jobs)
stage_start=$SECONDS

step() {
  echo "== windows: $* (at ${SECONDS}s)"
}

# A failed check is counted and the stage goes on, so one run shows all.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The posix-thread compiler: its win32-thread sibling lacks std::mutex,
# which GoogleTest needs on Windows. Only 64-bit wine: a 32-bit exe would
# fail to start there and still exit 0.
packages=(g++-mingw-w64-x86-64-posix wine64 wine xvfb xdotool)
install_missing "${packages[@]}"

toolchain=$root/cmake/mingw-w64-x86_64.cmake
gtest_prefix=$root/build-win-gtest/install

step "building the Linux program to compare with"
cmake -B build-windows-host >/dev/null
cmake --build build-windows-host -j"$jobs" --target plexary >/dev/null
linux_exe=$root/build-windows-host/plexary

step "cross-building GoogleTest from /usr/src/googletest"
if [[ ! -f $gtest_prefix/lib/cmake/GTest/GTestConfig.cmake ]]; then
  cmake -S /usr/src/googletest -B build-win-gtest -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest_prefix" >/dev/null
  cmake --build build-win-gtest -j"$jobs" >/dev/null
  cmake --install build-win-gtest >/dev/null
fi

step "cross-building plexary.exe, the unit tests and the box reader"
cmake -B build-win -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPLEXARY_BUILD_TESTS=ON \
  -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" >/dev/null
cmake --build build-win -j"$jobs" >/dev/null
win_exe=$root/build-win/plexary.exe
box_reader=$root/build-win/message_box_text.exe

# What a Windows user gets: a 64-bit program of the GUI subsystem that
# needs only DLLs every Windows has.
headers=$(x86_64-w64-mingw32-objdump -p "$win_exe")
grep -q 'PE32+' <<<"$headers" || { echo "plexary.exe is not 64-bit"; exit 1; }
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || { echo "plexary.exe is no GUI program"; exit 1; }
dlls=$(grep 'DLL Name' <<<"$headers" | awk '{print toupper($3)}' | sort | tr '\n' ' ')
[[ $dlls == "KERNEL32.DLL MSVCRT.DLL USER32.DLL " ]] || { echo "plexary.exe needs: $dlls"; exit 1; }

# One wine prefix, one X server and one wine server for the whole stage:
# a fresh prefix costs seconds, and a lasting wine server spares every wine
# call its start-up.
work=$(mktemp -d "${TMPDIR:-/tmp}/plexary-windows-XXXXXX")
xvfb_pid=
cleanup() {
  if [[ -d $work/prefix ]]; then WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine spells Windows file names and arguments in the locale's character
# set on this side; in the C locale a name such as café.txt has no spelling.
export LC_ALL=C.UTF-8

step "starting Xvfb and a wine prefix"
# With no display at all a message box returns at once, so everything runs
# on a display of its own; a silent run that wrongly showed a box would then
# hang and be caught by its timeout.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
timeout 120 wineboot --init >/dev/null 2>&1
# Without a window manager, a box of a managed window takes 2 s to appear.
timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
timeout 60 wineserver -w
wineserver -p

step "1. unit tests under wine"
timeout 300 wine "$root/build-win/tests/plexary_tests.exe" >"$work/unit.log" 2>&1 || fail "unit tests (exit $?)"
tr -d '\r' <"$work/unit.log" | grep -v '^\[ *\(RUN\|OK\) *\]' || true

# ---------------------------------------------------------------------------
step "2. silent runs: Linux and Windows outputs compared"
cases=$work/cases
mkdir -p "$cases"
# new_case NAME ARG...: a case whose sources are written into $dir next.
new_case() {
  dir=$cases/$1
  mkdir -p "$dir"
  shift
  printf '%s\n' "$@" >"$dir.args"
}

for example in examples/*.txt; do
  base=$(basename "$example" .txt)
  new_case "$base" "$base.txt" -s
  cp "$example" "$dir/"
  new_case "$base-upper-stripped" "$base.txt" -s -wu -rSM.
  cp "$example" "$dir/"
  new_case "$base-crlf" "$base.txt" -s -wl
  sed 's/$/\r/' "$example" >"$dir/$base.txt"
  new_case "$base-bom-eof" "$base.txt" -s
  { printf '\xEF\xBB\xBF'; cat "$example"; printf '\x1A#bogus\n'; } >"$dir/$base.txt"
  new_case "$base-in-folder" "sub/$base.txt" -s
  mkdir -p "$dir/sub" && cp "$example" "$dir/sub/"
done

new_case no-final-line-feed words.txt -s
printf '#words\nemu\ta bird\nyak\ta beast' >"$dir/words.txt"
new_case lone-cr-tabs-high-bytes words.txt -s
printf '#title "Mixed"\n#words\t\n  caf\xE9 \tcr\rinside\t\t\n\xFF\xFE\t\x80\t\n' >"$dir/words.txt"
new_case long-lines words.txt -s
{ printf '#words\n'; printf 'w%0600d\ttext\n' 7; printf 'short\t%0700d\n' 3; } >"$dir/words.txt"
new_case large-bucket words.txt -s
{ printf '#words\n'; for i in $(seq 1000 1999); do printf 'w%s\t%070d\n' "$i" "$i"; done; } >"$dir/words.txt"
new_case title-with-separators words.txt -s
printf '#title "../up/and\\back"\n#words\nemu\n' >"$dir/words.txt"
new_case space-in-path "my words.txt" -s
printf '#words\nemu\n' >"$dir/my words.txt"
# Names outside ASCII: the same file names (in UTF-8 on this side) as the
# Linux program writes, whatever the Windows ANSI code page.
new_case title-utf8 t.txt -s
printf '#title "Caf\xC3\xA9"\n#words\nemu\n' >"$dir/t.txt"
cafe_txt=$(printf 'caf\xC3\xA9.txt')
new_case source-name-utf8 "$cafe_txt" -s
printf '#words\nemu\n' >"$dir/$cafe_txt"
alpha_beta_txt=$(printf '\xCE\xB1\xCE\xB2.txt')
new_case source-name-beyond-palm-latin "$alpha_beta_txt" -s
printf '#title "ab"\n#words\nemu\n' >"$dir/$alpha_beta_txt"
new_case repeated-word-silent grid.txt -s
printf '#puzzle "P"\nAB\nCD\n#puzzle_words\nAB\nAB\nDB\n#puzzle_end\n' >"$dir/grid.txt"
new_case unknown-directive bad.txt -s
printf '; fine\n\n#title "T"\n#tilte "T"\n' >"$dir/bad.txt"
new_case open-puzzle bad.txt -s
printf '#puzzle "P"\nAB\nCD\n#puzzle_words\nAB\n' >"$dir/bad.txt"
new_case nothing-to-write bad.txt -s
printf '; only a comment\r\n\r\n' >"$dir/bad.txt"
new_case empty-source bad.txt -s
: >"$dir/bad.txt"
new_case missing-source missing.txt -s
new_case bad-case-option words.txt -s -wx
printf '#words\nemu\n' >"$dir/words.txt"
new_case source-as-output words.pdb -s
printf '#words\nemu\n' >"$dir/words.pdb"
new_case existing-output-replaced words.txt -s
printf '#words\nemu\n' >"$dir/words.txt"
# An older database: a header without records.
{ printf 'words'; head -c 55 /dev/zero; printf 'PXLTTQRN'; head -c 12 /dev/zero; } >"$dir/words.pdb"
new_case title-8-bit t.txt -s
printf '#title "Caf\xE9"\n#words\nemu\n' >"$dir/t.txt"
new_case foreign-output-kept words.txt -s
printf '#words\nemu\n' >"$dir/words.txt"
printf 'symbols of a debugger' >"$dir/words.pdb"
new_case foreign-output-forced words.txt -s -f
printf '#words\nemu\n' >"$dir/words.txt"
printf 'symbols of a debugger' >"$dir/words.pdb"

compared=0
for args_file in "$cases"/*.args; do
  name=$(basename "$args_file" .args)
  mapfile -t args <"$args_file"
  cp -r "$cases/$name" "$work/linux-$name"
  cp -r "$cases/$name" "$work/win-$name"
  linux_status=0
  (cd "$work/linux-$name" && "$linux_exe" "${args[@]}") >"$work/linux-$name.out" 2>&1 || linux_status=$?
  win_status=0
  (cd "$work/win-$name" && timeout 30 wine "$win_exe" "${args[@]}") >"$work/win-$name.out" 2>&1 || win_status=$?
  if [[ $linux_status != "$win_status" ]]; then
    fail "$name: exit status $win_status on Windows, $linux_status on Linux"
  fi
  if ! diff -r "$work/linux-$name" "$work/win-$name" >"$work/$name.diff"; then
    fail "$name: the files differ"
    cat "$work/$name.diff"
  fi
  [[ -s $work/linux-$name.out ]] && fail "$name: the silent Linux run printed $(cat "$work/linux-$name.out")"
  compared=$((compared + 1))
done
echo "compared $compared silent runs"

# Where the Windows program must differ: its file names ignore case, and a title
# from the source loses the characters a Windows file name cannot hold.
run_windows() {  # run_windows NAME ARG...: status in $win_status
  local name=$1
  shift
  win_status=0
  (cd "$cases/$name" && timeout 30 wine "$win_exe" "$@") >/dev/null 2>&1 || win_status=$?
}
new_case windows-case-blind w.pdb
printf '#title "W.PDB"\n#words\nemu\n' >"$dir/w.pdb"
run_windows windows-case-blind w.pdb -s
[[ $win_status == 1 ]] || fail "W.PDB replaced its source w.pdb (exit $win_status)"
[[ $(ls "$dir") == w.pdb ]] || fail "W.PDB: files $(ls "$dir")"
new_case windows-reserved-characters t.txt
printf '#title "a:b*c?d<e>f|g\x01"\n#words\nemu\n' >"$dir/t.txt"
run_windows windows-reserved-characters t.txt -s
(cd "$dir" && "$linux_exe" t.txt -s) || fail "reserved characters: the Linux run failed"
[[ $win_status == 0 ]] || fail "reserved characters: exit $win_status"
cmp "$dir/a_b_c_d_e_f_g_.pdb" "$dir/a:b*c?d<e>f|g_.pdb" ||
  fail "reserved characters: the Windows file differs from the Linux one"
# A title Windows keeps for a device names a file there, with "_" in
# front; Linux has no such names and keeps it.
new_case windows-device-title t.txt
printf '#title "NUL"\n#words\nemu\n' >"$dir/t.txt"
run_windows windows-device-title t.txt -s
(cd "$dir" && "$linux_exe" t.txt -s) || fail "device title: the Linux run failed"
[[ $win_status == 0 ]] || fail "device title: exit $win_status"
cmp "$dir/_NUL.pdb" "$dir/NUL.pdb" || fail "device title: files $(ls "$dir" | tr '\n' ' ')"

# ---------------------------------------------------------------------------
step "2b. plexary-generate: the same grids from the same seed"
# The generator draws its numbers itself, so a seed gives the same bytes on
# every platform; drafts in UTF-8, 8-bit and CR LF, with every option.
gen=$work/generate
mkdir -p "$gen"
cp examples/drafts/zoo.txt "$gen/zoo.txt"
sed 's/$/\r/' examples/drafts/zoo.txt >"$gen/zoo-crlf.txt"
printf '#puzzle "Caf\xC3\xA9" 9x9\n#puzzle_words\nCAF\xC3\x89\nTH\xC3\x89\n#puzzle_end\n' >"$gen/utf8.txt"
printf '#puzzle "Caf\xE9" 9x9\n#puzzle_words\nCAF\xC9\nTH\xC9\n#puzzle_end\n' >"$gen/latin.txt"
printf 'RAT\nEMU\n' >"$gen/bad.txt"
cmake --build build-windows-host -j"$jobs" --target plexary-generate >/dev/null
for draft in zoo zoo-crlf utf8 latin; do
  for options in "--seed 1" "--seed 18446744073709551615 --directions N,SW" \
                 "--seed 42 --fill XYZQ --size 12x12 --forbid bad.txt"; do
    rm -f "$gen/$draft.linux" "$gen/$draft.windows"
    # shellcheck disable=SC2086
    (cd "$gen" && "$root/build-windows-host/plexary-generate" "$draft.txt" $options -o "$draft.linux")
    # shellcheck disable=SC2086
    (cd "$gen" && timeout 60 wine "$root/build-win/plexary-generate.exe" "$draft.txt" $options \
      -o "$draft.windows" >/dev/null 2>&1) || fail "plexary-generate.exe $draft $options (exit $?)"
    cmp -s "$gen/$draft.linux" "$gen/$draft.windows" || fail "plexary-generate $draft $options: Windows differs"
  done
done

# ---------------------------------------------------------------------------
step "3. message boxes"
box_dir=$work/boxes
mkdir -p "$box_dir"
box_pid=

# start_run ARG...: starts plexary.exe in $box_dir, in the background.
start_run() {
  (cd "$box_dir" && exec timeout 60 wine "$win_exe" "$@" >/dev/null 2>&1) &
  box_pid=$!
}

# expect_box CAPTION TEXT: the next box shows TEXT under CAPTION, with one
# OK button, no icon and no owner window; it is then dismissed with Return.
expect_box() {
  local caption=$1 text=$2 window shown
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1) || true
  if [[ -z $window ]]; then
    fail "no box captioned \"$caption\" appeared"
    return
  fi
  shown=$(timeout 30 wine "$box_reader" "$caption" | tr -d '\r') || true
  local expected
  expected=$(printf 'caption: %s\ntext: %s\nbuttons: OK\nicon: none\nowner: none' "$caption" "$text")
  if [[ $shown != "$expected" ]]; then
    fail "box \"$caption\":"
    diff <(echo "$expected") <(echo "$shown") || true
  fi
  timeout 10 xdotool windowfocus --sync "$window" key Return || fail "could not dismiss \"$caption\""
}

# success_box SOURCE: what the success box of a run on SOURCE shows, as the
# Linux program words it, run on a copy of it beside no earlier output.
success_box() {
  local copy
  copy=$(mktemp -d "$work/success-XXXXXX")
  cp "$box_dir/$1" "$copy/"
  (cd "$copy" && "$linux_exe" "$1" 2>"$copy/warnings") | sed 's/^Plexary: //'
}

# expect_exit STATUS: the run ends, with STATUS.
expect_exit() {
  local status=0
  wait "$box_pid" || status=$?
  [[ $status == "$1" ]] || fail "exit status $status, expected $1"
}

cp examples/animals.txt "$box_dir/"
expected=$(success_box animals.txt)
start_run animals.txt
expect_box Plexary "$expected"
expect_exit 0
cmp "$box_dir/Animals.pdb" "$work/linux-animals/Animals.pdb" || fail "box run wrote another Animals.pdb"

# The usage and the version come in a box too: there is no console.
start_run --version
expect_box Plexary "$("$linux_exe" --version)"
expect_exit 0
start_run --help
expect_box Plexary "$("$linux_exe" --help)"
expect_exit 0

# A report of two lines: the line break of the message shows in the box.
printf '#title "T"\n\n#puzzle\n#puzzle_end\n' >"$box_dir/untitled.txt"
start_run untitled.txt
expect_box Error "$(printf 'Error in line 3: Error in puzzle title!\nFormat: #puzzle "puzzle_name"')"
expect_exit 1

# The box keeps its caption and line number, with what the console line
# adds to the message.
printf '#title "T"\n#puzle "P"\nAB\n#puzzle_words\nAB\n#puzzle_end\n' >"$box_dir/misspelt.txt"
start_run misspelt.txt
expect_box Error 'Error in line 2: Unknown directive. "#puzle" is none of #title, #Info, #puzzle, #words. Did you mean #puzzle?'
expect_exit 1
# Every error of the source, a box each, in the order of its lines.
printf '#title T\n#puzzle "P"\nAB\n#puzzle_words\nAX\n#puzzle_end\n' >"$box_dir/two-errors.txt"
start_run two-errors.txt
expect_box Error 'Error in line 1: Incorrect title!'$'\n'' Format: #title "title"'
expect_box Error 'Error in line 5: Word not found :AX. It is not in the grid in any of the eight directions.'
expect_exit 1
printf '#puzzle "P"\nABCD\nABCDE\n#puzzle_end\n' >"$box_dir/ragged.txt"
start_run ragged.txt
expect_box Error "Error in line 3: Puzzle row length differs from the first row! This row has 5 letters, the first has 4."
expect_exit 1

# The repeat is a warning: the run goes on to its success.
printf '#puzzle "P"\nAB\nCD\n#puzzle_words\nAB\nDB\nAB\n#puzzle_end\n' >"$box_dir/grid.txt"
expected=$(success_box grid.txt)
start_run grid.txt
expect_box "Repeating word ignored" AB
expect_box Plexary "$expected"
expect_exit 0

# Text outside ASCII shows as the characters it spells: a word of a UTF-8
# source, and one of an 8-bit source, read as Windows-1252.
printf '#puzzle "P"\n\xC3\x89A\nBC\n#puzzle_words\n\xC3\x89A\n\xC3\x89A\n#puzzle_end\n' \
  >"$box_dir/utf8-grid.txt"
printf '#puzzle "P"\n\xC9A\nBC\n#puzzle_words\n\xC9A\n\xC9A\n#puzzle_end\n' >"$box_dir/8-bit-grid.txt"
for grid in utf8-grid.txt 8-bit-grid.txt; do
  expected=$(success_box "$grid")
  start_run "$grid"
  expect_box "Repeating word ignored" "$(printf '\xC3\x89A')"
  expect_box Plexary "$expected"
  expect_exit 0
done

cp "$cases/large-bucket/words.txt" "$box_dir/big.txt"
expected=$(success_box big.txt)
start_run big.txt
expect_box Warning "Record 5 is 77005 bytes long; most handhelds take records of at most 65505 bytes."
expect_box Plexary "$expected"
expect_exit 0

# No command line at all: the default source, which is not there.
start_run
expect_box Error "Error in line 0: Couldn't find the source file! \"plexary.txt\" does not exist."
expect_exit 1

echo "== windows: done in $((SECONDS - stage_start))s"
if ((failures > 0)); then
  echo "windows: $failures failure(s)"
  exit 1
fi
