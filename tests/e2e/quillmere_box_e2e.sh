#!/bin/bash
# The real Quillmere4.3 on a virtual display, driven by the mouse and keys as
# a user would: a click on "@" with no mail program anywhere opens a real
# message box with the author's address while the main window is visible;
# Return closes it, and the program must keep running with its window.
#
# Usage: quillmere_box_e2e.sh QUILLMERE_EXE.  Exit 77 (skipped) without Xvfb or xdotool.
set -u

exe=${1:?usage: quillmere_box_e2e.sh QUILLMERE_EXE}
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (apt-get install xvfb xdotool)"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

home="$work/home"
prog="$home/prog"
mkdir -p "$prog" "$work/run"
chmod 700 "$work/run"
cp "$exe" "$prog/Quillmere4.3"
printf 'cat\tn \xea\xee\xf8\xea\xe0\r\n' >"$prog/vocE-R"
printf '\xea\xee\xf8\xea\xe0\tcat\r\n' >"$prog/vocR-E"

source "$(dirname "${BASH_SOURCE[0]}")/../support/virtual_display.sh"
start_virtual_display 1024x768

# No mail handler and no mail program: "@" ends in the message box.  Started
# in the background, the function's own process becomes the program.
run_quillmere() {
    cd "$home" && exec env -u QT_QPA_PLATFORM HOME="$home" XDG_RUNTIME_DIR="$work/run" \
        XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_DATA_DIRS="$home/none" \
        BROWSER=false "$prog/Quillmere4.3"
}
start_on_display "$work/program.log" run_quillmere
quill=$launched

wait_window() {  # a visible window whose title matches $1; prints its id
    for _ in $(seq 150); do
        local id
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$quill" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

wait_gone() {  # no visible window whose title matches $1 any more
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

main=$(wait_window "^ Quillmere 4\.3$") || fail "no main window: $(cat "$work/program.log")"
xdotool windowfocus --sync "$main" 2>/dev/null
xdotool mousemove --window "$main" 42 14 click 1   # "@"
box=$(wait_window "^Quillmere4\.3$") || fail "no message box after '@': $(cat "$work/program.log")"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return                                 # OK
wait_gone "^Quillmere4\.3$" || fail "the message box is still open"
# The program answers a word typed afterwards with its translation popup, so
# it is still running and handling events, not merely not yet ended.
xdotool windowfocus --sync "$main" 2>/dev/null
xdotool type cat
wait_window "^Перевод:$" >/dev/null || fail "Quillmere4.3 ended or stopped answering when the message box was closed"
kill -0 "$quill" 2>/dev/null || fail "Quillmere4.3 ended when the message box was closed"
xdotool search --onlyvisible --name "^ Quillmere 4\.3$" >/dev/null || fail "the main window is gone"
echo "A real message box opened and closed; Quillmere4.3 runs on with its main window."
