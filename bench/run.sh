#!/usr/bin/env bash
# Builds Release in build/, measures the engine on the questions c1 .. c6 and
# prints one table with the targets beside the figures.
#
#   bench/run.sh [--skip c4,...] [--only c1,c3,...] [--repetitions N]
#                [--reference-cap SECONDS] [--engine-cap SECONDS]
#                [--repeat-limit SECONDS] [--no-build]
#   bench/run.sh --minimal [PLA-FOLDER]   the minimiser instead (minimal_bench)
#   bench/run.sh --pla-processes [PLA-FOLDER] [RUNS] [-- KARNOVA...]
#                the folder as whole processes, one file after another:
#                "karnova minimize --pla FILE" and then with --heuristic,
#                RUNS times each (5), the median and range of the totals;
#                several binaries after "--" are run side by side in turn
#
# Per question, first one simplification in a child process of its own with
# each engine (peak memory, a time cap, the result compared by hash); then
# karnova_bench (Google Benchmark) with repetitions, reporting medians, for
# parsing and for every simplification whose single run took less than the
# repeat limit; the others are shown with their single run, marked "(1x)".
# The reference engine is never run on c4. Last, whole processes are timed:
# "karnova --version", "karnova simplify < c3" and "karnova simplify < c5",
# and the window's event latency while Simplify runs on the 65,535-term
# question (karnova_window_latency).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--minimal" ]; then
    pla_dir="${2:-../shared/pla}"
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKARNOVA_BENCH=ON >/dev/null
    cmake --build build --target minimal_bench
    exec build/bench/minimal_bench --pla-dir "$pla_dir"
fi

