#!/usr/bin/env bash
# How long dravochk-stress takes to catch each wrong solution of packaging/solutions/ starting
# from no tests at all: for each, the task it failed first (counted from 1), the seconds until
# then, the runs spent making it plainer, and the task and verdict it printed.
# Usage: tools/stress-times.sh [SEED, default 1] [SECONDS to look, default 30]
# STRESS=PROGRAM runs another build of dravochk-stress on the same solutions.
set -euo pipefail
cd "$(dirname "$0")/.."
seed=${1:-1}
seconds=${2:-30}
cmake --preset release > /dev/null
cmake --build build/release -j4 > /dev/null
build=$PWD/build/release
printf '%-22s %6s %8s %7s  %s\n' solution task seconds plainer 'task and verdict'
for entry in $(sed -n '/set(DRAVOCHK_SOLUTIONS/,/)/p' packaging/solutions/solutions.cmake |
               grep -o '[a-z0-9-]*=[a-z_]*'); do
    name=${entry%%=*}
    kind=${entry##*=}
    [ "$kind" = accepted ] && continue
    set +e
    out=$("${STRESS:-$build/dravochk-stress}" "$build/tests/solutions/submissions/$kind/$name" \
        --seed "$seed" --seconds "$seconds" --jobs 4 2> "$build/stress-times.err")
    status=$?
    set -e
    if [ "$status" -ne 1 ]; then
        printf '%-22s %6s %8s %7s  %s\n' "$name" - - - "not caught (status $status)"
        continue
    fi
    read -r task after runs < <(sed -n 's/.*failed on task \([0-9]*\), after \([0-9.]*\) s; made plainer in \([0-9]*\) runs/\1 \2 \3/p' \
        "$build/stress-times.err")
    printf '%-22s %6s %8s %7s  %s\n' "$name" "$task" "$after" "$runs" "$(echo "$out" | paste -sd' ' | cut -c1-70)"
done
rm -f "$build/stress-times.err"
