#!/usr/bin/env python3
# Runs a command as /usr/bin/time -f %U:%S:%M -o FILE does, but with the CPU
# times to the microsecond (time gives hundredths, a tenth of a plain count
# of a million words): appends "user:system:peak KiB" to FILE and exits with
# the command's status.
#
#   rusage.py -o FILE COMMAND [ARG...]
import os
import sys

if len(sys.argv) < 4 or sys.argv[1] != "-o":
    sys.exit("usage: rusage.py -o FILE COMMAND [ARG...]")
out, command = sys.argv[2], sys.argv[3:]
pid = os.fork()
if pid == 0:
    try:
        os.execvp(command[0], command)
    finally:
        os._exit(127)
_, status, usage = os.wait4(pid, 0)
with open(out, "a") as f:
    f.write(f"{usage.ru_utime:.6f}:{usage.ru_stime:.6f}:{usage.ru_maxrss}\n")
sys.exit(os.waitstatus_to_exitcode(status))
