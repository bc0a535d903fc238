#!/usr/bin/env bash
# CI stage of the browser build: installs Debian's emscripten, Node.js,
# Chromium and Firefox ESR where they are missing, builds the module and
# the page with the unit tests in build-web/, and runs
#   1. the unit tests (all but the POSIX-only ones) under Node, and those
#      of the JavaScript module (tests/web/module.js);
#   2. the equivalence table: every case through the native programs, the
#      Node scripts over the module and the module as the page runs it,
#      status, printed bytes and files compared;
#   3. the page's behaviours in headless Chromium and Firefox ESR (with CI
#      set, a missing browser fails them);
#   4. what cmake --install puts where;
#   5. bench/web, whose figures are printed, not held against targets here.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh
root=$PWD
stage_start=$SECONDS

jobs=$(capped_jobs)

step() {
  echo "== web: $* (at $((SECONDS - stage_start)) s)"
}

# Node.js comes with emscripten; a machine may have it from elsewhere
# (NodeSource's, with npm in it), which Debian's npm package would fight.
packages=(emscripten chromium firefox-esr fonts-dejavu-core cmake g++ make libgtest-dev perl)
command -v node >/dev/null || packages+=(nodejs)
install_missing "${packages[@]}"
command -v npm >/dev/null || install_missing npm
node --version

work=$(mktemp -d "${TMPDIR:-/tmp}/plexary-web-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Quiet unless it fails: then its whole log.
quietly() {
  local log=$work/step.log
  "$@" >"$log" 2>&1 || { cat "$log"; echo "FAILED: $*"; exit 1; }
}

step "the page's packages (npm ci: CodeMirror and esbuild; puppeteer-core)"
quietly npm ci --prefix web/page --no-audit --no-fund
quietly npm ci --prefix tests/web --no-audit --no-fund

step "the native programs to compare with, and the bench's helpers"
quietly cmake -B build -DPLEXARY_BUILD_TESTS=ON
quietly cmake --build build -j"$jobs" --target plexary plexary-inspect plexary-generate
quietly cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPLEXARY_BUILD_BENCH=ON
quietly cmake --build build-bench -j"$jobs" --target plexary_generate_source plexary_convert_in_process

step "GoogleTest for WebAssembly, from /usr/src/googletest"
gtest_prefix=$root/build-web-gtest/install
if [[ ! -f $gtest_prefix/lib/cmake/GTest/GTestConfig.cmake ]]; then
  quietly emcmake cmake -S /usr/src/googletest -B build-web-gtest -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_GMOCK=OFF -DCMAKE_CXX_FLAGS=-fwasm-exceptions -DCMAKE_INSTALL_PREFIX="$gtest_prefix"
  quietly cmake --build build-web-gtest -j"$jobs"
  quietly cmake --install build-web-gtest
fi

step "the module, the page and the unit tests in build-web/"
quietly emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DPLEXARY_BUILD_TESTS=ON \
  -DGTest_DIR="$gtest_prefix/lib/cmake/GTest"
quietly cmake --build build-web -j"$jobs"

step "1. the unit tests under Node"
# Two tests ask of the file system what emscripten's layer over Node's
# cannot give: a file name that is no UTF-8 (its names are text) and a
# hard link (it refuses them). Both run natively in every other stage.
emscripten_limits=FileName.NamesOutsideAscii:SourceFile.IdentityBelongsToTheFileNotThePath
# The loader's fetch() takes no file path under Node: without it, the
# wasm is read from the file.
(cd "$work" && node --no-experimental-fetch "$root/build-web/tests/plexary_tests.js" \
  --gtest_filter="-$emscripten_limits" --gtest_brief=1)
node tests/web/module.js build-web/web

step "2. the equivalence table"
sources=$work/sources
mkdir -p "$sources"
for kind in words big-puzzle many-puzzles; do
  build-bench/bench/plexary_generate_source "$kind" 2 "$sources/$kind-half.txt"
done
node tests/web/equivalence.js --native build --web build-web/web --sources "$sources" --jobs "$jobs"

step "3. the page's behaviours in headless Chromium and Firefox ESR"
CI=${CI:-true} node tests/web/page-behaviours.js --page build-web/web/page --native build

step "4. cmake --install puts the page in share/plexary/web/ and nothing else"
quietly cmake --install build-web --prefix "$work/installed"
installed=$(cd "$work/installed" && find . -type f | sort)
expected=$(printf './share/plexary/web/%s\n' boot.js index.html page.css page.js plexary-web.wasm \
  plexary-worker.js plexary.html | sort)
if [[ $installed != "$expected" ]]; then
  echo "cmake --install of a web build put:"
  echo "$installed"
  echo "FAILED: expected only the page in share/plexary/web/"
  exit 1
fi

step "5. bench/web (figures only)"
bench/web --rounds 7 --loads 11

step "done in $((SECONDS - stage_start)) s"
