#!/bin/bash
# "quillmere --lookup" as a key bound in the desktop's settings runs it: on a
# virtual display the primary selection holds "“Running,”" (set with xclip,
# as a user selects a word in a browser), a second start of the program with
# --lookup hands it to the running one and ends, and the running one types
# "Running" into its entry box and shows the translation of "running" in its
# popup.  The popup's text is read back as a user would copy it: F6 puts the
# keyboard into it, Ctrl+A Ctrl+C copies it, xclip reads the clipboard.
#
# Usage: quillmere_lookup_e2e.sh QUILLMERE_EXE.  Exit 77 (skipped) without
# Xvfb, xdotool or xclip.
set -u

exe=${1:?usage: quillmere_lookup_e2e.sh QUILLMERE_EXE}
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (apt-get install xvfb xdotool xclip)"; exit 77; }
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
# "бег" and "бежать" in code page 1251.
printf 'run\tv \xe1\xe5\xe6\xe0\xf2\xfc\r\nrunning\tn \xe1\xe5\xe3\r\n' >"$prog/vocE-R"
printf '\xe1\xe5\xe3\trunning\r\n' >"$prog/vocR-E"

source "$(dirname "${BASH_SOURCE[0]}")/../support/virtual_display.sh"
start_virtual_display 1024x768

# Always started in the background: the function's own process becomes the program.
run_quillmere() {
    cd "$home" && exec env -u QT_QPA_PLATFORM HOME="$home" XDG_RUNTIME_DIR="$work/run" \
        XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        QUILLMERE_SPEECH_ENGINE=none "$prog/Quillmere4.3" "$@"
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

main=$(wait_window "^ Quillmere 4\.3$") || fail "no main window: $(cat "$work/program.log")"

# The selection, then the key's command.
printf '“Running,”' | xclip -selection primary -i
[ "$(xclip -selection primary -o)" = '“Running,”' ] || fail "xclip did not set the primary selection"
run_quillmere --lookup >"$work/lookup.log" 2>&1 &
later=$!
for _ in $(seq 200); do kill -0 "$later" 2>/dev/null || break; sleep 0.1; done
kill -0 "$later" 2>/dev/null && { kill "$later"; fail "quillmere --lookup did not end"; }
wait "$later"
rc=$?
[ $rc -eq 0 ] || fail "quillmere --lookup exited with $rc: $(cat "$work/lookup.log")"
kill -0 "$quill" 2>/dev/null || fail "the running program ended: $(cat "$work/program.log")"
[ "$(xdotool search --name "^ Quillmere 4\.3$" | wc -l)" -eq 1 ] || fail "a second main window was opened"

wait_window "^Перевод:$" >/dev/null || fail "no translation popup after --lookup"
read_clipboard() {  # what Ctrl+A Ctrl+C copied, once it is there
    for _ in $(seq 50); do
        local text
        text=$(xclip -selection clipboard -o 2>/dev/null)
        [ -n "$text" ] && { printf '%s' "$text"; return 0; }
        sleep 0.1
    done
    return 1
}
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key F6 && sleep 0.3 && xdotool key ctrl+a ctrl+c
translation=$(read_clipboard) || fail "nothing could be copied from the popup"
[ "$translation" = "n бег" ] || fail "the popup shows '$translation', not the translation of running"
# Esc gives the keyboard back to the entry box, which holds the trimmed word.
printf '' | xclip -selection clipboard -i
xdotool key Escape && sleep 0.3 && xdotool key ctrl+a ctrl+c
entry=$(read_clipboard) || fail "nothing could be copied from the entry box"
[ "$entry" = "Running" ] || fail "the entry box holds '$entry', not Running"
echo "quillmere --lookup took “Running,” from the selection; the running program shows: $translation"
