#!/usr/bin/env bash
# The current program on the scalable network at 1k, 10k, 100k and 1M
# service nodes (two entities per leaf), in express mode. For each size it
# reports the events, the set-up time (a run that ends before its first
# event: building, initialisation, teardown), the whole run's time, events
# per second of the event loop, the peak memory and the bytes per service
# node and per entity (from a run without entities). Usage: bench/program_scaling.sh [build-dir] [sizes...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1k 10k 100k 1M)
program="$build/programs/quibrixv4.0"
[ -x "$program" ] || { echo "no program at $program: build first (Release)" >&2; exit 1; }
cd "$root/networks/scalable"

output=$(mktemp)
trap 'rm -f "$output"' EXIT
measure() {  # config, extra args... -> "seconds peakKB"; the run's output stays in $output
    { /usr/bin/time -f "TIME %e %M" "$program" -n .. -c "$1" "${@:2}"; } > "$output" 2>&1
    awk '/^TIME/ { print $2, $3 }' "$output"
}

printf "%-6s %10s %10s %10s %9s %9s %10s %9s %8s %8s\n" size nodes entities events setup_s total_s events/s peak_MiB B/node B/entity
for size in "${sizes[@]}"; do
    config="Nodes$size"
    read -r setup _ < <(measure "$config" --sim-time-limit=1ps)
    read -r _ nodesOnly < <(measure "$config" --sim-time-limit=1ps '--**.entitiesPerLeaf=0')
    read -r total peak < <(measure "$config")
    events=$(sed -n 's/.*event #\([0-9]*\).*/\1/p' "$output" | tail -1)
    loop=$(awk '/^\*\* Event #/ { t=$6 } END { sub(/s$/, "", t); print t }' "$output")
    nodes=$(awk -v s="$size" 'BEGIN { d = (s == "1k") ? 2 : (s == "10k") ? 3 : (s == "100k") ? 4 : 5; n = 0; p = 1; for (i = 0; i <= d; i++) { n += p; p *= 10 } print 10 * n }')
    entities=$(awk -v s="$size" 'BEGIN { d = (s == "1k") ? 2 : (s == "10k") ? 3 : (s == "100k") ? 4 : 5; print 2 * 10 * 10 ^ d }')
    rate=$(awk -v e="$events" -v t="$loop" 'BEGIN { printf "%.0f", (t > 0) ? e / t : 0 }')
    perNode=$(awk -v kb="$nodesOnly" -v n="$nodes" 'BEGIN { printf "%.0f", kb * 1024 / n }')
    perEntity=$(awk -v kb="$peak" -v base="$nodesOnly" -v n="$entities" 'BEGIN { printf "%.0f", (kb - base) * 1024 / n }')
    printf "%-6s %10s %10s %10s %9s %9s %10s %9.0f %8s %8s\n" "$size" "$nodes" "$entities" "$events" "$setup" "$total" "$rate" "$(awk -v kb="$peak" 'BEGIN { print kb / 1024 }')" "$perNode" "$perEntity"
done
