#!/usr/bin/env bash
# Set-up (only what the build and the window need), Release build of karnova
# in build/, then runs karnova with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target karnova
exec ./build/karnova "$@"
