#!/usr/bin/env bash
# Builds the fuzz targets with clang 14 in build-fuzz/ and runs each for a
# bounded time, starting from the seed corpora in fuzz/corpus/<target>/.
#
#   fuzz/run.sh [SECONDS [TARGET...]]     default: 20 seconds, every target
#
# New inputs go to build-fuzz/corpus/<target>/ and are kept between runs, so
# a later run goes on from where the last one stopped; the seeds in the repo
# are only read. A finding (crash, property violation, leak, time-out, memory
# limit) is written to build-fuzz/findings/<target>/ and fails the run.
# More libFuzzer options can be given in FUZZ_OPTIONS, e.g. FUZZ_OPTIONS=-jobs=2.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_simplify fuzz_check fuzz_expression_file)
fi

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz

failed=()
for target in "${targets[@]}"; do
  case "$target" in
    fuzz_expression_file) dict=fuzz/file.dict ;;
    *) dict=fuzz/expression.dict ;;
  esac
  work=build-fuzz/corpus/$target
  findings=build-fuzz/findings/$target
  log=build-fuzz/$target.log
  mkdir -p "$work" "$findings"
  start=$(date +%s)
  status=0
  # shellcheck disable=SC2086
  "build-fuzz/$target" -max_total_time="$seconds" -max_len=1048576 -rss_limit_mb=2048 -timeout=60 \
    -dict="$dict" -artifact_prefix="$findings/" -print_final_stats=1 ${FUZZ_OPTIONS:-} \
    "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  wall=$(( $(date +%s) - start ))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$target: ${runs:-?} executions in ${wall} s, corpus $(find "$work" -type f | wc -l) inputs, exit status $status"
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "$target: FINDING, reproducer in $findings/ (full log $log)"
    failed+=("$target")
  fi
done

echo "fuzzing: $(( ${#targets[@]} - ${#failed[@]} )) passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
