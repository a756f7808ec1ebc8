#!/usr/bin/env bash
# Runs the kill matrix of packaging/solutions/ over a range of seeds with dravochk-run and prints
# it: each solution's first failure by seed ("." when it passes every test) and, in full mode,
# each seed's tests by solutions. Fails unless every wrong solution fails on every seed as its
# folder says and the accepted ones pass everything (and, in full mode, every test fails some
# wrong solution).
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
solutions=""
for entry in $(sed -n '/set(DRAVOCHK_SOLUTIONS/,/)/p' packaging/solutions/solutions.cmake |
               grep -o '[a-z0-9-]*=[a-z_]*'); do
    solutions+="$build/tests/solutions/submissions/${entry##*=}/${entry%%=*};"
done
exec cmake -DRUN="$build/dravochk-run" -DGEN="$build/dravochk-gen" \
    -DWORK="$build/tests/kill-matrix-script-work" -DFIRST="${seeds%%..*}" -DLAST="${seeds##*..}" \
    -DMODE="$mode" -DCPU="$cpu" -DJOBS=4 "-DSOLUTIONS=${solutions%;}" -P tests/kill-matrix.cmake
