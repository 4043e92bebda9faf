#!/usr/bin/env bash
# How well English rules group real prose by dictionary form: three texts
# from what Debian installs (the licences of /usr/share/common-licenses, the
# info manuals of coreutils, grep, gzip, diffutils, find, ed and bc, and a
# novel-sized text of about 400,000 words assembled from the prose of the
# fortunes package), their words' dictionary forms from bench/lemma_forms,
# and the report of bench/lemma_quality.py against WordNet (wordnet-base):
# running words grouped under a wrong base, inflected forms left ungrouped,
# with the words behind both.
#   bench/lemma_quality.sh [BUILD_DIR] [--suffix-rules]   (default build)
# --suffix-rules reports the grouping without English rules, for comparison.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
mode=${2:-}
voc="$build/bin/vocE-R"
[ -f "$voc" ] || { echo "$voc is missing: build the dictionaries first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat /usr/share/common-licenses/* > "$work/licences.txt" 2>/dev/null || true
for m in coreutils grep gzip diffutils find ed bc; do
  zcat /usr/share/info/$m.info*.gz 2>/dev/null || true
done > "$work/manuals.txt"
f=/usr/share/games/fortunes
for n in literature people humorists love wisdom men-women songs-poems miscellaneous work education politics \
         science art food pets sports fortunes riddles platitudes goedel magic medicine news kids law cookie \
         definitions drugs ethnic family; do
  [ -f "$f/$n" ] && grep -v '^%$' "$f/$n"
done > "$work/novel.txt" || true

for t in licences manuals novel; do
  [ -s "$work/$t.txt" ] || { echo "$t: no text here (install fortunes and the info manuals)"; continue; }
  "$build/bin/lemma_forms" $mode "$voc" "$work/$t.txt" > "$work/$t.tsv" 2> "$work/$t.err"
  echo "-- $t: $(cat "$work/$t.err")"
done
python3 bench/lemma_quality.py "$voc" "$work"/*.tsv
