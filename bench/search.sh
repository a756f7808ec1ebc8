#!/usr/bin/env bash
# The search's worst case for the whole program: hunts for the task on which the search works
# hardest, then starts the checker on it and on the trivial `10 3 4 6` in turn, RUNS times each,
# and prints the median of each and their ratio.
# Usage: bench/search.sh [checker [runs]]   (defaults: build/static/dravochk, 2000)
# Needs `cmake --workflow --preset bench` (for hunt and spawn) and the checker, by default from
# `cmake --workflow --preset static`.
set -euo pipefail
checker=${1:-build/static/dravochk}
runs=${2:-2000}
tools=${DRAVOCHK_BENCH_DIR:-build/bench/bench}
found=$("$tools/hunt")
echo "hardest tasks found (S X Y Z  least lines rounds values microseconds):"
echo "$found" | head -5
hardest=$(echo "$found" | head -1 | cut -d' ' -f1-4)
"$tools/spawn" "$checker" "$runs" "$hardest" "10 3 4 6"
