#!/usr/bin/env python3
"""CPU time the program spends while folded and left alone.

    bench/shell/idle_bench.py [--program build/src/shell/tessarindo] [--seconds 30] [--runs 3]

Starts the program under a private Xvfb in a fresh home (default settings:
auto-collapse on, the pointer away from the window, so it folds to its
launcher), waits until it has folded and settled, then reads the user and
system CPU time of each of its processes from /proc before and after
`--seconds` of idling. Prints the milliseconds per process kind (the UI
process, the web processes, others) and in all, per run and as the median.
Built on the start-up bench's helpers (its X watcher and cold-start runner).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from display import start_xvfb  # noqa: E402
from startup_bench import Run, build_helpers, descendants  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")


def cpu_ms(pid):
    """{pid: (name, user+system ms)} for the process and its descendants."""
    found = {}
    for p in descendants(pid):
        try:
            with open(f"/proc/{p}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        fields = stat.rsplit(")", 1)[1].split()
        found[p] = (name, (int(fields[11]) + int(fields[12])) * 1000 / TICK)
    return found


def kind(name):
    if name.startswith("WebKitWebProces"):
        return "web"
    if name.startswith("tessarindo"):
        return "ui"
    return "other"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "src", "shell", "tessarindo"))
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--settle", type=float, default=20,
                        help="seconds after the first paint before measuring (folding, start-up work)")
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix="ts-idle-")
    xvfb, display = start_xvfb(1280, 800)
    totals = []
    try:
        build_helpers(work)
        for _ in range(options.runs):
            run = Run([os.path.abspath(options.program)], display, work, os.path.join(work, "xwatch"))
            try:
                # The pointer away from the window, as a user leaves it.
                subprocess.run(["xdotool", "mousemove", "1270", "790"], env=run.env, check=True)
                time.sleep(options.settle)
                size = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tessarindo", "getwindowgeometry"],
                                      env=run.env, capture_output=True, text=True).stdout
                before = cpu_ms(run.proc.pid)
                time.sleep(options.seconds)
                after = cpu_ms(run.proc.pid)
            finally:
                run.close()
            spent = {}
            for pid, (name, ms) in after.items():
                spent[kind(name)] = spent.get(kind(name), 0) + ms - before.get(pid, (name, 0))[1]
            total = sum(spent.values())
            totals.append(total)
            folded = "58x58" in size
            print(f"idle {options.seconds:.0f} s {'folded' if folded else 'NOT FOLDED'}: " + "  ".join(f"{k} {v:.0f} ms" for k, v in sorted(spent.items()))
                  + f"  all {total:.0f} ms", flush=True)
        print(f"median all {statistics.median(totals):.0f} ms per {options.seconds:.0f} s")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
