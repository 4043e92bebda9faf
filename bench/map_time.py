#!/usr/bin/env python3
"""Time to the first window of a program on an X display.

Usage: map_time.py PROGRAM [ARGS...]

Starts PROGRAM on $DISPLAY and waits for the first top-level window that is
mapped after the start (MapNotify on the root window, through libX11 by
ctypes; no window manager needed).  Prints "WALL CPU": the seconds from the
start to that moment, and the CPU seconds the program had used by then (all
its threads, from /proc/PID/task/*/schedstat, in nanoseconds).  Then ends the
program.  Exit status 1 when no window appears within 20 seconds.
"""
import ctypes
import ctypes.util
import glob
import os
import select
import signal
import subprocess
import sys
import time

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def cpu_seconds(pid):
    total = 0
    for stat in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(stat) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total / 1e9


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("map_time.py: cannot open the display")
    x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x.XSync(display, 0)
    fd = x.XConnectionNumber(display)

    start = time.monotonic()
    child = subprocess.Popen(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    event = XEvent()
    found = None
    while found is None and time.monotonic() - start < 20:
        while x.XPending(display):
            x.XNextEvent(display, ctypes.byref(event))
            if event.type == MAP_NOTIFY:
                found = (time.monotonic() - start, cpu_seconds(child.pid))
                break
        if found is None:
            select.select([fd], [], [], 0.05)
    child.send_signal(signal.SIGKILL)
    child.wait()
    if found is None:
        sys.exit(1)
    print("%.4f %.4f" % found)


if __name__ == "__main__":
    main()
