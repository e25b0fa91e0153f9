#!/usr/bin/env bash
# Builds the fuzz targets with clang 14 in build-fuzz/ and runs each for a
# bounded time, starting from the seed corpora in fuzz/corpus/<target>/.
#
#   fuzz/run.sh [SECONDS [TARGET...]]     default: 20 seconds, every target
#
# SECONDS 0 only builds the targets.
# Targets run FUZZ_PARALLEL at a time (default: the number of cores), each
# on one core for SECONDS; each is reported on its own line once done.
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
  targets=(fuzz_simplify fuzz_check fuzz_expression_file fuzz_pla fuzz_csv fuzz_blif fuzz_verilog fuzz_design
           fuzz_minimize fuzz_result)
fi
parallel=${FUZZ_PARALLEL:-$(nproc)}

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target "${targets[@]}"
if [ "$seconds" -eq 0 ]; then
  exit 0
fi

# One target for the time given; its summary line goes to build-fuzz/<target>.summary.
run_target() {
  local target=$1 dict maxlen=1048576
  case "$target" in
    fuzz_expression_file) dict=fuzz/file.dict ;;
    fuzz_pla) dict=fuzz/pla.dict ;;
    fuzz_csv) dict=fuzz/csv.dict ;;
    fuzz_blif) dict=fuzz/blif.dict ;;
    fuzz_verilog) dict=fuzz/verilog.dict ;;
    fuzz_design) dict=fuzz/design.dict; maxlen=4096 ;;
    fuzz_minimize) dict=; maxlen=64 ;;
    fuzz_result) dict=fuzz/result.dict; maxlen=4096 ;;
    *) dict=fuzz/expression.dict ;;
  esac
  local work=build-fuzz/corpus/$target findings=build-fuzz/findings/$target log=build-fuzz/$target.log
  mkdir -p "$work" "$findings"
  local start status=0
  start=$(date +%s)
  # shellcheck disable=SC2086
  "build-fuzz/$target" -max_total_time="$seconds" -max_len="$maxlen" -rss_limit_mb=2048 -timeout=60 \
    ${dict:+-dict="$dict"} -artifact_prefix="$findings/" -print_final_stats=1 ${FUZZ_OPTIONS:-} \
    "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  local wall=$(( $(date +%s) - start )) runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$target: ${runs:-?} executions in ${wall} s, corpus $(find "$work" -type f | wc -l) inputs, exit status $status" \
    >"build-fuzz/$target.summary"
  echo "$status" >"build-fuzz/$target.status"
}

running=0
for target in "${targets[@]}"; do
  rm -f "build-fuzz/$target.summary" "build-fuzz/$target.status"
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=()
for target in "${targets[@]}"; do
  cat "build-fuzz/$target.summary" 2>/dev/null || echo "$target: did not run"
  if [ "$(cat "build-fuzz/$target.status" 2>/dev/null || echo 1)" -ne 0 ]; then
    tail -n 60 "build-fuzz/$target.log"
    echo "$target: FINDING, reproducer in build-fuzz/findings/$target/ (full log build-fuzz/$target.log)"
    failed+=("$target")
  fi
done

echo "fuzzing: $(( ${#targets[@]} - ${#failed[@]} )) passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
