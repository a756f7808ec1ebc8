#!/usr/bin/env bash
# Times the whole program on the hardest task found (bench/search.sh hunts for it) against the
# trivial one, in one hyperfine run.
# Usage: bench/program.sh [path/to/dravochk]   (default: build/bench/dravochk)
set -euo pipefail
checker=$(realpath "${1:-build/bench/dravochk}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/trivial" "$work/hardest"
printf '10 3 4 6\n' > "$work/trivial/dravo.inp"
printf '0 1 1 0\n' > "$work/trivial/dravo.out"
printf '2146832175 1708144 2518867 -1255595\n' > "$work/hardest/dravo.inp"
printf '940 2 -427 16\n' > "$work/hardest/dravo.out"
# The checker exits with its line's length, never 0: hyperfine must not count that as failure.
hyperfine -N --warmup 50 --runs 2000 -i \
    -n trivial "env -C $work/trivial $checker" \
    -n hardest "env -C $work/hardest $checker"
