#!/usr/bin/env bash
# CI: every file of src/ includes only its own folder and the folders below
# it, so the include graph has no cycle and each subsystem builds on its own.
#   app      -> everything below
#   generate -> puzzle words pdb source platform
#   inspect  -> puzzle (the grid and its word search, for --source)
#               source (the Palm Latin table, and the converter's reader of
#               source lines for --names) platform
#   puzzle   -> pdb source platform
#   words    -> pdb source platform
#   pdb      -> source platform
#   source   -> platform
#   platform -> (nothing of ours)
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A allowed=(
  [app]="app generate inspect puzzle words pdb source platform"
  [generate]="generate puzzle words pdb source platform"
  [inspect]="inspect puzzle source platform"
  [puzzle]="puzzle pdb source platform"
  [words]="words pdb source platform"
  [pdb]="pdb source platform"
  [source]="source platform"
  [platform]="platform"
)
# inspect reads the Palm Latin table and the reader of source lines of
# source/, and the grid with its word search of puzzle/, no more: never
# the writer.
inspect_source_files="source/palm_latin.h source/source_lines.h source/text_rules.h source/encoding_detector.h source/format.h"
inspect_puzzle_files="puzzle/puzzle.h"

status=0
while IFS= read -r file; do
  folder=${file%%/*}
  [[ -n ${allowed[$folder]+x} ]] || { echo "$file: folder $folder has no layer in .ci/layers.sh" >&2; status=1; continue; }
  while IFS= read -r included; do
    target=${included%%/*}
    [[ -d $target ]] || continue  # a system or third-party header
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "$file includes $included: $folder may not include $target" >&2
      status=1
    elif [[ $folder == inspect && $target == source && " $inspect_source_files " != *" $included "* ]]; then
      echo "$file includes $included: inspect takes only $inspect_source_files from source" >&2
      status=1
    elif [[ $folder == inspect && $target == puzzle && " $inspect_puzzle_files " != *" $included "* ]]; then
      echo "$file includes $included: inspect takes only $inspect_puzzle_files from puzzle" >&2
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

if ((status == 0)); then echo "== layers: every include goes to its own folder or one below"; fi
exit $status
