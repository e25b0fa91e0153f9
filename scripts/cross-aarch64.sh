#!/usr/bin/env bash
# Builds the engine, the reference engine and the engine tests for 64-bit ARM
# with Debian's cross compiler in build-aarch64/ (no Qt; GoogleTest from its
# sources in /usr/src/googletest), then runs the tests under qemu-user. On
# ARM every fast processor path is missing, so the plain ones are tested as
# the engine's own. The differential suite leaves out its longest family
# (every minterm of up to eight variables, minutes under the emulator); its
# every-path form, up to seven variables, stays in.
set -euo pipefail
cd "$(dirname "$0")/.."

start=$(date +%s)
cmake -S . -B build-aarch64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=scripts/aarch64-linux-gnu.cmake \
  -DKARNOVA_ENGINE_ONLY=ON -DKARNOVA_BENCH=OFF -DKARNOVA_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build build-aarch64 --target engine_tests engine_hostile_tests engine_differential_tests

run() {
  echo "aarch64: $*"
  qemu-aarch64 -L /usr/aarch64-linux-gnu "build-aarch64/tests/engine/$1" "${@:2}" --gtest_brief=1
}

passed=0
failed=0
for program in "engine_tests" "engine_hostile_tests" \
  "engine_differential_tests --gtest_filter=-Differential.EveryMintermButAFew"; do
  # shellcheck disable=SC2086
  if run $program; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "aarch64 under qemu, $(( $(date +%s) - start )) s with the build:"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
