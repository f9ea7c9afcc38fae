#!/usr/bin/env bash
# The browser environment's export of a large scalar file: bytes sent,
# wall time and the server's peak memory (VmHWM) after each form, asked
# for one after the other (VmHWM only grows, so the form that keeps the
# most, csv-wide, comes last). The file: one run of the scalable
# network's Nodes100k configuration (about 370 MB), made once into the work
# folder. Usage: bench/webenv_export_memory.sh [build-dir] [work-folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/webenvaddress.sh"
build="$(cd "${1:-$root/build}" && pwd)"
work="${2:-${TMPDIR:-/tmp}/quibrix-export-bench}"
program="$build/programs/quibrixv4.0"
[ -x "$program" ] || { echo "build first (Release): $program" >&2; exit 1; }
mkdir -p "$work/results"
file="$work/results/Nodes100k-#0.sca"
if [ ! -s "$file" ]; then
    (cd "$root/networks/scalable" && prlimit --as=8000000000 "$program" -n .. -c Nodes100k --result-dir="$work/results" -s)
fi
printf "file: %s, %.0f MB\n" "$file" "$(awk -v b="$(stat -c %s "$file")" 'BEGIN { print b / 1e6 }')"

# The demonstration network under the browser environment, its results view on the folder.
cd "$root/networks/demo"
"$program" -n .. -u Webenv --result-dir="$work/results" > "$work/webenv.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
url=$(webenv_address "$work/webenv.out")
peak() { awk '/VmHWM/ { printf "%.0f", $2 / 1024 }' "/proc/$server/status"; }
echo "server started: VmHWM $(peak) MiB"
for format in csv json csv-wide; do
    start=$(date +%s.%N)
    bytes=$(curl -sS -o /dev/null -w '%{size_download}' "${url}api/results/export?every=sca&format=$format")
    end=$(date +%s.%N)
    printf "%-9s %7.0f MB sent in %6.2f s; server VmHWM %6s MiB\n" "$format" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" \
        "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$(peak)"
done
