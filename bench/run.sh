#!/usr/bin/env bash
# What dravochk-run costs per test against a bare shell loop that starts the same program on the
# same tests: one right C solution on 200 small tests, one run at a time, in each containment
# mode (the machine's cgroups, and the subreaper forced). Compiling is left out: the program is
# given built (an executable SOLUTION is run as it is).
# Usage: bench/run.sh [path/to/dravochk-run] [tests]   (default: build/release/dravochk-run 200)
set -euo pipefail
runner=$(realpath "${1:-build/release/dravochk-run}")
count=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tests"
for i in $(seq 1 "$count"); do printf '10 3 4 6\n' > "$work/tests/$i.in"; done
cat > "$work/solution.c" <<'C'
#include <stdio.h>
int main(void) {
    long long s, x, y, z;
    if (scanf("%lld %lld %lld %lld", &s, &x, &y, &z) != 4) return 1;
    printf("0 1 1 0\n"); /* right for 10 3 4 6 */
    return 0;
}
C
gcc -O2 -o "$work/solution" "$work/solution.c"
now() { date +%s%N; }
per_test() { echo "$(( ($2 - $1) / count / 1000 )) us per test"; }

start=$(now)
for f in "$work"/tests/*.in; do
    "$work/solution" < "$f" > "$work/out"
done
echo "bare loop (run only): $(per_test "$start" "$(now)")"

start=$(now)
for f in "$work"/tests/*.in; do
    d=$(mktemp -d "$work/bare-XXXXXX")
    cp "$f" "$d/dravo.inp"
    (cd "$d" && "$work/solution" < "$f" > "$d/out")
    rm -rf "$d"
done
echo "bare loop (mkdir, copy, run, remove): $(per_test "$start" "$(now)")"

for mode in "" subreaper; do
    start=$(now)
    DRAVOCHK_RUN_CONTAINMENT=$mode "$runner" --jobs 1 --json="$work/m.json" "$work/tests" \
        "$work/solution" > /dev/null
    used=$(grep -o '"containment": "[^"]*"' "$work/m.json")
    echo "dravochk-run --jobs 1 ($used): $(per_test "$start" "$(now)")"
done
