#!/usr/bin/env bash
# Line coverage of each parser by its harness's corpus (tests/fuzz/corpus/NAME),
# with clang's source-based coverage: builds the harnesses instrumented
# (QUILL_FUZZ_COVERAGE) in build-fuzz-cov/, runs each once over its corpus
# and prints llvm-cov's line figures for the files that harness parses with.
#   scripts/fuzz_coverage.sh [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${QUILL_COVERAGE_DIR:-build-fuzz-cov}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DQUILL_FUZZ=ON -DQUILL_FUZZ_COVERAGE=ON -DQUILL_BENCH=OFF \
    -DQUILL_DICTIONARIES=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ > /dev/null
fi
cmake --build "$dir" --target fuzz_all -j "$(nproc)"

# The parser each harness stands for: its source files.
declare -A parsers=(
  [dictionary]="dictionary/VocTable.cpp dictionary/VocLines.h"
  [counter]="frequency/WordTally.cpp frequency/ListItem.cpp"
  [export]="frequency/FrequencyExport.cpp"
  [known]="frequency/KnownWords.cpp frequency/KnownIndex.cpp"
  [options]="settings/Bgn.cpp"
  [codepage]="platform/Codepage1251.cpp"
  [paths]="platform/DriveTable.cpp"
  [vocbuild]="tools/vocbuild/Article.cpp"
  [cards]="frequency/StudyCards.cpp"
  [import]="frequency/KnownImport.cpp frequency/PlainText.cpp"
)
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(dictionary counter export known options codepage paths vocbuild cards import)
mkdir -p "$dir/coverage"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
for name in "${names[@]}"; do
  raw="$dir/coverage/$name.profraw"
  rm -f "$raw"
  LLVM_PROFILE_FILE="$raw" "$dir/bin/fuzz_$name" -runs=0 -detect_leaks=0 "tests/fuzz/corpus/$name" \
    > "$dir/coverage/$name.log" 2>&1
  llvm-profdata merge -sparse "$raw" -o "$dir/coverage/$name.profdata"
  pattern="^Filename"
  for f in ${parsers[$name]}; do pattern="$pattern|^$f "; done
  echo "== fuzz_$name ($(ls "tests/fuzz/corpus/$name" | wc -l) inputs)"
  llvm-cov report "$dir/bin/fuzz_$name" -instr-profile="$dir/coverage/$name.profdata" |
    sed 's|'"$PWD"'/||' | grep -E "$pattern" | awk 'NR > 1 { print $1, "lines", $8, "missed", $9, "cover", $10 }'
done
