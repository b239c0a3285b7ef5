#!/usr/bin/env python3
"""CPU time the program spends while folded and left alone.

    bench/shell/idle_bench.py [--program build/src/shell/tessarindo] [--seconds 30] [--runs 3]

Starts the program under a private Xvfb in a fresh home (default settings:
auto-collapse on, the pointer away from the window, so it folds to its
launcher), waits until it has folded and settled, then reads the user and
system CPU time of each of its processes from /proc before and after
`--seconds` of idling. Prints the milliseconds per process kind (the UI
process, the web processes, the network process, others) and in all, per run
and as the median, then, for the median run, each process and each thread that
spent any time (by the thread's name, so the source of a wake-up shows).
`--hold` leaves the last run's program folded for a look with strace or perf
and prints its display, bus and process ids.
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


def name_of(path):
    try:
        with open(path) as f:
            stat = f.read()
    except OSError:
        return None
    return stat[stat.index("(") + 1:stat.rindex(")")]


def run_of(path):
    """(ms on the CPU, times scheduled in) of a task, or None once it is gone.
    schedstat counts in nanoseconds, and each time the task was put on a CPU:
    a thread that wakes up shows there even when it takes far less than a
    clock tick."""
    try:
        with open(path + "/schedstat") as f:
            ns, _, slices = f.read().split()
        return int(ns) / 1e6, int(slices)
    except (OSError, ValueError):
        pass
    try:
        with open(path + "/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * 1000 / TICK, 0
    except (OSError, ValueError):
        return None


def cpu_ms(pid):
    """{(pid, tid): (process name, thread name, ms, times scheduled)} for every
    thread of the process and its descendants."""
    found = {}
    for p in descendants(pid):
        process = name_of(f"/proc/{p}/stat")
        try:
            tids = os.listdir(f"/proc/{p}/task")
        except OSError:
            continue
        for tid in tids:
            path = f"/proc/{p}/task/{tid}"
            thread, spent_so_far = name_of(path + "/stat"), run_of(path)
            if process and thread and spent_so_far:
                found[(p, int(tid))] = (process, thread) + spent_so_far
    return found


def kind(name):
    if name.startswith("WebKitWebProces"):
        return "web"
    if name.startswith("WebKitNetworkPr"):
        return "network"
    if name.startswith("tessarindo"):
        return "ui"
    return "other"


def watch(pid, seconds):
    """The last reading of every thread seen over `seconds`: read twice a
    second, so a thread that ends meanwhile (the allocator's scavenger, a
    worker) still counts with what it had spent by its last reading."""
    last = {}
    end = time.monotonic() + seconds
    while True:
        last.update(cpu_ms(pid))
        if time.monotonic() >= end:
            return last
        time.sleep(min(0.5, max(0.0, end - time.monotonic())))


def spent(before, after):
    """{(pid, tid): (process name, thread name, ms, wake-ups)} between the two readings."""
    out = {}
    for key, (process, thread, ms, slices) in after.items():
        _, _, ms0, slices0 = before.get(key, (process, thread, 0, 0))
        out[key] = (process, thread, ms - ms0, slices - slices0)
    return out


def by_kind(threads):
    kinds = {}
    for process, _, ms, _ in threads.values():
        kinds[kind(process)] = kinds.get(kind(process), 0) + ms
    return kinds


def print_detail(threads):
    processes = {}
    for (pid, _), (process, _, ms, slices) in threads.items():
        name, total, wakes = processes.get(pid, (process, 0, 0))
        processes[pid] = (name, total + ms, wakes + slices)
    for pid, (name, total, wakes) in sorted(processes.items(), key=lambda item: -item[1][1]):
        print(f"  process {pid} {name}: {total:.1f} ms, {wakes} wake-ups")
        for (p, tid), (_, thread, ms, slices) in sorted(threads.items(), key=lambda item: -item[1][2]):
            if p == pid and slices > 0:
                print(f"    thread {tid} {thread}: {ms:.2f} ms, {slices} wake-ups")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "src", "shell", "tessarindo"))
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--settle", type=float, default=20,
                        help="seconds after the first paint before measuring (folding, start-up work)")
    parser.add_argument("--hold", action="store_true",
                        help="keep the last run's program running until Enter (or end of input)")
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix="ts-idle-")
    xvfb, display = start_xvfb(1280, 800)
    runs = []
    try:
        build_helpers(work)
        for number in range(options.runs):
            run = Run([os.path.abspath(options.program)], display, work, os.path.join(work, "xwatch"))
            try:
                # The pointer away from the window, as a user leaves it.
                subprocess.run(["xdotool", "mousemove", "1270", "790"], env=run.env, check=True)
                time.sleep(options.settle)
                size = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tessarindo", "getwindowgeometry"],
                                      env=run.env, capture_output=True, text=True).stdout
                before = cpu_ms(run.proc.pid)
                threads = spent(before, watch(run.proc.pid, options.seconds))
                if options.hold and number == options.runs - 1:
                    print(f"held: DISPLAY={display} DBUS_SESSION_BUS_ADDRESS={run.env['DBUS_SESSION_BUS_ADDRESS']} "
                          f"HOME={run.home} pids {' '.join(str(p) for p in descendants(run.proc.pid))}", flush=True)
                    sys.stdin.readline()
            finally:
                run.close()
            kinds = by_kind(threads)
            total = sum(kinds.values())
            runs.append((total, threads))
            folded = "58x58" in size
            print(f"idle {options.seconds:.0f} s {'folded' if folded else 'NOT FOLDED'}: "
                  + "  ".join(f"{k} {v:.1f} ms" for k, v in sorted(kinds.items())) + f"  all {total:.1f} ms", flush=True)
        runs.sort(key=lambda r: r[0])
        print(f"median all {statistics.median(r[0] for r in runs):.1f} ms per {options.seconds:.0f} s")
        print("the median run, per process and thread:")
        print_detail(runs[(len(runs) - 1) // 2][1])
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
