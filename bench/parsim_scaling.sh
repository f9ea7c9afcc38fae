#!/usr/bin/env bash
# The scalable network with 1 ms links between service nodes, in one
# process and over 2, 4 and 8 MPI processes (whole trees per process, the
# partition-id lines of bench/parsim_partitions.py), in express mode. For
# each run: wall time of the whole program (mpirun included), the slowest
# process's event loop, events of all processes and events per second of
# wall time, the speed-up of the wall time over the first line's, the peak
# resident memory of each process, their sum, and the largest as a share
# of the first line's.
#   bench/parsim_scaling.sh [build-dir] [roots] [depth] [processes...]
# Options for every run may come in PARSIM_BENCH_OPTIONS, e.g.
# "--**.statistic-recording=false" to leave the recording and the merge of
# the result files out. PARSIM_SPLIT_LEVEL=1 splits the network at the
# subtrees under the top-level nodes' children instead of whole trees
# (see parsim_partitions.py): even shares, and links between processes
# that carry the registrations' notifications.
# The runs are on this one machine, so mpirun gets "--mca pml ob1" (Open
# MPI's shared-memory path; see "Starting and ending" in bench/README.md):
# PARSIM_MPIRUN_OPTIONS replaces it, "" for Open MPI's own choice.
# 10 roots of depth 4 is Nodes100k (111,110 service nodes, 200,000
# entities), of depth 5 Nodes1M; fanout 10 and two entities per leaf.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
roots="${2:-10}"
depth="${3:-4}"
shift 3 || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1 2 4 8)
program="$build/programs/quibrixv4.0"
[ -x "$program" ] || { echo "no program at $program: build first (Release)" >&2; exit 1; }
cd "$root/networks/scalable"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf "%-9s %9s %9s %11s %11s %8s %10s %9s %s\n" processes wall_s loop_s events events/s speed-up total_MiB max_share "peak MiB per process"
first_wall="" first_peak=""
for n in "${counts[@]}"; do
    rm -rf "$work/results"
    common=(-n .. -c ParallelBase "--**.roots=$roots" "--**.depth=$depth" --cmdenv-redirect-output=true --result-dir="$work/results"
            ${PARSIM_BENCH_OPTIONS:-})
    # The partition-id lines are the run's input, as an ini file's would
    # be: made before the clock starts (0.3-0.9 s of Python at Nodes1M).
    [ "$n" -eq 1 ] ||
        mapfile -t partitions < <(python3 "$root/bench/parsim_partitions.py" "$n" "$roots" 10 "$depth" 2 "${PARSIM_SPLIT_LEVEL:-0}" | sed 's/ = /=/; s/^/--/')
    start=$(date +%s.%N)
    if [ "$n" -eq 1 ]; then
        /usr/bin/time -f "PEAK %M" -o "$work/peak.0" "$program" "${common[@]}" --parallel-simulation=false > /dev/null
    else
        mpirun --oversubscribe --allow-run-as-root ${PARSIM_MPIRUN_OPTIONS---mca pml ob1} -np "$n" \
            sh -c 'exec /usr/bin/time -f "PEAK %M" -o "$0.$OMPI_COMM_WORLD_RANK" "$@"' "$work/peak" \
            "$program" "${common[@]}" "${partitions[@]}" > /dev/null
    fi
    end=$(date +%s.%N)
    wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }')
    events=$(cat "$work"/results/*.out | sed -n 's/^<!> .*event #\([0-9]*\).*/\1/p' | awk '{ s += $1 } END { print s }')
    loop=$(cat "$work"/results/*.out | sed -n 's/.*Elapsed: \([0-9.]*\)s.*/\1/p' | sort -g | tail -1)
    rate=$(awk -v e="$events" -v t="$wall" 'BEGIN { printf "%.0f", e / t }')
    peaks=$(for f in "$work"/peak.*; do awk '/^PEAK/ { printf "%.0f ", $2 / 1024 }' "$f"; done)
    total=$(echo $peaks | awk '{ for (i = 1; i <= NF; ++i) s += $i; print s }')
    largest=$(echo $peaks | awk '{ m = 0; for (i = 1; i <= NF; ++i) if ($i > m) m = $i; print m }')
    [ -n "$first_wall" ] || { first_wall=$wall; first_peak=$largest; }
    speedup=$(awk -v a="$first_wall" -v b="$wall" 'BEGIN { printf "%.2f", a / b }')
    share=$(awk -v a="$first_peak" -v b="$largest" 'BEGIN { printf "%.2f", b / a }')
    printf "%-9s %9s %9s %11s %11s %8s %10s %9s %s\n" "$n" "$wall" "$loop" "$events" "$rate" "$speedup" "$total" "$share" "$peaks"
done
