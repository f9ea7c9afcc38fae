#!/usr/bin/env bash
# The shipped study (networks/studies, configuration Reach: 240 runs on 2,590
# service nodes) one run after the other in one process, and with -j on
# every core this process may use (run it under taskset -c for fewer), each
# run in its own process. Prints both wall times, the speed-up and the
# cores and load (the machine may be shared). Given a second build folder
# (say of the main branch), times its study too, the two builds' timings
# taken in turn so that both see the same load.
# Usage: bench/study_speedup.sh [build-dir] [repetitions of each timing, default 3] [build-dir to compare]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
builds=("$(cd "${1:-$root/build}" && pwd)")
times="${2:-3}"
[ -n "${3:-}" ] && builds+=("$(cd "$3" && pwd)")
for build in "${builds[@]}"; do
    [ -x "$build/programs/quibrixv4.0" ] || { echo "no program at $build/programs/quibrixv4.0: build first (Release)" >&2; exit 1; }
done
cd "$root/networks/studies"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

wall() {  # program arguments... -> seconds
    rm -rf "${results:?}"/*
    start=$(date +%s.%N)
    "$1" -n .. -c Reach --result-dir="$results" -s "${@:2}" > /dev/null
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { print e - s }'
}
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

cores=$(nproc)
load=$(cut -d' ' -f1-3 /proc/loadavg)
declare -a sequential parallel
for _ in $(seq "$times"); do
    for i in "${!builds[@]}"; do
        program="${builds[$i]}/programs/quibrixv4.0"
        sequential[i]=$(smaller "${sequential[i]:-}" "$(wall "$program")")
        parallel[i]=$(smaller "${parallel[i]:-}" "$(wall "$program" -j)")
    done
done
printf "cores %d, load average before: %s, after: %s\n" "$cores" "$load" "$(cut -d' ' -f1-3 /proc/loadavg)"
for i in "${!builds[@]}"; do
    [ "${#builds[@]}" -gt 1 ] && printf "%s:\n" "${builds[$i]}"
    printf "one after the other: %.2f s\n-j (%d at a time):  %.2f s\nspeed-up %.2f (goal %.1f = 0.8 x cores)\n" \
        "${sequential[i]}" "$cores" "${parallel[i]}" "$(awk -v s="${sequential[i]}" -v p="${parallel[i]}" 'BEGIN { print s / p }')" \
        "$(awk -v c="$cores" 'BEGIN { print 0.8 * c }')"
done
