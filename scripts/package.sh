#!/usr/bin/env bash
# Builds everything and makes the Debian packages quillmere_4.3-1_amd64.deb
# (the programs) and quillmere-data_4.3-1_all.deb (the dictionaries, which
# the first depends on) in the build folder (build/ or the folder given as
# $1), then prints their paths.
# Install them with: sudo apt install ./build/quillmere_4.3-1_amd64.deb ./build/quillmere-data_4.3-1_all.deb
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
scripts/install-deps.sh
scripts/build.sh "$dir"
(cd "$dir" && cpack -G DEB >/dev/null)
for deb in "$dir/quillmere_4.3-1_amd64.deb" "$dir/quillmere-data_4.3-1_all.deb"; do
  [ -f "$deb" ] || { echo "cpack made no $deb" >&2; exit 1; }
  echo "$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
done
