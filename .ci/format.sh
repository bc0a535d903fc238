#!/usr/bin/env bash
# CI: the C++ sources are formatted as .clang-format says (Google style, 100
# columns); `clang-format -i` on a file puts it right.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh
install_missing clang-format

mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${files[@]}"
echo "== format: ${#files[@]} files as .clang-format says"
