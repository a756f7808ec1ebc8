#!/usr/bin/env bash
# The mutant matrix on every seed from 1 to 40 (the test mutant_matrix, label "mutants", runs
# three when the release preset turns DRAVOCHK_MUTANT_MATRIX on): every first-order mutant of the
# correct solutions enumerate, residues and floor-sum that is not equivalent must fail the
# generated tests of each seed at 2 s of CPU per test.
# Writes the report (counts per solution and operator, the survivors of each seed, each survivor
# with its diff and a task it fails) to build/release/mutants-report.md and prints its table;
# exit status 1 when a mutant survives some seed. See tools/mutants.py and docs/mutants.md.
# Usage: bench/mutants.sh [SEEDS, default 1..40] [JOBS, default nproc] [more options of mutants.py]
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-1..40}
jobs=${2:-$(nproc)}
shift $(($# > 2 ? 2 : $#))
cmake --preset release > /dev/null
cmake --build build/release -j"$jobs" > /dev/null
exec python3 tools/mutants.py --build build/release --seeds "$seeds" --jobs "$jobs" \
    --work build/release/mutants-bench-work --report build/release/mutants-report.md "$@"
