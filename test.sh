#!/usr/bin/env bash
# Set-up, Release build in build/, then every test through ctest; then every
# test again under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), every test that starts threads under ThreadSanitizer
# (build-tsan/), then the engine's tests on 64-bit ARM under qemu-user
# (build-aarch64/), then each fuzz target for a bounded time (build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKARNOVA_TESTS=ON -DKARNOVA_BENCH=ON
cmake --build build
# Tests are independent processes with their own scratch folders: one per core.
jobs=$(nproc)
ctest --test-dir build --output-on-failure --parallel "$jobs"

# The sanitizer build: unit and widget tests alike, benchmarks left out. Any
# report, a leak at exit included, fails the test that caused it. The
# sanitizer builds optimise lightly and keep line tables only: stack traces
# stay exact and the builds take far less time.
sanitizer_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")
cmake -S . -B build-asan -G Ninja "${sanitizer_flags[@]}" -DKARNOVA_SANITIZE=ON -DKARNOVA_BENCH=OFF
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure --parallel "$jobs"

# The fuzz targets build in the background meanwhile, at the lowest priority:
# on the core the stages below leave idle (the longest window test running
# alone, the ARM tests one after the other). They run last.
fuzz_build_log=$(mktemp)
nice -n 19 ./fuzz/run.sh 0 >"$fuzz_build_log" 2>&1 &
fuzz_build=$!

# Every test that starts threads, under ThreadSanitizer: the window's (the
# engine's commands, the Logic Design search, the Truth Table page's solving,
# the notation hint and the gate styles each run on a job runner's thread),
# the minimiser's (its searches run on two threads) and those of the design
# text, the forms and the command line's minimize, which run it. Left out:
# the minimiser's exhaustive run over every function of four inputs (the code
# of the three-input and random runs, 65,536 times), the one that judges a
# search by the time it takes, and the 30 rounds of the branch and bound on
# one, two and three threads (100 s under the sanitizer; the minimiser's own
# runs above take that search on two threads). Qt itself is not instrumented;
# tests/app/tsan.supp names what of Qt's own the sanitizer cannot see
# through. Any report fails the test.
tsan_window_tests=(tst_jobrunner tst_form1 tst_window tst_commands tst_logicdesign tst_truthtablepage
                   tst_notes tst_layout tst_diagramstyles)
cmake -S . -B build-tsan -G Ninja "${sanitizer_flags[@]}" -DKARNOVA_TSAN=ON -DKARNOVA_BENCH=OFF
cmake --build build-tsan --target "${tsan_window_tests[@]}" minimal_tests diagram_tests truthtable_tests cli_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/app/tsan.supp" \
  ctest --test-dir build-tsan --output-on-failure --parallel "$jobs" \
    -R "^($(IFS='|'; echo "${tsan_window_tests[*]}")|(Minimality|Sampled|Sparse|Covering|Cancel|Threads|Design|Forms|Minimize)[.].*)\$" \
    -E '^(Minimality[.]EveryFunctionOfFourInputs|Covering[.](SearchGivesUpOnlyOnTreesTooLargeForItsTime|SearchOnSeveralThreadsEndsAtTheSameMinimum))$'

# The engine and its tests built for 64-bit ARM and run under qemu-user
# (build-aarch64/).
./scripts/cross-aarch64.sh

# libFuzzer targets (clang 14), 6 seconds each, one per core; a finding
# fails the run.
if ! wait "$fuzz_build"; then
  cat "$fuzz_build_log"
  exit 1
fi
rm -f "$fuzz_build_log"
./fuzz/run.sh 6
