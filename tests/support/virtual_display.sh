# Sourced by the end-to-end scripts: starts a virtual display of our own and
# exports DISPLAY.  A server that is ending removes its socket's name, and if
# a new server has taken the same display number meanwhile, clients of the
# new one can no longer reach it.  So each run takes a display number at
# random from a wide range rather than the lowest free one (which every run
# would share), and counts the display started only once a client has
# connected to it; otherwise it tries another number.  The server never
# resets (-noreset): by default it resets when its last client leaves, which
# the check's own client does just before the program under test connects.
#
# Needs: $work (a private folder), the array pids (ended by the caller's
# cleanup), fail().  Usage: start_virtual_display WIDTHxHEIGHT
start_virtual_display() {
    local size=$1 display
    display_size=$size
    for _ in 1 2 3 4 5 6 7 8; do
        rm -f "$work/display"
        Xvfb ":$((200 + RANDOM % 3800))" -noreset -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
        local server=$!
        pids+=("$server")
        for _ in $(seq 100); do
            [ -s "$work/display" ] && break
            kill -0 "$server" 2>/dev/null || break  # the number is taken
            sleep 0.1
        done
        if [ -s "$work/display" ]; then
            display=":$(tr -d '\n' <"$work/display")"
            if DISPLAY="$display" timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1; then
                export DISPLAY="$display"
                display_server=$server
                return 0
            fi
        fi
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
        sleep 0.2
    done
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}

# Usage: start_on_display LOG COMMAND...  Starts COMMAND in the background with
# its output in LOG, adds it to pids and sets $launched to its pid.  Should the
# program end at once because it could not reach the display at all, that is
# the server failing, not the program: the display is started afresh and the
# program with it, up to three times.  Returns once the program shows a
# window, has ended, or 30 s have passed; the caller's own checks follow.
start_on_display() {
    local log=$1; shift
    for attempt in 1 2 3; do
        "$@" >"$log" 2>&1 &
        launched=$!
        pids+=("$launched")
        for _ in $(seq 300); do
            kill -0 "$launched" 2>/dev/null || break
            xdotool search --onlyvisible --pid "$launched" >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        kill -0 "$launched" 2>/dev/null && return 0
        grep -q "could not connect to display" "$log" || return 0
        echo "attempt $attempt: the program could not reach $DISPLAY (server $(kill -0 "$display_server" 2>/dev/null && echo running || echo gone)): $(cat "$work/xvfb.log")" >&2
        kill "$display_server" 2>/dev/null
        wait "$display_server" 2>/dev/null
        start_virtual_display "$display_size"
    done
}
