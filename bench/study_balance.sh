#!/usr/bin/env bash
# What bounds the shipped study's speed-up with -j when a run's own process
# costs nothing extra: each of the 30 runs alone in its process (-r N -j 1,
# the fastest of three, less the program's start without a run), their sum
# against the 30 one after the other in one process, and the end of the
# study when the runs are handed out in run order to 2, 4, 8 and 15 workers
# as they come free (greedy list scheduling), as a bound on the speed-up.
# Usage: bench/study_balance.sh [build-dir]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(cd "${1:-$root/build}" && pwd)/programs/quibrixv4.0"
[ -x "$program" ] || { echo "no program at $program: build first (Release)" >&2; exit 1; }
cd "$root/networks/studies"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

fastest() {  # arguments... -> seconds of the fastest of three runs
    best=""
    for _ in 1 2 3; do
        start=$(date +%s.%N)
        "$program" -n .. -c Reach -s --result-dir="$results" "$@" > /dev/null
        end=$(date +%s.%N)
        best=$(awk -v a="$best" -v b="$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" 'BEGIN { print (a == "" || b < a) ? b : a }')
    done
    echo "$best"
}

load=$(cut -d' ' -f1-3 /proc/loadavg)
start=$(fastest -a)
sequential=$(fastest)
alone=""
for run in $(seq 0 29); do
    alone="$alone $(fastest -r "$run" -j 1)"
done
echo "load average before: $load, after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$alone" | awk -v start="$start" -v sequential="$sequential" '{
    for (i = 1; i <= NF; i++) { run[i] = $i - start; sum += run[i] }
    lo = hi = run[1]
    for (i = 1; i <= NF; i++) { if (run[i] < lo) lo = run[i]; if (run[i] > hi) hi = run[i] }
    printf "start without a run %.3f s; runs alone %.3f to %.3f s, %.2f s together; one after the other in one process %.2f s\n", start, lo, hi, sum, sequential
    split("2 4 8 15", workers, " ")
    for (w = 1; w <= 4; w++) {
        n = workers[w]
        for (k = 1; k <= n; k++) free[k] = 0
        for (i = 1; i <= NF; i++) { k = 1; for (j = 2; j <= n; j++) if (free[j] < free[k]) k = j; free[k] += run[i] }
        end = 0; for (k = 1; k <= n; k++) if (free[k] > end) end = free[k]
        printf "%2d workers: done after %.3f s at the earliest, speed-up at most %.2f (%.2f x cores)\n", n, end + start, sequential / (end + start), sequential / (end + start) / n
    }
}'
