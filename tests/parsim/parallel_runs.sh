#!/usr/bin/env bash
# Parallel runs under mpirun against the same configuration in one process:
#   parallel_runs.sh CASE PROGRAM FIXTURE SOURCE_ROOT MPIRUN WORKDIR RESULTS_TOOL
# The per-module log lines (grouped by event, the events ordered by time and
# module), the lines written at the end and the merged scalar file must
# equal those of the run in one process, and so must the merged vector
# file in everything but event numbers; the failure cases must stop every
# process with the error reported once.
set -uo pipefail
case_name=$1 program=$2 fixture=$3 root=$4 mpirun=$5 work=$6 results_tool=$7
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAILED: $*" >&2; exit 1; }
# Under the sanitizers, the processes mpirun starts check everything but
# leaks: Open MPI leaves allocations of plugins it has unloaded, which no
# suppression can name. The runs in one process keep the leak check.
# The processes share this machine: Open MPI's shared-memory path (pml
# ob1) spares each of them the probing of network transports at start.
# After a process ends with a non-zero status, mpirun signals the others
# and waits odls_base_sigkill_timeout seconds (1) for them to go, even when
# they are gone already (every failure case waited that second).
mpi() {
  local np=$1 env=()
  shift
  [ -n "${ASAN_OPTIONS:-}" ] && env=(-x "ASAN_OPTIONS=${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}")
  [ -n "${UBSAN_OPTIONS:-}" ] && env+=(-x "UBSAN_OPTIONS=$UBSAN_OPTIONS")
  timeout 300 "$mpirun" --oversubscribe --allow-run-as-root --mca pml ob1 --mca odls_base_sigkill_timeout 0 "${env[@]}" -np "$np" "$@"
}

# One line per event: time, module (the word before "(Class, id=N)"), then
# the event's log lines in order (progress lines name no module: left out);
# the lines written by finish(); the end reason once, without where each
# process stopped.
canonical() {
  awk '
    function flush() { if (key != "") print key "\t" body; key = "" }
    /^\*\* Event #/ {
      flush(); t = $4; sub(/^t=/, "", t)
      for (i = 5; i < NF; ++i) if ($(i + 1) ~ /^\(.*,$/) { key = t "\t" $i; body = "" }
      next
    }
    /^<!> / { flush(); reason = $0; sub(/ -- at .*/, "", reason); if (!seen[reason]++) print "end\t" reason; next }
    /^Calling finish\(\)/ { flush(); finishing = 1; next }
    /^End\.$/ { finishing = 0; next }
    finishing && NF { print "finish\t" $0; next }
    key != "" && NF { body = body "|" $0 }
    END { flush() }' "$@" | LC_ALL=C sort
}

# The scalar file without what tells runs apart: run id, date, process, folder.
scalars() { grep -v -e '^run ' -e '^attr datetime ' -e '^attr processid ' -e '^attr resultdir ' -e '^config result-dir ' -e '^config parallel-simulation ' "$1"; }

# A vector file as its values: one line per value with the vector's module,
# name and attributes, time and value, without what only tells processes
# apart (vector ids, event numbers). The values of a vector stay in order.
vector_values() {
  awk -F '\t' '
    /^vector / { split($0, f, " "); decl[f[2]] = f[3] " " f[4]; last = f[2]; next }
    /^attr / && last != "" { decl[last] = decl[last] " {" $0 "}"; next }
    /^[0-9]/ { print decl[$1] "\t" ++n[$1] "\t" $3 "\t" $4 }' "$1" | LC_ALL=C sort
}

