#!/usr/bin/env bash
# The count by the rules of English beside the default count on one corpus of
# real English prose (default 200 MB) built from the texts installed on this
# machine into a temporary folder: CPU and wall-clock time of each, in
# alternating pairs, and the median CPU ratio (bench_count_english.cpp).
#
#   bench/bench_count_english.sh [BUILD_DIR] [MEGABYTES] [PAIRS]
#
# QUILL_COUNT_CORPUS=FILE uses an existing corpus instead.  Reports only.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
megabytes=${2:-200}
pairs=${3:-7}
for tool in "$build/bin/bench_count" "$build/bin/bench_count_english"; do
    [[ -x $tool ]] || { echo "missing $tool: build the targets bench_count and bench_count_english" >&2; exit 1; }
done
corpus=${QUILL_COUNT_CORPUS:-}
if [[ -z $corpus ]]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    corpus=$work/corpus.txt
    "$build/bin/bench_count" --write-corpus "$corpus" "$megabytes"
fi
"$build/bin/bench_count_english" "$corpus" "$pairs"
