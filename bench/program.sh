#!/usr/bin/env bash
# Times the whole program on its hardest task against the trivial one, in one hyperfine run.
# Usage: bench/program.sh [path/to/dravochk]   (default: build/bench/dravochk)
set -euo pipefail
checker=$(realpath "${1:-build/bench/dravochk}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/trivial" "$work/hardest"
printf '10 3 4 6\n' > "$work/trivial/dravo.inp"
printf '0 1 1 0\n' > "$work/trivial/dravo.out"
printf '2147479351 1372955 1207054 1674551\n' > "$work/hardest/dravo.inp"
printf '0 0 0 1\n' > "$work/hardest/dravo.out"
# The checker exits with its line's length, never 0: hyperfine must not count that as failure.
hyperfine -N --warmup 50 --runs 2000 -i \
    -n trivial "env -C $work/trivial $checker" \
    -n hardest "env -C $work/hardest $checker"
