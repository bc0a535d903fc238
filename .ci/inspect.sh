#!/usr/bin/env bash
# CI stage of plexary-inspect: installs headless Chromium and runs the tests
# that load the answer-key page in it. Elsewhere those tests skip when no
# Chromium is found; here PLEXARY_REQUIRE_BROWSER makes that a failure.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
((jobs > 8)) && jobs=8  # the machine may be shared

packages=(chromium fonts-dejavu-core perl cmake g++ make libgtest-dev libgmock-dev)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "== installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  for attempt in 1 2 3 4 5; do
    # Another installer may hold the lock for a moment.
    if apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
      break
    fi
    ((attempt < 5)) || exit 1
    sleep 15
  done
fi

echo "== plexary-inspect: its tests, the answer-key page in headless Chromium"
cmake -B build && cmake --build build -j"$jobs"
PLEXARY_REQUIRE_BROWSER=1 ctest --test-dir build --output-on-failure --no-tests=error \
  --timeout 300 -j"$jobs" -R '^(InspectHtmlInBrowser|InspectCommand|InspectRoundTrip|InspectDamagedFile|DatabaseDecoder|PalmText|PalmDate)\.'
