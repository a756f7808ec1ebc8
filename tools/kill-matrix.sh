#!/usr/bin/env bash
# Runs the kill matrix of packaging/solutions/ over a range of seeds and prints it: each solution
# by seed (its first failure, or "." when it passes every test) and, in full mode, each seed's
# tests by solutions. Fails unless every wrong solution fails on every seed and the accepted
# ones pass everything.
# Usage: tools/kill-matrix.sh [FIRST..LAST, default 1..40] [full|first-failure, default
#        first-failure] [CPU seconds per run, default 1]
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-1..40}
mode=${2:-first-failure}
cpu=${3:-1}
cmake --preset release > /dev/null
cmake --build build/release -j4 > /dev/null
build=$PWD/build/release
solutions=()
for entry in $(sed -n '/set(DRAVOCHK_SOLUTIONS/,/)/p' packaging/solutions/solutions.cmake |
               grep -o '[a-z0-9-]*=[a-z_]*'); do
    solutions+=("$entry=$build/tests/solutions/${entry%%=*}")
done
exec "$build/tests/kill_matrix" "$build/dravochk" "$build/dravochk-gen" "$cpu" "$seeds" "$mode" \
    "${solutions[@]}"
