#!/usr/bin/env bash
# Configures and builds everything (programs, tools, dictionaries, tests,
# benchmarks) into build/ or the folder given as $1, with extra CMake options
# after it.  Incremental: fast when nothing changed.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "$@"
elif [ $# -gt 0 ]; then
  cmake "$dir" "$@" > /dev/null
fi
cmake --build "$dir" -j "$(nproc)"
