#!/usr/bin/env python3
"""Where the main document's start goes, from the engine's own timings.

    bench/shell/startup_split.py [--program build/src/shell/tessarindo] [--runs 3]

Starts the program (under WebKitWebDriver, in a private Xvfb and session bus,
a fresh home each time), lets it settle, then reads from the main document:
the navigation timing, the resource timings (scripts, style sheets, fonts),
the paint timings and the document's own start-up marks (tessarindo:*), the
process's start time from /proc, and when the main window first showed more
than one colour on the X server (as startup_bench.py sees a first paint). Prints, as the median over the runs,
each moment in ms after the program's exec, and the document's JS heap.
Figures only; nothing is asserted.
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
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

READ = """
const nav = performance.getEntriesByType('navigation')[0] || {};
const pick = (e) => ({name: e.name, start: e.startTime, end: e.responseEnd || (e.startTime + e.duration),
                      type: e.initiatorType || e.entryType});
return {
  origin: performance.timeOrigin,
  nav: {responseEnd: nav.responseEnd, domInteractive: nav.domInteractive,
        domContentLoaded: nav.domContentLoadedEventEnd, load: nav.loadEventEnd},
  resources: performance.getEntriesByType('resource').map(pick),
  paints: performance.getEntriesByType('paint').map((e) => [e.name, e.startTime]),
  marks: performance.getEntriesByType('mark').map((e) => [e.name, e.startTime]),
  fonts: [...document.fonts].filter((f) => f.status !== 'unloaded').map((f) => f.family + ' ' + f.status).length,
  heap: performance.memory ? performance.memory.usedJSHeapSize : null,
  nodes: document.getElementsByTagName('*').length,
};
"""


def process_start_epoch_ms(pid):
    with open("/proc/stat") as f:
        btime = next(int(line.split()[1]) for line in f if line.startswith("btime"))
    with open(f"/proc/{pid}/stat") as f:
        ticks = int(f.read().rsplit(")", 1)[1].split()[19])
    return (btime + ticks / os.sysconf("SC_CLK_TCK")) * 1000


def build_xwatch(work):
    path = os.path.join(work, "xwatch")
    subprocess.run(["gcc", "-O2", "-o", path, os.path.join(HERE, "xwatch.c"), "-lX11", "-lXtst", "-lXdamage"],
                   check=True)
    return path


def one(program_path, xwatch):
    os.environ["TESSARINDO_BIN"] = program_path
    from program import Program

    class Watched(Program):
        """Watches for the main window's first paint from before the start."""

        def _new_session(self):
            self.watch = subprocess.Popen([xwatch, "paint", "main"], env=self.env, stdout=subprocess.PIPE,
                                          text=True)
            assert self.watch.stdout.readline().strip() == "ready"
            super()._new_session()

    with Watched(config={"autoCollapse": False}) as p:
        p.find(".frame-content", timeout=60)
        time.sleep(2)
        t = p.script(READ)
        exec_ms = process_start_epoch_ms(p.pid)
        painted = p.watch.communicate(timeout=30)[0].split()
    base = t["origin"] - exec_ms  # navigation start, ms after exec
    moments = {"navigation start": 0.0}
    wall = time.time() - time.monotonic()
    moments["X server: main window painted"] = (float(painted[1]) + wall) * 1000 - t["origin"]
    for key, value in t["nav"].items():
        if value:
            moments[f"nav {key}"] = value
    groups = {}
    for r in t["resources"]:
        name = r["name"].rsplit("/", 1)[-1]
        kind = "font" if name.endswith(".woff2") else name.split("-")[0] + (".css" if name.endswith(".css") else ".js")
        g = groups.setdefault(kind, [r["start"], r["end"], 0])
        g[0], g[1], g[2] = min(g[0], r["start"]), max(g[1], r["end"]), g[2] + 1
    for kind, (start, end, n) in groups.items():
        moments[f"fetch {kind} (x{n}) start"] = start
        moments[f"fetch {kind} (x{n}) end"] = end
    for name, at in t["paints"] + t["marks"]:
        moments[name] = at
    return {k: v + base for k, v in moments.items()}, t["heap"], t["nodes"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "src", "shell", "tessarindo"))
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix="ts-split-")
    try:
        xwatch = build_xwatch(work)
        runs = [one(os.path.abspath(options.program), xwatch) for _ in range(options.runs)]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    keys = sorted({k for r, _, _ in runs for k in r}, key=lambda k: statistics.median(r[k] for r, _, _ in runs if k in r))
    print(f"{'moment':44s} ms after exec (median of {len(runs)})")
    for k in keys:
        print(f"{k:44s} {statistics.median(r[k] for r, _, _ in runs if k in r):8.1f}")
    heaps = [h for _, h, _ in runs if h]
    if heaps:
        print(f"{'JS heap used':44s} {statistics.median(heaps) / 1048576:8.1f} MiB")
    print(f"{'elements in the document':44s} {statistics.median(n for _, _, n in runs):8.0f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
