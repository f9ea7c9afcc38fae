#!/usr/bin/env bash
# The browser environment's memory (VmRSS) over many requests and restarts
# on the scalable network's Nodes10k configuration: first plain status
# requests, then restarts (each concludes the run, tears the network down
# and builds it again), the RSS printed after every ten of them. Each of
# the server's 64 worker threads touches its stack the first time it
# serves a request: the RSS grows with the first 64 requests of any kind
# and then stays. Usage:
# bench/webenv_restart_memory.sh [build-dir] [requests] [restarts]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/webenvaddress.sh"
build="$(cd "${1:-$root/build}" && pwd)"
requests="${2:-100}"
restarts="${3:-100}"
program="$build/programs/quibrixv4.0"
[ -x "$program" ] || { echo "build first (Release): $program" >&2; exit 1; }
work="$(mktemp -d)"
cd "$root/networks/scalable"
"$program" -n .. -c Nodes10k -u Webenv --result-dir="$work/results" > "$work/webenv.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
url=$(webenv_address "$work/webenv.out")
rss() { awk '/VmRSS/ { print $2 }' "/proc/$server/status"; }
curl -sS "${url}api/status" > /dev/null  # answered once the network has initialised
echo "initialised: VmRSS $(rss) kB, threads $(awk '/Threads/ { print $2 }' "/proc/$server/status")"
report() {  # what, how many, command
    local line="$1:"
    for i in $(seq "$2"); do
        $3 > /dev/null
        [ $((i % 10)) -eq 0 ] && line="$line $i:$(rss)"
    done
    echo "$line (kB after so many)"
}
report "status requests" "$requests" "curl -sS ${url}api/status"
report "restarts" "$restarts" "curl -sS -X POST -d conclude=yes ${url}api/restart"
