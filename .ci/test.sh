#!/usr/bin/env bash
# The README's test command: installs what the tests need that this machine
# lacks (on Debian, as root, with apt; elsewhere it says what to install and
# stops), builds the programs with their tests in build/ and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

jobs=$(capped_jobs)

# Debian's names for what the tests need: the compiler and CMake,
# GoogleTest, Perl's Palm::PDB (the independent reader of one end-to-end
# test), mandoc (which checks the manual pages), and headless Chromium with
# the fonts the pages name and poppler's PDF tools, which print the
# printable pages and read them back (under CI a missing browser fails
# those tests rather than skipping them).
packages=(cmake g++ make libgtest-dev perl libpalm-pdb-perl mandoc
  chromium fonts-dejavu-core poppler-utils)

# What a machine without Debian's package tools must have; GoogleTest is
# looked for by CMake, which names it when it is missing.
lacking_elsewhere() {
  command -v cmake >/dev/null || echo "CMake 3.20 or later"
  command -v c++ >/dev/null || echo "a C++20 compiler (g++ 12 or clang 14)"
  perl -MPalm::PDB -e 1 2>/dev/null || echo "Perl with its module Palm::PDB"
  command -v mandoc >/dev/null || echo "mandoc"
  command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
    echo "Chromium (the page tests skip without it, but fail when CI is set)"
  command -v pdftotext >/dev/null || echo "poppler's pdftotext and pdftoppm (poppler-utils)"
}

if command -v dpkg-query >/dev/null && command -v apt-get >/dev/null; then
  if ((EUID == 0)); then
    install_missing "${packages[@]}"
  else
    missing=()
    for package in "${packages[@]}"; do
      dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
    done
    if ((${#missing[@]})); then
      echo "The tests need packages this machine lacks; install them as root:" >&2
      echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
  fi
else
  lacking=$(lacking_elsewhere)
  if [[ -n $lacking ]]; then
    echo "The tests need what this machine lacks; install it, then run this again:" >&2
    sed 's/^/  /' <<<"$lacking" >&2
    echo "  (and GoogleTest, if CMake does not find it)" >&2
    exit 1
  fi
fi

cmake -B build -DPLEXARY_BUILD_TESTS=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
