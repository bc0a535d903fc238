#!/usr/bin/env bash
# CI stage of the Debian package: builds it with cpack -G DEB and Debian's
# build flags, checks it with lintian (any error fails the stage), checks
# its fields and its file list, then unpacks it into a throwaway root and
# runs what it installed: both programs' --version, man -l on every page,
# a conversion read back by plexary-inspect. Removing the root removes it.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh
root=$PWD

jobs=$(capped_jobs)

packages=(cmake g++ make dpkg-dev lintian man-db)
install_missing "${packages[@]}"

step() {
  echo "== package: $*"
}

step "build with Debian's build flags"
# The flags count only at the first configure of a build tree.
rm -rf build-package
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
CXXFLAGS="$CXXFLAGS $CPPFLAGS" cmake -B build-package -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-package -j"$jobs" >"$root/build-package/build.log" 2>&1 ||
  { cat "$root/build-package/build.log"; exit 1; }
(cd build-package && cpack -G DEB >/dev/null)

version=$(sed -n 's/^project(plexary VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
deb=$root/build-package/plexary_${version}_${arch}.deb
[[ -f $deb ]] || { echo "no $deb"; ls build-package; exit 1; }

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
field() {
  dpkg-deb --field "$deb" "$1"
}

step "fields"
dpkg-deb --field "$deb" Package Version Architecture Maintainer Depends Installed-Size
[[ $(field Package) == plexary ]] || fail "Package: $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version: $(field Version), not $version"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture: $(field Architecture)"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
# Linked with their own C++ runtime, the programs need the C library only.
[[ $(field Depends) =~ ^libc6\ \(\>=\ [0-9.]+\)$ ]] || fail "Depends: $(field Depends)"
apt-get install --simulate -qq "$deb" >/dev/null || fail "apt cannot satisfy its dependencies"

step "files: the install tree, with Debian's compressed pages, changelog and copyright"
expected=$(
  {
    grep -v '^#' tests/docs/install_tree.txt | sed 's|^share/man/\(.*\)|share/man/\1.gz|'
    printf '%s\n' share/doc/plexary/changelog.gz share/doc/plexary/copyright
  } | sed 's|^|./usr/|' | sort
)
packed=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
diff <(echo "$expected") <(echo "$packed") || fail "the package's files differ from the install tree"

step "lintian"
# It has nothing to say today, not even for information; a warning fails
# the stage as an error does, so that whoever meets one decides on it.
lintian_status=0
lintian --info --display-info --pedantic --fail-on error,warning "$deb" || lintian_status=$?
((lintian_status == 0)) || fail "lintian found errors or warnings"

step "unpack into a throwaway root and run what it installed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg -x "$deb" "$work/root"
bin=$work/root/usr/bin
for program in $(sed -n 's|^bin/||p' tests/docs/install_tree.txt); do
  shown=$("$bin/$program" --version) || fail "$program --version: exit $?"
  [[ $shown == "$program $version" ]] || fail "$program --version: \"$shown\""
  echo "$shown; needs: $(objdump -p "$bin/$program" | awk '/NEEDED/ {print $2}' | tr '\n' ' ')"
done
for page in "$work"/root/usr/share/man/man*/*; do
  rendered=$(MANWIDTH=80 man -l "$page" 2>"$work/man.err") || fail "man -l $page: exit $?"
  [[ -s $work/man.err ]] && fail "man -l $page: $(cat "$work/man.err")"
  grep -q '^NAME' <<<"$rendered" || fail "man -l $page shows no NAME section"
  echo "man -l $(basename "$page"): $(wc -l <<<"$rendered") lines"
done
mkdir "$work/run"
cp "$work/root/usr/share/doc/plexary/examples/animals.txt" "$work/run/"
said=$(cd "$work/run" && "$bin/plexary" animals.txt -wu) || fail "conversion: exit $?"
[[ $said == 'Plexary: Completed successfully! Wrote "Animals.pdb": 1 puzzle, 3 words, 382 bytes.' ]] ||
  fail "conversion said \"$said\""
cmp "$work/run/Animals.pdb" <(cd "$work" && "$root/build-package/plexary" run/animals.txt -wu -s &&
  cat run/Animals.pdb) || fail "the packaged program wrote another database than the built one"
"$bin/plexary-inspect" "$work/run/Animals.pdb" | grep -q '^Database "Animals"' ||
  fail "plexary-inspect could not read the database back"
rm -rf "$work/root"
[[ ! -e $work/root ]] || fail "the throwaway root is still there"

if ((failures > 0)); then
  echo "package: $failures failure(s)"
  exit 1
fi
echo "== package: $(basename "$deb") ($(stat -c %s "$deb") bytes) built, checked, run and removed"
