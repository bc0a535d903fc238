#!/usr/bin/env bash
# make_large_seeds.sh DIR: writes seeds of the conversion fuzzer that are
# larger than the 64 KiB the line reader reads at a time, into DIR. They
# are made, not kept in the repository: a handful of big files that differ
# only in a few bytes are easier to read as the lines below.
#
# Each input is the option line, then the source (see convert_fuzzer.cpp).
# They reach what small inputs cannot: a line that straddles two reads, a
# CR LF split by the end of a read, and an encoding verdict that only a
# byte far behind the first 64 KiB settles. Most of their bulk is comment
# lines, which cost the conversion and the fuzzer's checks little, so the
# fuzzer still runs many of them a second.
set -euo pipefail
dir=${1:?usage: make_large_seeds.sh DIR}
mkdir -p "$dir"

read_size=65536
source_file=$(mktemp)
trap 'rm -f "$source_file"' EXIT

# Text of the padding, not one byte repeated: the fuzzer's checks look for
# each text of the database in the source, which takes quadratic time in a
# run of one byte. 1,128 bytes, more than any padding line takes.
filler=$(for ((i = 0; i < 24; i++)); do printf 'the quick brown fox jumps over the lazy dog %02d ' "$i"; done)

# pad_to OFFSET: comment lines up to source offset OFFSET, which must lie at
# least 2 bytes ahead.
pad_to() {
  local left=$(($1 - $(stat -c %s "$source_file")))
  ((left >= 2)) || { echo "make_large_seeds.sh: no room to pad to $1" >&2; exit 1; }
  while ((left > 1000)); do
    printf ';%s\n' "${filler:0:498}" >>"$source_file"
    left=$((left - 500))
  done
  printf ';%s\n' "${filler:0:left-2}" >>"$source_file"
  (($(stat -c %s "$source_file") == $1)) || { echo "make_large_seeds.sh: padded past $1" >&2; exit 1; }
}

# src FORMAT [ARG...]: appends printf's output to the source.
src() {
  # shellcheck disable=SC2059  # the format is the point
  printf "$@" >>"$source_file"
}

# seed NAME OPTIONS: DIR/large-NAME is the option line and the source made
# since the last seed.
seed() {
  { printf '%s\n' "$2"; cat "$source_file"; } >"$dir/large-$1"
  : >"$source_file"
}

# A word line that starts 6 bytes before the end of the first read.
src '#words\nemu\ta large bird\n'
pad_to $((read_size - 6))
src 'across\tthe end of a read\nyak\ta beast\n'
seed word-across-reads -s

# A CR LF whose CR is the last byte of the first read and whose LF is the
# first of the next.
src '#words\r\nemu\tbird\r\n'
pad_to $((read_size - 10))
src 'split\tcut\r\nowl\tbird\r\n'
seed crlf-across-reads -wu

# A UTF-8 source whose first byte above ASCII comes after the first read.
src '#words\nemu\tbird\n'
pad_to 70000
src 'caf\xC3\xA9\tlate\n'
seed utf8-late ''

# Valid UTF-8 until a Windows-1252 byte far behind: the source is 8-bit.
src '#title "Caf\xC3\xA9"\n#words\n\xC3\xA9t\xC3\xA9\tsummer\n'
pad_to 70000
src 'caf\xE9\tlate\n'
seed eight-bit-late ''

# The same stray byte in a comment line, which is never converted.
src '#words\n\xC3\xA9t\xC3\xA9\tsummer\n'
pad_to 70000
src ';caf\xE9\nemu\tbird\n'
seed eight-bit-comment-late ''

# A UTF-8 source behind a byte order mark, with a two-byte character that
# the end of the first read splits.
src '\xEF\xBB\xBF#Info "gro\xC3\x9F"\n#words\n\xC3\xBCber\tover\n'
pad_to $((read_size - 2))
src 'x\xC3\xA9\t\xC3\xBC\n'
seed utf8-bom-split-character -wl

# A comment line of 100,000 bytes, which is read whole, and the
# end-of-file byte behind the words.
src ';'
for ((i = 0; i < 200; i++)); do src '%s' "${filler:0:500}"; done
src '\n#words\nemu\tbird\n\x1A#after\n'
seed long-comment ''

# A NUL far behind the first read, which fails the line it is in.
src '#words\nemu\tbird\n'
pad_to 70000
src 'nul\0\tz\n'
seed nul-late ''

# The largest grid, 255 x 255, with words to find in several directions.
src '#puzzle "Big"\n'
alphabet=ABCDEFGHIJKLMNOPQRSTUVWXYZ
for ((row = 0; row < 255; row++)); do
  line=
  for ((column = 0; column < 255; column++)); do
    line+=${alphabet:$(((row * 7 + column * 3) % 26)):1}
  done
  src '%s\n' "$line"
done
src '#puzzle_words\nADGJ\nJGDA\nAHOV\nZWTQ\n#puzzle_end\n'
pad_to 70000
src '#words\nemu\tbird\n'
seed grid-255 ''

# A bucket record beyond the 65,505 bytes most handhelds take: a warning.
src '#words\n'
for ((i = 0; i < 140; i++)); do src 'w%03d\t%03d %s\n' "$i" "$i" "${filler:0:476}"; done
seed big-bucket ''
