#!/usr/bin/env bash
# CI stage of plexary-inspect: installs headless Chromium and runs the tests
# that load the answer-key page and the worksheet in it. Elsewhere those
# tests skip when no Chromium is found; here PLEXARY_REQUIRE_BROWSER makes
# that a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

jobs=$(nproc)
((jobs > 8)) && jobs=8  # the machine may be shared

packages=(chromium fonts-dejavu-core perl cmake g++ make libgtest-dev)
install_missing "${packages[@]}"

echo "== plexary-inspect: its tests, the answer-key page in headless Chromium"
cmake -B build -DPLEXARY_BUILD_TESTS=ON && cmake --build build -j"$jobs"
PLEXARY_REQUIRE_BROWSER=1 ctest --test-dir build --output-on-failure --no-tests=error \
  --timeout 300 -j"$jobs" -R '^(InspectHtmlInBrowser|InspectCommand|InspectWorksheet|InspectRoundTrip|InspectSource|InspectSourceRoundTrip|InspectSourceCommand|InspectDamagedFile|DatabaseDecoder|PalmText|PalmDate|PuzzleNames)\.'
