#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are
# missing and this user may install them; otherwise says what to install.
# clang (for the fuzz targets) is optional: without it they are skipped.
# With "build" only what building (both programs, the resource file and
# the user manual) and running the viewer needs; with "bench" also the
# benchmarks' peers (libvterm).
set -euo pipefail
build=(g++ cmake ninja-build libncurses-dev nlohmann-json3-dev libcli11-dev
       groff-base libxxhash-dev)
# The tests: GoogleTest, tmux for the end-to-end runs, Python for reading
# the JSON back, and for the package test cpack's file and dpkg-shlibdeps,
# lintian, man, promtool (Debian's prometheus) and systemd-analyze.
required=("${build[@]}" pkg-config libgtest-dev libgmock-dev tmux locales
          python3 dpkg-dev file lintian man-db prometheus systemd)
optional=(clang libclang-rt-dev)
if [[ ${1:-} == bench ]]; then
  required+=(libvterm-dev)
fi
if [[ ${1:-} == build ]]; then
  required=("${build[@]}")
  optional=()
fi

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" ||
      echo "$p"
  done
}

as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo "$@"
  else
    return 1
  fi
}

# Only what is asked for: prometheus would bring its node exporter along.
install() {
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "$@"
}

mapfile -t missing < <(missing_of "${required[@]}")
mapfile -t wanted < <(missing_of "${optional[@]}")
if ((${#missing[@]} + ${#wanted[@]})); then
  as_root apt-get update -qq || true
fi
if ((${#missing[@]})); then
  install "${missing[@]}" || {
    echo "Please install: sudo apt-get install ${missing[*]}" >&2
    exit 1
  }
fi
if ((${#wanted[@]})); then
  install "${wanted[@]}" ||
    echo "Optional packages not installed (fuzz targets skipped): ${wanted[*]}"
fi
