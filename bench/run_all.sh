#!/usr/bin/env bash
# Runs every benchmark that takes a register size on a register of N generated members and
# prints one table: what was timed, its CPU milliseconds (median of the repetitions), its
# floor and how many floors it costs.
#   bench/run_all.sh [--members=N] [--servidor] [--build=DIR]
# --servidor puts the register on the PostgreSQL server VELORINA_TEST_SERVER names, for
# the benchmarks that can (see scripts/test_server.sh); the others run on the file.
# The benchmarks are built with -DVELORINA_BUILD_BENCH=ON. Exits non-zero when one fails.
set -euo pipefail

members=10000
server=()
build="$(cd "$(dirname "$0")/.." && pwd)/build"
for argument in "$@"; do
    case "$argument" in
        --members=*) members="${argument#--members=}" ;;
        --servidor) server=(--servidor) ;;
        --build=*) build="${argument#--build=}" ;;
        *) echo "Unknown option: $argument" >&2; exit 2 ;;
    esac
done
[[ "$members" =~ ^[0-9]+$ ]] || { echo "--members needs a number" >&2; exit 2; }

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

# Each benchmark, and whether it can run on the server.
benches=(
    "velorina-member-bench server"
    "velorina-screen-bench server"
    "velorina-statistics-bench file"
    "velorina-report-bench file"
    "velorina-bench server"
)
failed=0
for entry in "${benches[@]}"; do
    read -r name where <<<"$entry"
    program="$build/bench/$name"
    if [[ ! -x "$program" ]]; then
        echo "Missing $program (build with -DVELORINA_BUILD_BENCH=ON)" >&2
        failed=1
        continue
    fi
    options=("--members=$members")
    if [[ "$where" == server ]]; then
        options+=("${server[@]}")
    fi
    echo "Running $name ${options[*]}..." >&2
    if ! "$program" "${options[@]}" --benchmark_format=json \
        --benchmark_out="$results/$name.json" --benchmark_out_format=json >/dev/null; then
        echo "$name failed" >&2
        failed=1
    fi
done

for file in "$results"/*.json; do
    [[ -s "$file" ]] || continue
    if jq -e '[.benchmarks[] | select(.error_occurred == true)] | length > 0' "$file" \
        >/dev/null; then
        jq -r '.benchmarks[] | select(.error_occurred == true)
               | "FAILED \(.name): \(.error_message)"' "$file" >&2
        failed=1
    fi
done

# One row a benchmark: the median of its repetitions when it has them, else its one run;
# times in milliseconds whatever unit the benchmark chose.
printf '%-64s %10s %10s %8s\n' what ms floor ratio
for file in "$results"/*.json; do
    [[ -s "$file" ]] || continue
    jq -r '
        def ms: .cpu_time * ({"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1000}[.time_unit] // 1);
        [.benchmarks[] | select(.error_occurred != true)] as $runs
        | ($runs | map(select(.aggregate_name == "median"))) as $medians
        | (if ($medians | length) > 0 then $medians
           else $runs | map(select(.run_type == "iteration")) end)[]
        | [(.run_name // .name), ms, (.floor_ms // ""), (.x_floor // "")]
        | @tsv' "$file"
done | awk -F '\t' '{
    floor = ($3 == "" ? "-" : sprintf("%.2f", $3));
    ratio = ($4 == "" ? "-" : sprintf("%.2f", $4));
    printf "%-64s %10.2f %10s %8s\n", $1, $2, floor, ratio
}'
exit "$failed"
