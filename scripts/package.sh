#!/usr/bin/env bash
# Builds everything and makes the Debian package quillmere_4.3-1_amd64.deb
# in the build folder (build/ or the folder given as $1), then prints its path.
# Install it with: sudo apt install ./build/quillmere_4.3-1_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
scripts/install-deps.sh
scripts/build.sh "$dir"
(cd "$dir" && cpack -G DEB >/dev/null)
deb="$dir/quillmere_4.3-1_amd64.deb"
[ -f "$deb" ] || { echo "cpack made no $deb" >&2; exit 1; }
echo "$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
