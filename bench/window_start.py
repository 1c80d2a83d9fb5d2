#!/usr/bin/env python3
"""window_start.py ROUNDS PROGRAM [FILE]...

Times the window of PROGRAM from its start until its first top-level window
is mapped on the X display: started bare (label "bare") and with each FILE
(labelled by the file's name), the variants taking turns in every round, each
round beginning with another one. Each run is left to settle for half a
second after it became visible, so that its first drawing is done, and is
then ended with SIGTERM.

Prints one line per variant, as side_by_side does: LABEL, runs, median and
minimum seconds, and the largest peak resident set size in KiB. Needs an X
display (run it under xvfb-run) and libX11.
"""

import ctypes
import ctypes.util
import os
import select
import signal
import statistics
import sys
import time

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SETTLE_SECONDS = 0.5
GIVE_UP_SECONDS = 30


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def open_x():
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit("window_start.py: no X display")
    x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x.XSync(display, 0)
    return x, display


def wait_for_map(x, display, child, start):
    event = XEvent()
    connection = x.XConnectionNumber(display)
    while time.monotonic() - start < GIVE_UP_SECONDS:
        while x.XPending(display):
            x.XNextEvent(display, ctypes.byref(event))
            if event.type == MAP_NOTIFY:
                return time.monotonic() - start
        if os.waitpid(child, os.WNOHANG)[0] == child:
            sys.exit("window_start.py: the program ended before its window showed")
        select.select([connection], [], [], 0.05)
    sys.exit("window_start.py: no window within %d s" % GIVE_UP_SECONDS)


def run_once(x, display, program, arguments):
    # Events of the last run's windows going away are of no interest.
    x.XSync(display, 1)
    start = time.monotonic()
    child = os.posix_spawn(program, [program] + arguments, os.environ)
    seconds = wait_for_map(x, display, child, start)
    time.sleep(SETTLE_SECONDS)
    os.kill(child, signal.SIGTERM)
    _, _, usage = os.wait4(child, 0)
    return seconds, usage.ru_maxrss


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    rounds = int(sys.argv[1])
    program = os.path.abspath(sys.argv[2])
    variants = [("bare", [])] + [(os.path.basename(f), [os.path.abspath(f)]) for f in sys.argv[3:]]
    x, display = open_x()
    seconds = {label: [] for label, _ in variants}
    peak = {label: 0 for label, _ in variants}
    for round_number in range(rounds):
        for i in range(len(variants)):
            label, arguments = variants[(round_number + i) % len(variants)]
            elapsed, kib = run_once(x, display, program, arguments)
            seconds[label].append(elapsed)
            peak[label] = max(peak[label], kib)
    for label, _ in variants:
        print("%s\t%d\t%.6f\t%.6f\t%d" % (label, rounds, statistics.median(seconds[label]), min(seconds[label]),
                                          peak[label]))


if __name__ == "__main__":
    main()
