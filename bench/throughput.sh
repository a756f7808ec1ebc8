#!/usr/bin/env bash
# Reading speed: an answer after 1 GiB of white space, judged from a cached file and from a pipe,
# side by side with `cat` of the same bytes in the same hyperfine run, and the peak memory of the
# checker on it and on a small answer.
# Usage: bench/throughput.sh [path/to/dravochk] [MiB of white space]   (needs hyperfine, GNU time)
set -euo pipefail
checker=$(realpath "${1:-build/bench/dravochk}")
mib=${2:-1024}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/file" "$work/pipe" "$work/small"
printf '10 3 4 6\n' | tee "$work/file/dravo.inp" "$work/pipe/dravo.inp" > "$work/small/dravo.inp"
printf '0 1 1 0\n' > "$work/small/dravo.out"
# Lines of 63 spaces, as a padded answer would have them, then the answer.
{
    (yes "$(printf '%63s' '')" || true) | head -c $((mib * 1024 * 1024))
    printf '0 1 1 0\n'
} > "$work/file/dravo.out"
mkfifo "$work/pipe/dravo.out" "$work/fifo"
cat "$work/file/dravo.out" > /dev/null # into the page cache
bytes=$(stat -c %s "$work/file/dravo.out")
echo "answer: $bytes bytes; checker: $checker"

json=$work/times.json
# The checker exits with its line's length, never 0: hyperfine must not count that as failure.
hyperfine --warmup 2 --runs "${RUNS:-10}" -i --export-json "$json" \
    -n 'cat, file' "cat $work/file/dravo.out" \
    -n 'dravochk, file' "cd $work/file && exec $checker" \
    -n 'cat, pipe' "cat $work/file/dravo.out > $work/fifo & exec cat $work/fifo" \
    -n 'dravochk, pipe' "cat $work/file/dravo.out > $work/pipe/dravo.out & cd $work/pipe && exec $checker"

# Mean times and the ratio of each checker run to the `cat` of the same bytes.
python3 - "$json" "$bytes" <<'EOF'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
gib = int(sys.argv[2]) / 2**30
print()
print("| source | cat | dravochk | ratio | dravochk rate |")
print("|---|---|---|---|---|")
for source in ("file", "pipe"):
    cat, ours = results["cat, " + source], results["dravochk, " + source]
    ratio = ours["mean"] / cat["mean"]
    print(f"| {source} | {cat['mean']:.3f} ± {cat['stddev']:.3f} s | "
          f"{ours['mean']:.3f} ± {ours['stddev']:.3f} s | {ratio:.2f} | {gib / ours['mean']:.1f} GiB/s |")
EOF

echo
for case in small file; do
    (cd "$work/$case" && /usr/bin/time -q -f "peak memory, $case answer: %M KiB (exit %x)" "$checker" > /dev/null) 2>&1 || true
done
