#!/usr/bin/env bash
# Installs the Debian packages that are missing, in two sets:
#
#   scripts/setup.sh           what building karnova and opening its window
#                              need (./run.sh)
#   scripts/setup.sh --tests   that, and every tool the tests, the benchmarks,
#                              the fuzz targets, the cross build and the
#                              package checks use (./test.sh, bench/run.sh)
set -euo pipefail

# The compiler and build tools, Qt and the fonts the window draws with.
packages=(
  build-essential cmake ninja-build
  qt6-base-dev qt6-svg-dev libgl-dev
  fonts-liberation fonts-wqy-microhei
)

# GoogleTest and Google Benchmark; clang for the fuzz targets; the aarch64
# cross compiler and qemu-user; Icarus Verilog and berkeley-abc, which read
# the files karnova writes; python3 for the JSON checks; hyperfine for the
# whole-process timings; file, lintian, appstream and desktop-file-utils for
# the Debian package and its metadata.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  python3 dpkg-dev file hyperfine
  g++-aarch64-linux-gnu qemu-user
  iverilog
  berkeley-abc
  lintian appstream desktop-file-utils
)

case "${1:-}" in
"") ;;
--tests) packages+=("${test_packages[@]}") ;;
*) echo "usage: scripts/setup.sh [--tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
