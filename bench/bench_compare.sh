#!/usr/bin/env bash
# One run that sets our commands beside their peers, CPU time (user + system)
# and peak memory (maximum resident set size) from /usr/bin/time -v:
#   - quillmere-cli count against `wc -w`, a Python Counter following the same
#     word rules and `tr | sort | uniq -c`, on a generated 200 MB text and a
#     1 GB text (the English prose of this machine, repeated);
#   - a count of a 10 MB text of 1.2 million distinct words (memory);
#   - quillmere-cli translate of one word against `sdcv -n` on a StarDict copy
#     of the same Mueller data, built here from the dictd files.
#
#   bench/bench_compare.sh [BUILD_DIR]
#
# Texts go to $WORK (default: a fresh folder in BUILD_DIR) and are removed at
# the end.  RUNS (default 3) runs of each; the lowest CPU time is kept.
# SIZES (default "200 1000") are the text sizes in MB.  PEERS=fast leaves
# out the Python and sort pipelines (minutes on a 1 GB text).  Reports only;
# never fails on the figures.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cli=$build/bin/quillmere-cli
bench=$build/bin/bench_count
runs=${RUNS:-3}
sizes=${SIZES:-200 1000}
for tool in "$cli" "$bench" /usr/bin/time; do
    [[ -x $tool ]] || { echo "missing $tool" >&2; exit 1; }
done
# Figures of an unoptimised build are not those of the programs as shipped.
echo "build type: $(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)"
work=${WORK:-$(mktemp -d "$build/bench-compare.XXXXXX")}
mkdir -p "$work/program"
trap 'rm -rf "$work"' EXIT

# measure NAME COMMAND...: prints the lowest CPU time of $runs runs and the
# highest peak memory; sets cpu_NAME (seconds) and rss_NAME (KiB).
measure() {
    local name=$1
    shift
    local best="" peak=0 cpu rss
    for ((i = 0; i < runs; i++)); do
        /usr/bin/time -v -o "$work/time" "$@" >"$work/$name.out" 2>/dev/null || true
        cpu=$(awk -F': ' '/User time/ {u = $2} /System time/ {s = $2} END {print u + s}' "$work/time")
        rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time")
        if [[ -z $best ]] || awk -v a="$cpu" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$cpu; fi
        ((rss > peak)) && peak=$rss
    done
    printf -v "cpu_$name" '%s' "$best"
    printf -v "rss_$name" '%s' "$peak"
    awk -v n="$name" -v c="$best" -v r="$peak" 'BEGIN { printf "  %-10s %8.3f s CPU   peak %8.1f MiB\n", n, c, r / 1024 }'
}
ratio() {  # ratio LABEL A B GOAL
    awk -v l="$1" -v a="$2" -v b="$3" -v g="$4" 'BEGIN { printf "  %-34s %6.2f   (goal %s)\n", l, (b > 0 ? a / b : 0), g }'
}

export LC_ALL=${LC_ALL:-C.UTF-8}
for mb in $sizes; do
    text=$work/text$mb.txt
    "$bench" --write-corpus "$text" "$mb" >/dev/null 2>&1
    echo "count, $mb MB text ($(stat -c %s "$text") bytes):"
    measure cli "$cli" count --dir "$work/program" "$text"
    distinct=$(head -c 200 "$work/cli.out" | sed -n 's/.*"distinct":\([0-9]*\).*/\1/p')
    echo "  ($distinct distinct words)"
    measure wc wc -w "$text"
    ratio "our count / wc -w (CPU)" "$cpu_cli" "$cpu_wc" "<= 0.5"
    awk -v r="$rss_cli" -v d="$distinct" 'BEGIN { printf "  %-34s %6.1f MiB (goal <= 64 MiB + 100 B x %d = %.1f MiB)\n",
        "our peak memory", r / 1024, d, 64 + d * 100 / 1048576 }'
    if [[ ${PEERS:-all} != fast ]]; then
        measure python python3 "$here/bench_count_counter.py" "$text" "$work/program/known"
        printf 'tr -cd "A-Za-z'"'"' \\r\\n" <"$1" | tr -s " \\r\\n" "\\n" | tr A-Z a-z | sort | uniq -c | sort -rn -s\n' >"$work/pipeline.sh"
        measure pipeline bash "$work/pipeline.sh" "$text"
        ratio "our count / Python Counter (CPU)" "$cpu_cli" "$cpu_python" "report"
        ratio "our count / tr|sort|uniq (CPU)" "$cpu_cli" "$cpu_pipeline" "report"
    fi
    rm -f "$text"
done

echo "count, 10 MB text of 1.2 million distinct words:"
python3 - "$work/distinct.txt" <<'PY'
import random, sys
random.seed(3)
words = []
for i in range(1200000):
    x, w = i, ""
    while True:
        w += chr(97 + x % 26)
        x //= 26
        if x == 0:
            break
    words.append(w + "qqqq"[: random.randint(2, 4)])
open(sys.argv[1], "w").write(" ".join(words))
PY
measure distinct "$cli" count --dir "$work/program" "$work/distinct.txt"
awk -v r="$rss_distinct" 'BEGIN { printf "  %-34s %6.1f MiB (goal <= 200 MiB)\n", "our peak memory", r / 1024 }'

echo "translate of one word, whole process:"
if [[ ! -f $build/bin/vocE-R || ! -f $build/bin/vocR-E ]]; then
    echo "  no dictionaries in $build/bin: build first"
elif ! command -v sdcv >/dev/null; then
    echo "  sdcv is not installed (Debian package sdcv): no peer figure"
elif ! python3 "$here/make_stardict.py" "$work/stardict"; then
    echo "  no StarDict copy could be built (see the reason above): no peer figure"
elif ! "$cli" translate --dir "$build/bin" house | grep -q '"found":true'; then
    echo "  quillmere-cli translate does not find \"house\": no figure"
elif ! sdcv -n --data-dir "$work/stardict" house 2>/dev/null | grep -q -- '-->house'; then
    echo "  sdcv does not find \"house\" in the StarDict copy: no figure"
else
    # Both are checked to find the word once (a failing run would be timed
    # as a fast one).  One run is below the clock's resolution: 50 runs in a
    # loop, per run.
    loop='for ((k = 0; k < 50; k++)); do "$@" >/dev/null; done'
    echo "  (50 runs each, CPU per run in ms below)"
    measure translate bash -c "$loop" _ "$cli" translate --dir "$build/bin" house
    measure sdcv bash -c "$loop" _ sdcv -n --data-dir "$work/stardict" house
    # The same request through the companion's Qt module (what translate
    # cost before its quick path), for reference.
    QUILLMERE_CLI_FULL=1 measure full bash -c "$loop" _ "$cli" translate --dir "$build/bin" house
    awk -v a="$cpu_translate" -v b="$cpu_sdcv" -v f="$cpu_full" \
        'BEGIN { printf "  per run: ours %.2f ms, sdcv %.2f ms, ours through the Qt module %.2f ms\n", a * 20, b * 20, f * 20 }'
    ratio "our translate / sdcv -n (CPU)" "$cpu_translate" "$cpu_sdcv" "<= 1"
fi
