#!/usr/bin/env bash
# Peak resident memory of the checker on a small answer and on one with 100 MB of white space
# before its integers. Usage: bench/memory.sh [path/to/dravochk]   (needs GNU time)
set -euo pipefail
checker=$(realpath "${1:-build/release/dravochk}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/small" "$work/huge"
printf '10 3 4 6\n' | tee "$work/small/dravo.inp" > "$work/huge/dravo.inp"
printf '0 1 1 0\n' > "$work/small/dravo.out"
{ head -c 104857600 /dev/zero | tr '\0' ' '; printf '0 1 1 0\n'; } > "$work/huge/dravo.out"
for case in small huge; do
    for run in 1 2 3; do
        (cd "$work/$case" && /usr/bin/time -f "$case: %M KiB peak, %e s, exit %x" "$checker" > /dev/null) 2>&1 || true
    done
done
