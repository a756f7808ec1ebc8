#!/usr/bin/env bash
# The checker's start against the smallest programs that could do its job: an empty static C
# program (bench/start/empty.c), one that reads two small files with stdio
# (bench/start/two_files.c) and one that makes exactly the checker's system calls
# (bench/start/same_calls.c), all `gcc -O2 -static`. spawn starts each, on its task, in turn
# on one core, RUNS times a round; three rounds. Each round prints the medians and their ratios
# to the empty program; the last lines give, for each, the median of the three ratios, and with
# perf the page faults of one start.
# Usage: bench/start.sh [checker [last-checker]]
#   checker       default build/static/dravochk (`cmake --workflow --preset static`)
#   last-checker  another build to start beside it, on the same tasks
# Environment: RUNS (default 2000), CPU (the core to pin to; default the last one), HARDEST (the
# hardest task to start it on, "S X Y Z").
# Needs `cmake --workflow --preset bench` (for spawn and dravochk-solve) and gcc with the static
# C library.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
checker=$(realpath "${1:-build/static/dravochk}")
last=${2:+$(realpath "$2")}
runs=${RUNS:-2000}
cpu=${CPU:-$(($(nproc) - 1))}
hardest=${HARDEST:-2098663662 1877125 1877129 -1630645}
trivial="10 3 4 6"
tools=${DRAVOCHK_BENCH_DIR:-build/bench/bench}
spawn=$(realpath "$tools/spawn")
solve=$(realpath "$tools/../dravochk-solve")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -static "$here/start/empty.c" -o "$work/empty"
gcc -O2 -static "$here/start/two_files.c" -o "$work/two_files"
gcc -O2 -static "$here/start/same_calls.c" -o "$work/same_calls"

programs=("$work/empty" "$trivial" "$work/two_files" "$trivial" "$work/same_calls" "$trivial"
          "$checker" "$trivial" "$checker" "$hardest")
names=("empty program" "two small files" "the same calls" "checker, trivial" "checker, hardest")
if [ -n "$last" ]; then
    programs+=("$last" "$trivial" "$last" "$hardest")
    names+=("last build, trivial" "last build, hardest")
fi
for round in 1 2 3; do
    echo "round $round ($runs starts each, core $cpu):"
    taskset -c "$cpu" "$spawn" "$runs" "${programs[@]}" | tee "$work/round$round"
done
echo "median of the three rounds' ratios to the empty program:"
for i in "${!names[@]}"; do
    ratios=$(for round in 1 2 3; do sed -n "$((i + 1))p" "$work/round$round"; done |
        awk '{print $NF}' | sort -n | tr '\n' ' ')
    echo "  ${names[$i]}: $(echo "$ratios" | awk '{print $2}')   (rounds: $ratios)"
done
if command -v perf >/dev/null; then
    echo "page faults of one start (perf stat, mean of 20):"
    for i in "${!names[@]}"; do
        program=${programs[$((2 * i))]}
        task=${programs[$((2 * i + 1))]}
        dir="$work/faults$i"
        mkdir "$dir"
        echo "$task" > "$dir/dravo.inp"
        "$solve" "$dir/dravo.inp" > "$dir/dravo.out"
        # The checker exits with its line's length: perf's status is not looked at.
        faults=$(cd "$dir" && { perf stat -x, -r 20 -e page-faults "$program" 2>&1 >/dev/null || true; } |
            awk -F, '/page-faults/ {print $1}')
        echo "  ${names[$i]}: $faults"
    done
fi
