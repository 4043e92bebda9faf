#!/usr/bin/env bash
# Compares the frequency count of quillmere-cli with a Python
# collections.Counter script following the same rules and with a
# `tr | sort | uniq -c` pipeline, on one corpus of real English (>= 100 MB)
# built from the texts installed on this machine into a temporary folder.
#
#   bench/bench_count_compare.sh [BUILD_DIR] [MEGABYTES]
#
# BUILD_DIR (default: build) holds bin/quillmere-cli and bin/bench_count.
# Prints for each whole run the throughput (MB/s, wall clock, best of RUNS=3)
# and the peak memory (maximum resident set size, from /usr/bin/time -v);
# then the in-process CountWords figures of bench_count, the speed-ups of
# CountWords and of the whole command, and whether the Python script and the
# command print the same list.  Reports only; never fails on the figures.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
megabytes=${2:-100}
cli=$build/bin/quillmere-cli
bench=$build/bin/bench_count
python=${PYTHON:-python3}

for tool in "$cli" "$bench"; do
    [[ -x $tool ]] || { echo "missing $tool: build the targets quillmere-cli and bench_count" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "missing /usr/bin/time: install the Debian package 'time'" >&2; exit 1; }
command -v "$python" >/dev/null || { echo "missing $python" >&2; exit 1; }

# Figures of an unoptimised build are not those of the programs as shipped.
echo "build type: $(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
corpus=$work/corpus.txt
mkdir "$work/program"
# A few known words, so the known test runs too.
printf 'the of and to a in is The It ' >"$work/program/known"

echo "Building the corpus ($megabytes MB) from the English texts of this machine..."
"$bench" --write-corpus "$corpus" "$megabytes"
size=$(stat -c %s "$corpus")
printf 'corpus: %d bytes\n\n' "$size"

# measure NAME COMMAND...: runs the command $runs times with its output to
# $work/NAME.out; keeps the best wall time and the highest peak memory, and
# prints them with the throughput.
runs=${RUNS:-3}
measure() {
    local name=$1
    shift
    local best="" peak=0 wall rss
    for ((i = 0; i < runs; i++)); do
        /usr/bin/time -v -o "$work/$name.time" "$@" >"$work/$name.out"
        wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {
                   n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' \
                   "$work/$name.time")
        rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/$name.time")
        if [[ -z $best ]] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$wall; fi
        if ((rss > peak)); then peak=$rss; fi
    done
    eval "wall_$name=$best rss_$name=$peak"
    awk -v n="$name" -v w="$best" -v r="$peak" -v s="$size" 'BEGIN {
        printf "%-8s %8.2f s  %8.1f MB/s  peak %7.1f MB (%.2f x the file)\n",
               n, w, s / 1e6 / w, r / 1024, r * 1024 / s }'
}

export LC_ALL=C
echo "Whole runs (best of $runs, wall clock):"
measure cli "$cli" count --dir "$work/program" "$corpus"
measure python "$python" "$here/bench_count_counter.py" "$corpus" "$work/program/known"
cat >"$work/pipeline.sh" <<'PIPE'
tr -cd "A-Za-z' \r\n" <"$1" | tr -s ' \r\n' '\n' | tr 'A-Z' 'a-z' | sort | uniq -c | sort -rn -s
PIPE
measure pipeline bash "$work/pipeline.sh" "$corpus"

echo
echo "In-process (Google Benchmark, same corpus):"
QUILL_COUNT_CORPUS=$corpus "$bench" --benchmark_out="$work/bench.json" --benchmark_out_format=json \
    --benchmark_counters_tabular=true 2>/dev/null | grep -E '^(Benchmark|BM_)'
wall_countwords=$("$python" -c '
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
print(min(b["real_time"] for b in runs if b["name"].startswith("BM_CountWords")) / 1000)' "$work/bench.json")

echo
awk -v c="$wall_cli" -v w="$wall_countwords" -v p="$wall_python" -v t="$wall_pipeline" 'BEGIN {
    printf "                                CountWords   the command, whole run\n"
    printf "speed-up over Python Counter: %8.1f x %12.1f x   (goal: 3 x)\n", p / w, p / c
    printf "speed-up over tr|sort|uniq:   %8.1f x %12.1f x   (goal: 10 x)\n", t / w, t / c }'
awk -v r="$rss_cli" -v s="$size" 'BEGIN {
    printf "peak memory of the command:   %.2f x the file (goal: well under 2 x)\n", r * 1024 / s }'

if cmp -s "$work/cli.out" "$work/python.out"; then
    echo "lists: the command and the Python script print the same JSON"
else
    echo "lists: the command and the Python script DIFFER"
fi
# The pipeline has no first spelling and no known words; compare the total.
total_cli=$(head -c 200 "$work/cli.out" | sed -n 's/^{"total":\([0-9]*\),.*/\1/p')
total_pipe=$(awk '{ s += $1 } END { print s }' "$work/pipeline.out")
echo "total words: command $total_cli, pipeline $total_pipe"

