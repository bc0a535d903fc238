# Sourced by the CI scripts: install_missing PACKAGE... installs, from
# Debian's archive, those of the packages this machine does not have yet.
install_missing() {
  local missing=() package attempt
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  echo "== installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  for attempt in 1 2 3 4 5; do
    # Another installer may hold the apt lock for a moment.
    if apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
      return 0
    fi
    ((attempt < 5)) || return 1
    sleep 15
  done
}

# How many jobs a stage builds and tests with: the cores, but no more than
# eight, as the machine may be shared.
capped_jobs() {
  local jobs
  jobs=$(nproc)
  ((jobs > 8)) && jobs=8
  echo "$jobs"
}