compare_with_sequential() {
  local np=$1 folder=$2 config=$3; shift 3
  (cd "$folder" && "$program" -c "$config" --cmdenv-express-mode=false --cmdenv-redirect-output=true \
     --result-dir="$work/seq" "$@" --parallel-simulation=false) || fail "the run in one process failed"
  (cd "$folder" && mpi "$np" "$program" -c "$config" --cmdenv-express-mode=false --cmdenv-redirect-output=true \
     --result-dir="$work/par" "$@") || fail "the parallel run failed"
  local outputs=("$work"/par/*-p*.out)
  [ ${#outputs[@]} -eq "$np" ] || fail "expected $np process logs, found ${#outputs[@]}"
  canonical "$work"/seq/*.out > "$work/seq.events"
  canonical "${outputs[@]}" > "$work/par.events"
  [ "$(grep -c . "$work/seq.events")" -gt 3 ] || fail "the run in one process logged next to nothing"
  diff "$work/seq.events" "$work/par.events" > "$work/events.diff" || { head -20 "$work/events.diff"; fail "the logs differ"; }
  for sca in "$work"/seq/*.sca; do
    [ -e "$sca" ] || continue
    merged="$work/par/$(basename "$sca")"
    [ -e "$merged" ] || fail "no merged scalar file $merged"
    diff <(scalars "$sca") <(scalars "$merged") || fail "the merged scalars differ"
    grep -q "^attr partition $((np - 1))\$" "${merged%.sca}-p$((np - 1)).sca" || fail "the last process's scalar file does not name its partition"
    [ "$(grep -h '^run ' "$merged" "${merged%.sca}"-p*.sca | sort -u | grep -c .)" -eq 1 ] ||
      fail "the processes' scalar files name different runs"
  done
  for vec in "$work"/seq/*.vec; do
    [ -e "$vec" ] || continue
    merged="$work/par/$(basename "$vec")"
    [ -e "$merged" ] || fail "no merged vector file $merged"
    [ "$(vector_values "$vec" | grep -c .)" -gt 0 ] || fail "the run in one process recorded no vector values"
    diff <(vector_values "$vec") <(vector_values "$merged") > "$work/vectors.diff" ||
      { head -20 "$work/vectors.diff"; fail "the merged vectors differ"; }
    diff <("$results_tool" query "$vec" | cut -d' ' -f2- | LC_ALL=C sort) <("$results_tool" query "$merged" | cut -d' ' -f2- | LC_ALL=C sort) ||
      fail "the results tool reads the merged vectors differently"
  done
}

# Runs a failing parallel run; its standard error in $work/err.
expect_failure() {
  local np=$1 folder=$2; shift 2
  (cd "$folder" && mpi "$np" "$@" > "$work/out" 2> "$work/err") && fail "the run did not fail"
  grep -q -e 'Sanitizer' -e 'runtime error:' "$work/err" && { cat "$work/err"; fail "a sanitizer found a fault"; }
  true
}

models="$root/networks"
case "$case_name" in
  scalable_np2) compare_with_sequential 2 "$root/networks/scalable" Parallel2 -n .. ;;
  scalable_np4) compare_with_sequential 4 "$root/networks/scalable" Parallel4 -n .. ;;
  small_tree_np4)
    # Four trees of seven nodes under a peer ring, one tree per process
    # (the lines bench/parsim_partitions.py 4 4 2 2 5 prints), to a time limit.
    trees=()
    for p in 0 1 2 3; do
      trees+=("--**.cse[$p..$p].partition-id=$p" "--**.cse[$((4 + 2 * p))..$((5 + 2 * p))].partition-id=$p"
              "--**.cse[$((12 + 4 * p))..$((15 + 4 * p))].partition-id=$p" "--**.ae[$((20 * p))..$((20 * p + 19))].partition-id=$p")
    done
    compare_with_sequential 4 "$root/networks/scalable" ParallelBase -n .. --**.roots=4 --**.fanout=2 --**.depth=2 \
      --**.entitiesPerLeaf=5 --sim-time-limit=20s "--**.result-recording-modes=all" "${trees[@]}" ;;
  one_process_np1)
    # A parallel run of one process: it alone decides that no event is left.
    program=$fixture compare_with_sequential 1 "$root/tests/kernel/cmdenv" General -n . --parallel-simulation=true --**.partition-id=0 ;;
  merged_scalars_np2)
    program=$fixture compare_with_sequential 2 "$root/tests/kernel/cmdenv" General -n . --parallel-simulation=true \
      --**.t[1].partition-id=1 --**.partition-id=0 ;;
  packing_error)
    expect_failure 2 "$root/tests/parsim" "$program" -n ".;$models" -c QueryAcross
    [ "$(grep -c 'Parsim error: No doParsimPacking() function for type omnetpp::cGate\*' "$work/err")" -eq 1 ] ||
      { cat "$work/err"; fail "expected the packing error once"; }
    grep -q 'stopped by an error in process 0' "$work/out" || fail "process 1 did not stop for process 0's error" ;;
  zero_delay_link)
    expect_failure 2 "$root/tests/parsim" "$program" -n ".;$models" -c ZeroDelayAcross
    grep -q '^<!> Error: \./Across\.ned:[0-9]*: the connection ZeroDelayAcross\.cse\[0\]\.provider\$o\[0\] --> ZeroDelayAcross\.cse\[1\]\.customer\$i\[0\] links partition 0 to partition 1 without a positive delay' "$work/err" ||
      { cat "$work/err"; fail "expected the link error with its file and line"; }
    grep -q 'an entity and its service node must always share a partition' "$work/err" || fail "the error does not say where entities belong" ;;
  error_in_one_process)
    expect_failure 2 "$root/tests/kernel/cmdenv" "$fixture" -n . -c Failing --parallel-simulation=true \
      --**.f.partition-id=1 --**.partition-id=0 --result-dir="$work/results"
    [ "$(grep -c 'failing as told' "$work/err")" -eq 1 ] || { cat "$work/err"; fail "expected the error once"; }
    grep -q 'stopped by an error in process 1' "$work/out" || fail "process 0 did not stop for process 1's error"
    grep -q 'Calling finish' "$work/out" && fail "finish() ran after the error" ;;
  error_in_finish)
    # finish() fails in process 1 only: process 0, done with its own, must
    # not wait for process 1's scalars; both exit non-zero.
    expect_failure 2 "$root/tests/kernel/cmdenv" "$fixture" -n . -c Failing --parallel-simulation=true --**.f.inFinish=true \
      --**.f.partition-id=1 --**.partition-id=0 --result-dir="$work/results" --cmdenv-redirect-output=true
    [ "$(cat "$work/err" "$work"/results/*.out | grep -c 'failing as told in finish()')" -eq 1 ] ||
      { cat "$work/err" "$work"/results/*.out; fail "expected the error of finish() once"; }
    grep -q 'stopped by an error in process 1' "$work"/results/*-p0.out || fail "process 0 did not stop for process 1's error"
    [ ! -e "$work/results/Failing-#0.sca" ] || fail "a merged scalar file was written although a process failed"
    grep -q 'Calling finish' "$work"/results/*.out || fail "finish() did not run" ;;
  setup_error_in_one_process)
    # Only process 1 sets up the statistics of its module, and fails at it.
    expect_failure 2 "$root/tests/kernel/cmdenv" "$fixture" -n . --parallel-simulation=true --**.t[1].partition-id=1 \
      --**.partition-id=0 "--**.t[1].value.result-recording-modes=bogus" --result-dir="$work/results" --cmdenv-redirect-output=true
    [ "$(grep -c 'unknown recording mode "bogus"' "$work/err")" -eq 1 ] || { cat "$work/err"; fail "expected the set-up error once"; }
    grep -q 'stopped by an error in process 1' "$work"/results/*-p0.out || fail "process 0 did not stop for process 1's error" ;;
  merge_not_written)
    # Process 0 cannot write the merged scalars (a folder that is not empty
    # has their name): it says so, process 1 stops for it, and neither
    # waits for the other.
    mkdir -p "$work/results/General-#0.sca/kept"
    expect_failure 2 "$root/tests/kernel/cmdenv" "$fixture" -n . --parallel-simulation=true --**.t[1].partition-id=1 \
      --**.partition-id=0 --result-dir="$work/results" --cmdenv-redirect-output=true
    [ "$(grep -c 'for the merged scalars' "$work/err")" -eq 1 ] || { cat "$work/err"; fail "expected the error of the merge once"; }
    grep -q 'stopped by an error in process 0' "$work"/results/*-p1.out || fail "process 1 did not stop for process 0's error" ;;
  end_in_one_process)
    # The other process ends the run at 1.5 s: both end with its reason, and
    # finish() runs in both. (The ticker's process has no link to it, so
    # nothing holds it back: it may have ticked past 1.5 s meanwhile, as a
    # process may run ahead by the delay of its links.)
    (cd "$root/tests/kernel/cmdenv" && mpi 2 "$fixture" -n . --network=Ending --**.e.at=1.5s --**.t.count=3 \
       --parallel-simulation=true --**.e.partition-id=1 --**.partition-id=0 --result-dir="$work/results" \
       > "$work/out" 2> "$work/err") || { cat "$work/err"; fail "the run did not end cleanly"; }
    [ "$(grep -c '<!> Simulation stopped with endSimulation() -- at t=1.5s' "$work/out")" -eq 2 ] ||
      { cat "$work/out"; fail "expected both processes to end at t=1.5s by endSimulation()"; }
    [ "$(grep -c 'Calling finish()' "$work/out")" -eq 2 ] || fail "finish() did not run in both processes"
    grep -q 'tick 1 of t' "$work/out" || fail "the ticker did not run" ;;
  partition_id_errors)
    expect_failure 2 "$root/tests/kernel/cmdenv" "$fixture" -n . -c Failing --parallel-simulation=true --**.f.partition-id=1
    grep -q 'module Failing.t has no partition-id: in a parallel run every simple module needs one' "$work/err" ||
      { cat "$work/err"; fail "expected the missing partition-id error"; }
    expect_failure 2 "$root/tests/kernel/cmdenv" "$fixture" -n . -c Failing --parallel-simulation=true --**.partition-id=2
    grep -q "partition-id 2 of module Failing.t is outside the run's 2 processes (0..1)" "$work/err" ||
      { cat "$work/err"; fail "expected the partition-id range error"; } ;;
  init_draws_np2)
    # Drawers alternate between the processes in module order and draw
    # from their stream and from rand() in both stages of initialisation,
    # each a different count: every process must draw what the run in one
    # process draws for its modules.
    program=$fixture compare_with_sequential 2 "$root/tests/parsim" Drawing -n ".;$models"
    grep -q 'received drew' "$work"/par/*-p1.out || fail "no message sent during initialisation arrived in process 1" ;;
  init_draws_apart_np2)
    # Neither process builds the other's drawers (no link reaches them): the
    # generators' state still goes from process to process in module order.
    program=$fixture compare_with_sequential 2 "$root/tests/parsim" DrawingApart -n ".;$models" ;;
  init_draws_lazily_np3)
    # Processes initialise their modules before the state comes, and wait
    # for it only where a module draws (from its stream, rand(), random(),
    # or reseeding with srand(), srandom()); runs that draw nothing hand
    # it on when it comes.
    program=$fixture compare_with_sequential 3 "$root/tests/parsim" Picking -n ".;$models" ;;
  init_rewired_np2)
    # Modules link themselves anew while they are initialised: the second
    # stage must reach the new channels (it may not just go over what the
    # first one met).
    program=$fixture compare_with_sequential 2 "$root/tests/parsim" Rewiring -n ".;$models"
    grep -q "r\[1\]'s channel was initialised in stages \"1\"" "$work"/par/*-p1.out || fail "process 1 did not initialise the new channel" ;;
  compound_draws)
    # Every process initialises the compound modules: a draw there, from
    # its stream or from rand(), cannot be the one draw of a run in one
    # process.
    for fromRand in false true; do
      (cd "$root/tests/parsim" && "$fixture" -n ".;$models" -c CompoundDrawing --parallel-simulation=false \
         --**.g.fromRand=$fromRand --result-dir="$work/seq" > "$work/out") || fail "the run in one process failed"
      expect_failure 2 "$root/tests/parsim" "$fixture" -n ".;$models" -c CompoundDrawing --**.g.fromRand=$fromRand \
        --result-dir="$work/results"
      grep -q 'CompoundDrawing.g: drew random numbers in initialize(): in a parallel run every process initialises the compound modules' "$work/err" ||
        { cat "$work/err"; fail "expected the error of the compound module drawing (from rand(): $fromRand)"; }
    done ;;
  build_error_in_one_process)
    # Only process 1 builds t[1]'s parameters (process 0 has a placeholder
    # without them), and fails at it: process 0 must not wait for it.
    expect_failure 2 "$root/tests/kernel/cmdenv" "$fixture" -n . --parallel-simulation=true --**.t[1].partition-id=1 \
      --**.partition-id=0 "--**.t[1].count=nosuch" --result-dir="$work/results" --cmdenv-redirect-output=true
    [ "$(grep -c 'nosuch' "$work/err")" -eq 1 ] || { cat "$work/err"; fail "expected the error of t[1]'s parameter once"; }
    grep -q 'stopped by an error in process 1' "$work"/results/*-p0.out || fail "process 0 did not stop for process 1's error" ;;
  framework_options_np2)
    # The framework's other parsim options: honoured (laziness, the number
    # of partitions, the lookahead class), or accepted with a note.
    options=(--parsim-debug=false --parsim-mpicommunications-mpibuffer=1048576 --parsim-nullmessageprotocol-laziness=0.25
             --parsim-nullmessageprotocol-lookahead-class=cLinkDelayLookahead --parsim-num-partitions=2)
    compare_with_sequential 2 "$root/networks/scalable" Parallel2 -n .. "${options[@]}"
    for p in 0 1; do
      grep -q '^Note: parsim-debug has no effect' "$work"/par/*-p$p.out || fail "process $p did not say that parsim-debug has no effect"
      grep -q '^Note: parsim-mpicommunications-mpibuffer has no effect' "$work"/par/*-p$p.out || fail "no note on the MPI buffer"
    done
    expect_failure 2 "$root/networks/scalable" "$program" -n .. -c Parallel2 --parsim-nullmessageprotocol-laziness=1.5
    grep -q 'parsim-nullmessageprotocol-laziness must be between 0 and 1' "$work/err" || { cat "$work/err"; fail "expected the laziness error"; }
    expect_failure 2 "$root/networks/scalable" "$program" -n .. -c Parallel2 --parsim-num-partitions=3
    grep -q 'parsim-num-partitions is 3, but the run has 2 processes' "$work/err" || { cat "$work/err"; fail "expected the partition count error"; } ;;
  *) fail "no such case $case_name" ;;
esac
echo "ok: $case_name"
