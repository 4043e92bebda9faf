#!/bin/bash
# The real Setup from the distribution folder, on a virtual display, driven by
# key presses as a user would: forward through the three pages, "Готово", OK
# on the success message.  The home folder (drive C:) is a temporary folder
# with a Desktop.  Then the installed files are checked and the installed
# Quillmere4.3 is started through the installed launcher's Exec line, on the
# offscreen platform.
#
# Usage: setup_e2e.sh DIST_FOLDER.  Exit 77 (skipped) without Xvfb, xdotool or xclip.
set -u

dist=$(cd "${1:?usage: setup_e2e.sh DIST_FOLDER}" && pwd) || exit 1
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (apt-get install xvfb xdotool xclip)"; exit 77; }
done
for f in Setup Quillmere4.3 vocE-R vocR-E quillmere-runtime.so "Quillmere 4.3.desktop" quillmere.svg; do
    [ -f "$dist/$f" ] || fail "$dist/$f is missing: build the dist target"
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
mkdir -p "$home/Desktop" "$work/run"
chmod 700 "$work/run"

source "$(dirname "${BASH_SOURCE[0]}")/../support/virtual_display.sh"
start_virtual_display 1280x1024

# Started in the background, the function's own process becomes Setup.
run_setup() {
    cd "$home" && exec env -u QT_QPA_PLATFORM HOME="$home" XDG_RUNTIME_DIR="$work/run" "$dist/Setup"
}
start_on_display "$work/setup.log" run_setup
setup=$launched

# Waits for a visible window whose title matches $1 and that is none of the
# ids after it; prints its id.
wait_window() {
    local pattern=$1; shift
    for _ in $(seq 200); do
        for id in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
            local seen=
            for old in "$@"; do [ "$id" = "$old" ] && seen=1; done
            [ -z "$seen" ] && { echo "$id"; return 0; }
        done
        kill -0 "$setup" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
press() {  # focuses window $1 (waiting until it has the focus) and presses key $2
    xdotool windowfocus --sync "$1" && xdotool key "$2"
}

page=" Quillmere 4\.3$"
welcome=$(wait_window "$page") || fail "no welcome page; Setup said: $(cat "$work/setup.log")"
press "$welcome" Return                     # "Далее >", the page's default
agreement=$(wait_window "$page" "$welcome") || fail "no agreement page"
press "$agreement" space                    # "Лады >"
folder=$(wait_window "$page" "$welcome" "$agreement") || fail "no folder page"
press "$folder" space                       # "Готово"
message=$(wait_window "^Setup$") || fail "no message after the installation"
# Its text is selectable: a triple click on a line puts that line into the
# selection; the lines are gathered from the top of the box down.
eval "$(xdotool getwindowgeometry --shell "$message")"
said=
for y in $(seq 8 6 $((HEIGHT - 40))); do
    xdotool mousemove --window "$message" $((WIDTH / 2)) "$y" click --repeat 3 --delay 80 1
    sleep 0.2
    line=$(timeout 5 xclip -o -selection primary 2>/dev/null)
    [[ -n "$line" && "$said" != *"$line"* ]] && said+="$line"$'\n'
done
[[ "$said" == *"Программа успешно установлена!"* ]] || fail "the installation said: $said"
# It says where the program and its launchers went.
[[ "$said" == *"Программа: «C:\Program Files\Quillmere\Quillmere4.3»."* ]] || fail "the message names no program: $said"
[[ "$said" == *"Ярлык на рабочем столе: «C:\Desktop\Quillmere 4.3.desktop»."* ]] || fail "the message names no launcher: $said"
press "$message" Return                     # OK

for _ in $(seq 100); do kill -0 "$setup" 2>/dev/null || break; sleep 0.1; done
kill -0 "$setup" 2>/dev/null && fail "Setup did not end after the success message"
wait "$setup" || fail "Setup ended with status $?"

target="$home/Program Files/Quillmere"
for f in Quillmere4.3 vocE-R vocR-E; do
    cmp -s "$dist/$f" "$target/$f" || fail "$target/$f is not the shipped $f"
done
cmp -s "$dist/quillmere-runtime.so" "$home/.local/lib/quillmere-runtime.so" || fail "runtime library not in place"
launcher="$home/Desktop/Quillmere 4.3.desktop"
[ -f "$launcher" ] || fail "no launcher on the desktop"
exec_line=$(grep '^Exec=' "$launcher") || fail "launcher without Exec"
[ "$exec_line" = "Exec=\"$target/Quillmere4.3\"" ] || fail "launcher does not start the installed program: $exec_line"
menu="$home/.local/share/applications/org.quillmere.Quillmere.desktop"
[ -f "$menu" ] || fail "no launcher in the applications menu"
grep -qx "$exec_line" "$menu" || fail "the menu launcher does not start the installed program"
grep -qx "Icon=$target/quillmere.svg" "$menu" || fail "the menu launcher lacks the installed icon"
cmp -s "$dist/quillmere.svg" "$target/quillmere.svg" || fail "icon not installed beside the program"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$launcher" "$menu" || fail "the installed launchers do not validate"
fi

# Start the installed program as the launcher says, on the virtual display;
# it keeps running until ended, and creates its options file beside itself.
program=${exec_line#Exec=\"}
program=${program%\"}
(cd "$target" && exec env -u QT_QPA_PLATFORM HOME="$home" XDG_RUNTIME_DIR="$work/run" "$program") \
    >"$work/program.log" 2>&1 &
quill=$!
pids+=($quill)
# Its start is done when the known words file is there (options come first).
for _ in $(seq 100); do
    [ -f "$target/known" ] && break
    kill -0 "$quill" 2>/dev/null || break
    sleep 0.1
done
[ -f "$target/options" ] || fail "the installed Quillmere4.3 did not start in $target: $(cat "$work/program.log")"
[ -f "$target/known" ] || fail "the installed Quillmere4.3 did not finish its start in $target"
kill -0 "$quill" 2>/dev/null || fail "the installed Quillmere4.3 did not keep running: $(cat "$work/program.log")"

# Its windows are tied to the menu entry: the class of their WM_CLASS is the
# entry's StartupWMClass, and they carry the program's icon.
if command -v xprop >/dev/null; then
    wmclass=$(grep '^StartupWMClass=' "$menu") || fail "the menu launcher has no StartupWMClass"
    wmclass=${wmclass#StartupWMClass=}
    main=
    for _ in $(seq 100); do
        main=$(xdotool search --onlyvisible --name "^ ?Quillmere 4\.3$" 2>/dev/null | head -1)
        [ -n "$main" ] && break
        sleep 0.1
    done
    [ -n "$main" ] || fail "no main window on the display: $(cat "$work/program.log")"
    props=$(xprop -id "$main" WM_CLASS _NET_WM_ICON | head -c 2000)
    [[ "$props" == *"WM_CLASS(STRING) = \""*"\", \"$wmclass\""* ]] || fail "WM_CLASS does not match the menu entry: $props"
    [[ "$props" == *"_NET_WM_ICON(CARDINAL) = "* ]] || fail "the main window has no icon: $props"
fi
echo "Setup installed Quillmere 4.3 into $target; the installed program runs."
