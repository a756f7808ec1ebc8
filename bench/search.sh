#!/usr/bin/env bash
# The search's worst case for the whole program: hunts for the tasks on which the search works
# hardest, then starts the checker on each of the TOP slowest and on the trivial `10 3 4 6` in
# turn, RUNS times each, and prints the medians and their ratio for each; the last line is the
# worst ratio. (Which of the hunt's top few is slowest in a fresh process varies with the noise
# of the timing, so several are started.)
# Usage: bench/search.sh [checker [runs [top]]]   (defaults: build/static/dravochk, 2000, 5)
# Needs `cmake --workflow --preset bench` (for hunt and spawn) and the checker, by default from
# `cmake --workflow --preset static`.
set -euo pipefail
checker=${1:-build/static/dravochk}
runs=${2:-2000}
top=${3:-5}
tools=${DRAVOCHK_BENCH_DIR:-build/bench/bench}
found=$("$tools/hunt")
echo "hardest tasks found (S X Y Z  least lines rounds values microseconds):"
echo "$found" | head -"$top"
worst=0
worst_task=
while read -r S X Y Z _; do
    out=$("$tools/spawn" "$runs" "$checker" "10 3 4 6" "$checker" "$S $X $Y $Z")
    echo "$out"
    ratio=$(echo "$out" | awk 'NR == 2 {print $NF}')
    if awk -v r="$ratio" -v w="$worst" 'BEGIN {exit !(r > w)}'; then
        worst=$ratio
        worst_task="$S $X $Y $Z"
    fi
done < <(echo "$found" | head -"$top")
echo "worst ratio $worst on $worst_task"
