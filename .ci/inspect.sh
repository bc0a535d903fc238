#!/usr/bin/env bash
# CI stage of the pages plexary-inspect writes: installs headless Chromium
# and runs the tests labelled "browser", which load the answer key and the
# worksheet in it. PLEXARY_REQUIRE_BROWSER (and CI) make a missing browser
# a failure, never a skip.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

jobs=$(capped_jobs)

packages=(chromium fonts-dejavu-core perl cmake g++ make libgtest-dev)
install_missing "${packages[@]}"

echo "== plexary-inspect: the pages in headless Chromium"
cmake -B build-browser -DPLEXARY_BUILD_TESTS=ON >/dev/null
cmake --build build-browser -j"$jobs"
PLEXARY_REQUIRE_BROWSER=1 ctest --test-dir build-browser --output-on-failure --no-tests=error \
  --timeout 300 -j"$jobs" -L '^browser$'
