#!/usr/bin/env bash
# Builds the fuzzing harnesses with clang in build-fuzz/ and runs each one
# from its seeds (tests/fuzz/corpus/NAME) plus what earlier runs found
# (build-fuzz/tests/fuzz/corpus/NAME).
#   scripts/fuzz.sh                      every harness for 10 minutes
#   scripts/fuzz.sh SECONDS [NAME...]    every (or each named) harness for SECONDS
#   scripts/fuzz.sh --grow SECONDS [NAME...]
#       the same, then the tree's corpus of each harness is replaced by the
#       smallest set of inputs (libFuzzer's -merge=1) that covers what the
#       old corpus and the run's findings cover, so CI's short runs start
#       where this one ended
# A finding stops its harness, is saved as build-fuzz/tests/fuzz/findings/NAME-*
# and makes the script fail.  Each run ends with its number of executions.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
grow=0
if [ "${1:-}" = --grow ]; then
  grow=1
  shift
fi
seconds=${1:-600}
shift || true
dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DQUILL_FUZZ=ON -DQUILL_BENCH=OFF -DQUILL_DICTIONARIES=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ > /dev/null
fi
cmake --build "$dir" --target fuzz_all -j "$(nproc)"
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(dictionary counter export known options codepage paths vocbuild cards import
  epub office fb2 html subtitles pdf english)
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for name in "${names[@]}"; do
  work="$dir/tests/fuzz/corpus/$name"
  mkdir -p "$work" "$dir/tests/fuzz/findings"
  log="$dir/tests/fuzz/$name.log"
  # Leaks are left to the sanitizer leg of the tests: checked after every
  # input here they would cost about nine runs in ten.
  if "$dir/bin/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -detect_leaks=0 \
      -artifact_prefix="$dir/tests/fuzz/findings/$name-" "$work" "tests/fuzz/corpus/$name" > "$log" 2>&1; then
    result=ok
  else
    result=FAILED
    failed=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "fuzz_$name: $result, ${runs:-?} executions in ${seconds}s (log $log)"
  [ "$result" = ok ] || tail -30 "$log"
  if [ $grow = 1 ] && [ "$result" = ok ]; then
    merged="$dir/tests/fuzz/merged/$name"
    rm -rf "$merged"
    mkdir -p "$merged"
    "$dir/bin/fuzz_$name" -merge=1 -timeout=10 -rss_limit_mb=2048 -detect_leaks=0 \
      "$merged" "tests/fuzz/corpus/$name" "$work" > "$dir/tests/fuzz/$name.merge.log" 2>&1
    rm -f "tests/fuzz/corpus/$name"/*
    cp "$merged"/* "tests/fuzz/corpus/$name"/
    echo "fuzz_$name: corpus $(ls "tests/fuzz/corpus/$name" | wc -l) files, $(du -sk "tests/fuzz/corpus/$name" | cut -f1) KB"
  fi
done
exit $failed