if [ "${1:-}" = "--pla-processes" ]; then
    shift
    pla_dir=../shared/pla
    runs=5
    if [ $# -gt 0 ] && [ "$1" != "--" ]; then pla_dir="$1"; shift; fi
    if [ $# -gt 0 ] && [ "$1" != "--" ]; then runs="$1"; shift; fi
    [ "${1:-}" = "--" ] && shift
    binaries=("$@")
    if [ ${#binaries[@]} -eq 0 ]; then
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
        cmake --build build --target karnova >/dev/null
        binaries=(build/karnova)
    fi
    files=("$pla_dir"/*.pla)
    [ -e "${files[0]}" ] || { echo "bench/run.sh: no .pla files in $pla_dir" >&2; exit 2; }
    folder() { # binary, extra arguments: seconds for every file, one process each
        local bin=$1 start end f
        shift
        start=$(date +%s%N)
        for f in "${files[@]}"; do "$bin" minimize "$@" --pla "$f" >/dev/null 2>&1 || true; done
        end=$(date +%s%N)
        echo "scale=3; ($end - $start) / 1000000000" | bc
    }
    printf '%-40s %-12s %8s %8s %8s\n' binary mode median min max
    for mode in default heuristic; do
        args=()
        [ "$mode" = heuristic ] && args=(--heuristic)
        declare -A times=()
        for ((r = 0; r < runs; r++)); do # side by side: each binary once a round
            for bin in "${binaries[@]}"; do times[$bin]+="$(folder "$bin" "${args[@]}") "; done
        done
        for bin in "${binaries[@]}"; do
            read -r -a t <<<"${times[$bin]}"
            sorted=$(printf '%s\n' "${t[@]}" | sort -n)
            printf '%-40s %-12s %8s %8s %8s\n' "$bin" "$mode" "$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")" \
                "$(head -1 <<<"$sorted")" "$(tail -1 <<<"$sorted")"
        done
        unset times
    done
    echo "$(uptime)"
    exit 0
fi

questions=(c1 c2 c3 c4 c5 c6)
skip=""
only=""
repetitions=5
reference_cap=300
engine_cap=300
repeat_limit=10
build=1

usage() {
    sed -n '2,23p' "$0" | sed 's/^# \{0,1\}//'
    exit "${1:-0}"
}

while [ $# -gt 0 ]; do
    case "$1" in
    --skip) skip="${2:?}"; shift 2 ;;
    --skip=*) skip="${1#*=}"; shift ;;
    --only) only="${2:?}"; shift 2 ;;
    --only=*) only="${1#*=}"; shift ;;
    --repetitions) repetitions="${2:?}"; shift 2 ;;
    --repetitions=*) repetitions="${1#*=}"; shift ;;
    --reference-cap) reference_cap="${2:?}"; shift 2 ;;
    --reference-cap=*) reference_cap="${1#*=}"; shift ;;
    --engine-cap) engine_cap="${2:?}"; shift 2 ;;
    --engine-cap=*) engine_cap="${1#*=}"; shift ;;
    --repeat-limit) repeat_limit="${2:?}"; shift 2 ;;
    --repeat-limit=*) repeat_limit="${1#*=}"; shift ;;
    --no-build) build=0; shift ;;
    -h | --help) usage 0 ;;
    *) echo "bench/run.sh: unknown argument '$1'" >&2; usage 2 >&2 ;;
    esac
done

in_list() { # name, comma-separated list
    case ",$2," in *",$1,"*) return 0 ;; *) return 1 ;; esac
}

selected=()
for q in "${questions[@]}"; do
    if [ -n "$only" ] && ! in_list "$q" "$only"; then continue; fi
    if in_list "$q" "$skip"; then continue; fi
    selected+=("$q")
done
if [ ${#selected[@]} -eq 0 ]; then
    echo "bench/run.sh: no question selected" >&2
    exit 2
fi
join() { local IFS=,; echo "$*"; }

note() { echo "$*" >&2; }

# --- build -------------------------------------------------------------------
have_karnova=0
if [ "$build" -eq 1 ]; then
    ./scripts/setup.sh --tests
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKARNOVA_BENCH=ON >/dev/null
    cmake --build build --target karnova_bench
    if cmake --build build --target karnova >/dev/null 2>&1; then
        have_karnova=1
    else
        note "bench/run.sh: karnova did not build; the whole-process time is left out"
    fi
else
    have_karnova=1
fi
karnova=build/karnova
[ -x "$karnova" ] || have_karnova=0
bench=build/bench/karnova_bench
[ -x "$bench" ] || { echo "bench/run.sh: $bench is missing" >&2; exit 1; }

out=build/bench-results
mkdir -p "$out"
rm -f "$out"/*.tsv "$out"/*.log

# --- one simplification per question and engine, in child processes ----------
declare -A e_status e_sec e_cpu e_terms e_passes e_hash e_peak r_status r_sec r_hash
for q in "${selected[@]}"; do
    note "engine, $q: one simplification (cap ${engine_cap} s)"
    IFS=$'\t' read -r _ _ status sec cpu terms passes hash peak < <("$bench" --once="$q" --engine=fast \
        --time-cap="$engine_cap" | tee -a "$out/once.tsv") || true
    e_status[$q]=$status e_sec[$q]=$sec e_cpu[$q]=$cpu e_terms[$q]=$terms e_passes[$q]=$passes e_hash[$q]=$hash
    e_peak[$q]=$peak
    if [ "$q" = c4 ]; then
        r_status[$q]="not run"
        continue
    fi
    note "reference, $q: one simplification (cap ${reference_cap} s)"
    IFS=$'\t' read -r _ _ status sec _ _ _ hash _ < <("$bench" --once="$q" --engine=reference \
        --time-cap="$reference_cap" | tee -a "$out/once.tsv") || true
    r_status[$q]=$status r_sec[$q]=$sec r_hash[$q]=$hash
done

# --- Google Benchmark: medians of the repetitions ----------------------------
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 < b + 0) }'; }
no_simplify=() reference=()
for q in "${selected[@]}"; do
    if [ "${e_status[$q]}" != ok ] || ! below "${e_sec[$q]}" "$repeat_limit"; then no_simplify+=("$q"); fi
    if [ "${r_status[$q]}" = ok ] && below "${r_sec[$q]}" "$repeat_limit"; then reference+=("$q"); fi
done
note "karnova_bench: $repetitions repetitions of parse/$(join "${selected[@]}")," \
    "simplify and reference where their single run took less than ${repeat_limit} s"
"$bench" --questions="$(join "${selected[@]}")" --no-simplify="$(join "${no_simplify[@]}")" \
    --reference="$(join "${reference[@]}")" --summary="$out/summary.tsv" \
    --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    >"$out/karnova_bench.log" 2>&1 || { cat "$out/karnova_bench.log" >&2; exit 1; }

# --- whole processes: karnova --version, karnova simplify < c3, < c5 ----------
# hyperfine (Debian package hyperfine) when present: it subtracts the start
# of the shell that redirects standard input. Otherwise a loop of runs timed
# with date. Either way the median wall time in ms, then with hyperfine the
# mean CPU time (user + system) in ms, which a busy machine disturbs less.
whole_runs=$((repetitions < 20 ? 20 : repetitions))
time_whole() { # input file or "", then the arguments of karnova; prints "ms cpu-ms" or "failed"
    local input=$1
    shift
    if command -v hyperfine >/dev/null; then
        local command="$karnova $*" shell=(-N)
        if [ -n "$input" ]; then command="$command <$input"; shell=(--shell=sh); fi
        if hyperfine "${shell[@]}" --style=none --warmup 3 --runs "$whole_runs" \
            --export-csv "$out/whole.csv" "$command" >/dev/null 2>"$out/whole.log"; then
            awk -F, 'NR == 2 { printf "%.2f %.2f", $4 * 1000, ($5 + $6) * 1000 }' "$out/whole.csv"
        else
            echo failed
        fi
        return
    fi
    local times=() start end
    for _ in $(seq "$whole_runs"); do
        start=$(date +%s%N)
        if ! timeout "$engine_cap" "$karnova" "$@" <"${input:-/dev/null}" >/dev/null 2>&1; then
            echo failed
            return
        fi
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f -", m / 1000 }'
}
whole=""   # c3, ms
whole_version=""
whole_c5=""
if [ "$have_karnova" -eq 1 ]; then
    timer=$(command -v hyperfine >/dev/null && echo hyperfine || echo "a loop timed with date")
    note "karnova --version, $whole_runs runs ($timer)"
    whole_version=$(time_whole "" --version)
    for q in c3 c5; do
        in_list "$q" "$(join "${selected[@]}")" || continue
        "$bench" --print-question="$q" >"$out/$q.txt"
        note "karnova simplify < $q ($(wc -c <"$out/$q.txt") bytes on standard input), $whole_runs runs ($timer)"
        if [ "$q" = c3 ]; then whole=$(time_whole "$out/$q.txt" simplify); else whole_c5=$(time_whole "$out/$q.txt" simplify); fi
    done
fi

# --- the table ---------------------------------------------------------------
{
    for q in "${selected[@]}"; do
        printf 'once\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$q" "${e_status[$q]}" "${e_sec[$q]}" \
            "${e_cpu[$q]}" "${e_terms[$q]}" "${e_passes[$q]}" "${e_hash[$q]}" "${e_peak[$q]}" "${r_status[$q]}" \
            "${r_sec[$q]:-}" "${r_hash[$q]:-}"
    done
    sed 's/^/bench\t/' "$out/summary.tsv"
} >"$out/table-input.tsv"

if commit=$(git rev-parse --short HEAD 2>/dev/null); then
    git diff --quiet HEAD -- engine || commit="$commit + uncommitted changes in engine/"
else
    commit="(not a git checkout)"
fi

awk -F'\t' -v commit="$commit" -v reps="$repetitions" -v whole="$whole" -v whole_version="$whole_version" \
    -v whole_c5="$whole_c5" -v whole_runs="$whole_runs" -v cores="$(nproc)" '
function fmt(ms) {
    if (ms == "") return "-"
    if (ms >= 100) return sprintf("%.0f", ms)
    if (ms >= 10) return sprintf("%.1f", ms)
    if (ms >= 1) return sprintf("%.2f", ms)
    return sprintf("%.3f", ms)
}
function mark(ok) { return ok ? "ok" : "MISSED" }
function whole_line(label, figures, target,    f) {
    split(figures, f, " ")
    if (f[1] == "failed") printf "%-22s %9s <=%d MISSED\n", label, "failed", target
    else printf "%-22s %9s ms <=%d %-6s (cpu %s ms)\n", label, f[1], target, mark(f[1] + 0 <= target), f[2]
}
$1 == "once" {
    q = $2; order[++n] = q
    est[q] = $3; esec[q] = $4; ecpu[q] = $5; eterms[q] = $6; epasses[q] = $7; ehash[q] = $8; epeak[q] = $9
    rst[q] = $10; rsec[q] = $11; rhash[q] = $12
}
$1 == "bench" && $4 != "failed" {
    key = $2 SUBSEP $3; real[key] = $4; cpu[key] = $5; terms[$3] = $7
    sumreal += $4; sumcpu += $5
}
$1 == "bench" && $4 == "failed" { failed[$2 SUBSEP $3] = 1 }
END {
    split("c1:8 c2:12 c3:16 c4:16 c5:20 c6:32", vv, " ")
    for (i in vv) { split(vv[i], kv, ":"); vars[kv[1]] = kv[2] }
    printf "Karnova engine benchmark: engine at %s, %d cores, medians of %d repetitions (1x: a single run)\n\n", commit, cores, reps
    printf "%-4s %5s %6s %6s %6s %9s %26s %9s %16s %15s %18s %15s %6s\n", "q", "vars", "terms", "result", "passes",
        "parse ms", "simplify ms", "(cpu ms)", "simplify/parse", "reference ms", "reference/engine", "peak MB", "same"
    for (i = 1; i <= n; i++) {
        q = order[i]
        p = real["parse" SUBSEP q]
        s = real["simplify" SUBSEP q]; sc = cpu["simplify" SUBSEP q]; sone = ""
        if (s == "" && est[q] == "ok") { s = esec[q] * 1000; sc = ecpu[q] * 1000; sone = " (1x)" }
        r = real["reference" SUBSEP q]; rone = ""
        if (r == "" && rst[q] == "ok") { r = rsec[q] * 1000; rone = " (1x)" }

        scol = (s == "" ? (est[q] == "timeout" ? ">" esec[q] " s, cap" : est[q]) : fmt(s) sone)
        if (q == "c3" || q == "c5") scol = scol " <=100 " (s == "" ? "MISSED" : mark(s <= 100))
        if (q == "c4") scol = scol " <=5000 " (s == "" ? "MISSED" : mark(s <= 5000))

        ratio = (s != "" && p > 0) ? s / p : ""
        rcol = ratio == "" ? "-" : sprintf("%.1f", ratio)
        if (q != "c4") rcol = rcol " <=10 " (ratio == "" ? "MISSED" : mark(ratio <= 10))

        refcol = (r == "" ? (rst[q] == "timeout" ? ">" rsec[q] " s, cap" : rst[q]) : fmt(r) rone)
        speed = (r != "" && s != "" && s > 0) ? r / s : ""
        spcol = speed == "" ? "-" : sprintf("%.0f", speed)
        if (q == "c2") spcol = spcol " >=100 " (speed == "" ? "MISSED" : mark(speed >= 100))
        if (q == "c3") spcol = spcol " >=1000 " (speed == "" ? "MISSED" : mark(speed >= 1000))

        peak = est[q] == "ok" ? sprintf("%.1f", epeak[q]) : "-"
        if (q == "c4") peak = peak " <=2048 " (est[q] == "ok" ? mark(epeak[q] <= 2048) : "MISSED")

        same = (est[q] == "ok" && rst[q] == "ok") ? (ehash[q] == rhash[q] ? "yes" : "NO") : "-"
        printf "%-4s %5s %6s %6s %6s %9s %26s %9s %16s %15s %18s %15s %6s\n", q, vars[q], terms[q] != "" ? terms[q] : "-",
            est[q] == "ok" ? eterms[q] : "-", est[q] == "ok" ? epasses[q] : "-", fmt(p), scol, "(" fmt(sc) ")", rcol, refcol,
            spcol, peak, same
    }
    if (whole_version != "" || whole != "" || whole_c5 != "")
        printf "\nWhole processes, medians of %d runs (cpu: mean user + system time):\n", whole_runs
    if (whole_version != "") whole_line("karnova --version", whole_version, 10)
    if (whole != "") whole_line("karnova simplify < c3", whole, 300)
    if (whole_c5 != "") whole_line("karnova simplify < c5", whole_c5, 80)
    if (sumcpu > 0 && sumreal / sumcpu > 1.15)
        printf "\nnote: wall time exceeded CPU time by %.0f%% in the repeated runs: the machine was busy.\n", (sumreal / sumcpu - 1) * 100
    printf "\nresult: terms of the result; same: the engine and the reference wrote the same result text;\n"
    printf "(cpu ms): the CPU time of the simplification, beside its wall time.\n"
    printf "Single runs and peak memory: one simplification in a child process of its own (peak resident set).\n"
}' "$out/table-input.tsv" | tee "$out/table.txt"

# --- the window: event latency while Simplify runs on 65,535 terms -----------
if [ "$build" -eq 1 ]; then
    cmake --build build --target karnova_window_latency >/dev/null 2>&1 || true
fi
latency=build/bench/karnova_window_latency
if [ -x "$latency" ]; then
    echo
    echo "window, largest wait of a 1 ms timer while Simplify runs (target <=50 ms):"
    "$latency" 16 Button1 2>/dev/null || echo "  MISSED"
    echo "the same with the question field focused (its cursor blinks and repaints it):"
    "$latency" 16 Button1 focus 2>/dev/null || echo "  MISSED"
    echo "editing the 65,535-term question in its field, step by step (QLineEdit lays out the whole"
    echo "text when it changes; the target is not met by setText, typing and undo):"
    "$latency" 16 edit 2>/dev/null || echo "  MISSED"
fi
