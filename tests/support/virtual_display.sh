# Sourced by the end-to-end scripts: starts a virtual display of our own and
# exports DISPLAY.  A server that is ending removes its socket's name, and if
# a new server has taken the same display number meanwhile, clients of the
# new one can no longer reach it.  So each run takes a display number at
# random from a wide range rather than the lowest free one (which every run
# would share), and counts the display started only once a client has
# connected to it; otherwise it tries another number.
#
# Needs: $work (a private folder), the array pids (ended by the caller's
# cleanup), fail().  Usage: start_virtual_display WIDTHxHEIGHT
start_virtual_display() {
    local size=$1 display
    for _ in 1 2 3 4 5 6 7 8; do
        rm -f "$work/display"
        Xvfb ":$((200 + RANDOM % 3800))" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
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
                return 0
            fi
        fi
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
        sleep 0.2
    done
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}
