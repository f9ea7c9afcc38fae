#!/usr/bin/env bash
# Reading a large scalar file with quibrix-results: wall time, MB/s of file
# read and peak memory of three commands over one file.
#
# The file: the scalable network's 1,000,000-node run with every signal
# recorded as a scalar would need far more than 8 GiB to run (see the
# figures in the closing note), so the file is ten runs of the 100,000-node
# network (Nodes100k, seed sets 0..9) joined into one scalar file of ten
# runs, as output-scalar-file-append writes them: 22 million scalars, the
# size of the 1,000,000-node run's file. It is made once into the work
# folder and reused. A scalar file given as the third argument (the
# Nodes1M run's own, say) is read instead.
# Usage: bench/results_reading.sh [build-dir] [work-folder] [scalar file]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="${2:-${TMPDIR:-/tmp}/quibrix-results-bench}"
program="$build/programs/quibrixv4.0"
tool="$build/programs/results/quibrix-results"
[ -x "$program" ] && [ -x "$tool" ] || { echo "build first (Release): $program, $tool" >&2; exit 1; }
mkdir -p "$work"
file="${3:-$work/ten-100k-runs.sca}"
if [ -n "${3:-}" ] && [ ! -s "$file" ]; then
    echo "no such scalar file: $file" >&2
    exit 1
fi
if [ ! -s "$file" ]; then
    (cd "$root/networks/scalable" &&
        prlimit --as=8000000000 "$program" -n .. -c Nodes100k --repeat=10 -j 2 --result-dir="$work/runs" -s)
    # One "version" line at the top, then the runs one after the other.
    awk 'FNR > 1 || NR == 1' "$work"/runs/Nodes100k-#*.sca > "$file.part"
    mv "$file.part" "$file"
    rm -rf "$work/runs"
fi
bytes=$(stat -c %s "$file")
printf "file: %s, %.0f MB, %s lines\n" "$file" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" "$(wc -l < "$file")"

measure() {  # label, arguments...
    local label="$1"
    shift
    /usr/bin/time -f "%e %M" -o "$work/time" "$tool" "$@" "$file" > "$work/out"
    read -r seconds peakKB < "$work/time"
    printf "%-34s %6.2f s %7.0f MB/s %6.0f MiB peak, %s lines out\n" "$label" "$seconds" \
        "$(awk -v b="$bytes" -v s="$seconds" 'BEGIN { print b / 1e6 / s }')" "$(awk -v k="$peakKB" 'BEGIN { print k / 1024 }')" "$(wc -l < "$work/out")"
}
measure "query nodes' queries*" query -f 'module =~ "**.cse[*]" AND name =~ "queries*"'
measure "summary over nodes of answers*" summary --modules sum -f 'name =~ "answers*"'
measure "export csv of ae[17]" export -f 'module =~ "**.ae[17]"'
