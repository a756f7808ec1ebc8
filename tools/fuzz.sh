#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time; any finding fails.
# Usage: tools/fuzz.sh [seconds per target, default 60] [extra libFuzzer flags...]
# New inputs go to a scratch folder; the checked-in corpus under fuzz/corpus/ is only read.
# To keep what a long run found: pass a folder of yours first with -merge=1, see the README.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
cmake --workflow --preset fuzz > /dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in fuzz_reader fuzz_judge; do
    name=${target#fuzz_}
    mkdir -p "$scratch/$name"
    echo "== $target for ${seconds}s"
    # -error_exitcode: a crash or disagreement fails the run; the artifact is kept in build/.
    build/fuzz/fuzz/$target -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build/fuzz/ "$@" \
        "$scratch/$name" "fuzz/corpus/$name" 2>&1 | grep -E '^(Done|stat::number_of_executed_units|==|SUMMARY|disagreement)' || true
    test "${PIPESTATUS[0]}" -eq 0
done
