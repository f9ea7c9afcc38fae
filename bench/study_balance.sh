#!/usr/bin/env bash
# What bounds the shipped study's speed-up with -j: how long each of its
# runs (240, networks/studies, configuration Reach) takes in its own
# process, and when the study would end if the runs were handed out in run
# order to 2, 4, 8 and 15 workers as they come free (greedy list
# scheduling) and took no longer side by side than alone. The runs' lengths
# are those of the fastest of three studies with -j 1 (one run's process
# after the other), each timed from the progress line of the run before it
# (the first run from the program's "Loading NED files" line, so that its
# length includes the study's own preparation); the bound is set against
# the fastest of three timings without -j (all runs one after the other in
# one process). Further arguments go to the program, e.g. --repeat=1 for the
# sweep from one place (30 runs).
# Usage: bench/study_balance.sh [build-dir] [program options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(cd "${1:-$root/build}" && pwd)/programs/quibrixv4.0"
[ $# -gt 0 ] && shift
[ -x "$program" ] || { echo "no program at $program: build first (Release)" >&2; exit 1; }
cd "$root/networks/studies"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

wall() {  # program arguments... -> seconds
    start=$(date +%s.%N)
    "$program" -n .. -c Reach --result-dir="$results" -s "$@" > /dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { print e - s }'
}
runLengths() {  # program arguments... -> the seconds of each run of a study with -j 1, in run order
    "$program" -n .. -c Reach --result-dir="$results" -j 1 "$@" | while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done |
        awk '$2 == "Loading" && $3 == "NED" { last = $1 } $2 ~ /^\[[0-9]+\/[0-9]+\]$/ { printf "%.6f ", $1 - last; last = $1 } END { print "" }'
}

load=$(cut -d' ' -f1-3 /proc/loadavg)
sequential=""
lengths=""
for _ in 1 2 3; do
    sequential="$sequential $(wall "$@")"
    lengths="$lengths$(runLengths "$@")
"
done
echo "load average before: $load, after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$lengths" | awk -v sequentialTimes="$sequential" 'NF > 0 {
    total = 0
    for (i = 1; i <= NF; i++) total += $i
    if (fastest == "" || total < fastest) { fastest = total; runs = NF; for (i = 1; i <= NF; i++) run[i] = $i }
}
END {
    n = split(sequentialTimes, times, " ")
    sequential = times[1]
    for (i = 2; i <= n; i++) if (times[i] < sequential) sequential = times[i]
    sum = 0
    lo = hi = run[1]
    for (i = 1; i <= runs; i++) { sum += run[i]; if (run[i] < lo) lo = run[i]; if (run[i] > hi) hi = run[i] }
    printf "%d runs alone in their processes: %.3f to %.3f s, %.2f s together; one after the other in one process %.2f s\n", runs, lo, hi, sum, sequential
    split("2 4 8 15", workers, " ")
    for (w = 1; w <= 4; w++) {
        m = workers[w]
        for (k = 1; k <= m; k++) free[k] = 0
        for (i = 1; i <= runs; i++) { k = 1; for (j = 2; j <= m; j++) if (free[j] < free[k]) k = j; free[k] += run[i] }
        end = 0; for (k = 1; k <= m; k++) if (free[k] > end) end = free[k]
        printf "%2d workers: done after %.3f s at the earliest, speed-up at most %.2f (%.2f x cores)\n", m, end, sequential / end, sequential / end / m
    }
}'
