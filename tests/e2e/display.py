"""A private X server for tests and benchmarks."""

import os
import subprocess


def start_xvfb(width, height, preexec_fn=None, attempts=3):
    """Starts Xvfb on a free display number; returns (process, ":N").

    -displayfd: Xvfb picks a free number and writes it once it accepts
    connections. -noreset: without it the server resets whenever its last
    client leaves and refuses the connections that arrive meanwhile (a
    program starting while a one-shot xdotool has just left). Two servers
    started at once can still collide on a number, and the loser exits
    without writing one, so that is tried again.
    """
    for _ in range(attempts):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=preexec_fn)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if number:
            return xvfb, ":" + number
        xvfb.wait()
    raise RuntimeError("Xvfb did not start")
