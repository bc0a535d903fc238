#!/usr/bin/env bash
# CI stage of plexary-inspect: installs headless Chromium and poppler's PDF
# tools and runs the tool's tests, among them those that load and print the
# answer key, the worksheet and the clue sheet. Elsewhere those tests skip
# when no Chromium is found; here, as under CI, PLEXARY_REQUIRE_BROWSER
# makes that a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

jobs=$(nproc)
((jobs > 8)) && jobs=8  # the machine may be shared

packages=(chromium fonts-dejavu-core poppler-utils perl cmake g++ make libgtest-dev)
install_missing "${packages[@]}"

echo "== plexary-inspect: its tests, the printable pages in headless Chromium"
cmake -B build -DPLEXARY_BUILD_TESTS=ON && cmake --build build -j"$jobs"
PLEXARY_REQUIRE_BROWSER=1 ctest --test-dir build --output-on-failure --no-tests=error \
  --timeout 300 -j"$jobs" -R '^(InspectHtmlInBrowser|InspectPrint|InspectBrowserRule|InspectSheetOptions|InspectPlaces|InspectCommand|InspectWorksheet|InspectRoundTrip|InspectSource|InspectSourceRoundTrip|InspectSourceCommand|InspectDamagedFile|DatabaseDecoder|PalmText|PalmDate|PuzzleNames|Paper|WordOrder|PrintLayout)\.'
