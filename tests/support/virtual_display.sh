# Sourced by the end-to-end scripts: starts a virtual display of our own and
# exports DISPLAY.  Xvfb writes its display number when it listens, yet a
# server of another run that is shutting down at that moment can still take
# the socket's name away, so a display counts as started only once a client
# has connected to it; otherwise the next server is started.
#
# Needs: $work (a private folder), the array pids (ended by the caller's
# cleanup), fail().  Usage: start_virtual_display WIDTHxHEIGHT
start_virtual_display() {
    local size=$1 attempt display
    for attempt in 1 2 3 4 5; do
        rm -f "$work/display"
        Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
        local server=$!
        pids+=("$server")
        for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
        if [ -s "$work/display" ]; then
            display=":$(tr -d '\n' <"$work/display")"
            if DISPLAY="$display" timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1; then
                export DISPLAY="$display"
                return 0
            fi
        fi
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
        sleep 0.$attempt
    done
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}
