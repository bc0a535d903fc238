#!/usr/bin/env bash
# CI stage of the pages plexary-inspect writes: installs headless Chromium
# and poppler's PDF tools and runs the tests labelled "browser", which load
# and print the answer key, the worksheet and the clue sheet. PLEXARY_REQUIRE_BROWSER (and CI) make a missing browser
# a failure, never a skip.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

jobs=$(capped_jobs)

packages=(chromium fonts-dejavu-core poppler-utils perl cmake g++ make libgtest-dev)
install_missing "${packages[@]}"

echo "== plexary-inspect: the pages in headless Chromium"
cmake -B build-browser -DPLEXARY_BUILD_TESTS=ON >/dev/null
cmake --build build-browser -j"$jobs"
PLEXARY_REQUIRE_BROWSER=1 ctest --test-dir build-browser --output-on-failure --no-tests=error \
  --timeout 300 -j"$jobs" -L '^browser$'
