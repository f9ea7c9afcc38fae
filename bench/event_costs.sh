#!/usr/bin/env bash
# Instructions and cache misses per kernel event, counted by valgrind's cache
# simulator over the throughput benchmark's event loop only. Unlike timings on
# a shared machine, these counts repeat exactly, so they show what a kernel
# change does to each event. The simulated last-level cache (2 MiB) stands
# for one core's private cache. Usage:
#   bench/event_costs.sh [build-dir] [events] [modules] [load] [wiring]
# defaults: build-bench 200000 100000 zero-delay scattered
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build-bench}" && pwd)"
events="${2:-200000}"
modules="${3:-100000}"
load="${4:-zero-delay}"
wiring="${5:-scattered}"
program="$build/bench/bench_throughput"
[ -x "$program" ] || { echo "no benchmark at $program: build first (Release)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is needed" >&2; exit 1; }

counts=$(mktemp)
trap 'rm -f "$counts"' EXIT
valgrind --tool=callgrind --cache-sim=yes --D1=49152,12,64 --LL=2097152,16,64 \
    --toggle-collect='*runEvents*' --callgrind-out-file="$counts" \
    "$program" "$events" "$modules" "$modules" "$load" "$wiring" >/dev/null 2>&1
# The file names its counters on an "events:" line and gives their totals on
# a "summary:" (or "totals:") line, in the same order.
awk -v n="$events" -v what="$modules modules, $load, $wiring" '
    /^events:/ { for (i = 2; i <= NF; i++) name[i] = $i }
    /^(summary|totals):/ { for (i = 2; i <= NF; i++) total[name[i]] = $i }
    END {
        printf "%s, per event: %.0f instructions, L1 data misses %.2f, last-level misses %.2f read + %.2f write\n",
            what, total["Ir"] / n, (total["D1mr"] + total["D1mw"]) / n, total["DLmr"] / n, total["DLmw"] / n
    }' "$counts"
