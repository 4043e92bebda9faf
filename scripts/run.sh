#!/usr/bin/env bash
# Installs what is missing, builds everything and starts Quillmere 4.3.
# Without a display it starts the program on a virtual display (Xvfb), types
# a word, saves a screenshot of the main window with its translation and
# prints the screenshot's path.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
program="$PWD/build/bin/Quillmere4.3"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi

echo "No display found: starting Quillmere 4.3 on a virtual display (Xvfb)."
shot="$PWD/build/quillmere-screenshot.png"
num=99
while [ -e "/tmp/.X11-unix/X$num" ]; do num=$((num + 1)); done
Xvfb ":$num" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
export DISPLAY=":$num"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
"$program" &
app=$!
for _ in $(seq 100); do xdotool search --name "Quillmere 4.3" >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
xdotool type --delay 120 "reading"
sleep 1
import -window root "$shot"
echo "Screenshot of the main window showing a translation: $shot"
