#!/usr/bin/env python3
"""Start-up, memory and quick-hotkey figures of the program, against the
floor of its stack: a bare WebKitGTK window loading a static page (built
here, from floor.c and a generated page).

    bench/shell/startup_bench.py [--program build/src/shell/tessarindo] [--runs 7]
                                 [--baseline OTHER_BUILD_OF_THE_PROGRAM]

Everything runs under a private Xvfb; each start gets a fresh home folder
and session bus. Prints, each as the median over the runs:
  - cold start to first paint of "main" (exec → the window shows more than
    one colour, seen through XDamage),
  - memory of the process and all its descendants (the web processes), 4 s
    after that first paint: the kernel's PSS, and the PSS counted within the
    process tree (bench/shell/process_memory.py), which other programs on the
    machine do not move and which the ratios use; each also per process
    (program, web, network) and per kind (anon, file, shmem),
  - quick hotkey → quick window mapped (XTest key press → MapNotify),
and the ratio of the program's figures to the like-for-like floor: two web
views, the second hidden as the quick window is, both rendered without GPU
compositing, as the program's views are. That ratio is the headline; the
other floors (one view with GPU compositing, one view without) are printed
for comparison. With --baseline, another build of the program is started in
the same alternation, so a before/after pair comes from one run. With
--mappings ROWS, the rows (libraries, font files, heaps) where the program's
tree differs most from the like-for-like floor's are printed too.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from display import start_xvfb  # noqa: E402
from process_memory import KINDS, kernel_split, total, tree_by_mapping, tree_split  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SETTLE_S = 4.0

PAGE = """<!doctype html>
<html lang="ja"><head><meta charset="utf-8"><title>floor</title>
<style>html,body{margin:0;height:100%;background:#1c1c24;color:#e8e8ef;font:14px sans-serif}
h1{font-size:16px;padding:12px}</style></head>
<body><h1>Tessarindo</h1><p>メモとタスク</p></body></html>
"""


def build_helpers(work):
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "gtk+-3.0", "webkit2gtk-4.1", "x11"],
                           check=True, capture_output=True, text=True).stdout.split()
    subprocess.run(["gcc", "-O2", "-o", os.path.join(work, "floor"), os.path.join(HERE, "floor.c")] + flags,
                   check=True)
    subprocess.run(["gcc", "-O2", "-o", os.path.join(work, "xwatch"), os.path.join(HERE, "xwatch.c"),
                    "-lX11", "-lXtst", "-lXdamage"], check=True)
    page = os.path.join(work, "page.html")
    with open(page, "w", encoding="utf-8") as f:
        f.write(PAGE)
    return "file://" + page


class Run:
    """One cold start in a fresh home folder and session bus."""

    def __init__(self, command, display, work, xwatch, mappings=False):
        self.mappings_wanted = mappings
        self.home = tempfile.mkdtemp(prefix="home-", dir=work)
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "DBUS_", "WAYLAND", "GDK_"))}
        env.update({"HOME": self.home, "DISPLAY": display, "NO_AT_BRIDGE": "1",
                    "DBUS_SESSION_BUS_ADDRESS": self.bus.stdout.readline().strip(),
                    "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                    "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
                    "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
                    "XDG_RUNTIME_DIR": os.path.join(self.home, "run")})
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        self.env = env
        self.proc = None
        try:
            self.start(command, xwatch)
        except BaseException:
            self.close()
            raise

    def start(self, command, xwatch):
        env = self.env
        watch = subprocess.Popen([xwatch, "paint", "main"], env=env, stdout=subprocess.PIPE, text=True)
        assert watch.stdout.readline().strip() == "ready"
        start = time.monotonic()
        self.proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            painted = watch.communicate(timeout=60)[0].split()
        except subprocess.TimeoutExpired:
            watch.kill()
            watch.wait()
            raise RuntimeError(f"{command[0]} showed no painted main window within 60 s")
        self.paint_ms = (float(painted[1]) - start) * 1000
        time.sleep(SETTLE_S)
        self.kernel = kernel_split(self.proc.pid)
        self.tree = tree_split(self.proc.pid)
        self.mappings = tree_by_mapping(self.proc.pid) if self.mappings_wanted else None

    def hotkey_ms(self, xwatch, presses):
        out = subprocess.run([xwatch, "hotkey", "quick", str(presses)], env=self.env, capture_output=True,
                             text=True, timeout=120).stdout
        for line in out.splitlines():
            if not line.startswith("mapped_ms"):
                print(f"  hotkey: {line}", file=sys.stderr)
        return [float(line.split()[1]) for line in out.splitlines() if line.startswith("mapped_ms")]

    def close(self):
        if self.proc:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.bus.terminate()
        self.bus.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def median_mib(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) / 1024 if values else float("nan")


def report(name, runs):
    paint = statistics.median(r["paint"] for r in runs)
    pss = median_mib(total(r["kernel"]) for r in runs)
    tree = median_mib(total(r["tree"]) if r["tree"] else None for r in runs)
    presses = [ms for r in runs for ms in r["hotkey"]]
    hotkey = statistics.median(presses) if presses else float("nan")
    print(f"{name:14s} first paint {paint:7.1f} ms   PSS {pss:7.1f} MiB   tree PSS {tree:7.1f} MiB   "
          f"hotkey→mapped {hotkey:6.2f} ms   (starts {len(runs)}, presses {len(presses)})", flush=True)
    return {"paint": paint, "pss": pss, "tree": tree, "hotkey": hotkey}


def report_split(name, runs, key):
    """Median MiB per process kind and mapping kind of one side."""
    if not all(r[key] for r in runs):
        return
    for kind in sorted({k for r in runs for k in r[key]}, key=lambda k: (k != "program", k)):
        rows = [r[key].get(kind, dict.fromkeys(KINDS + ("count",), 0)) for r in runs]
        parts = [f"{k} {median_mib(row[k] for row in rows):6.1f}" for k in KINDS]
        whole = median_mib(sum(row[k] for k in KINDS) for row in rows)
        print(f"  {name:14s} {kind:8s} x{max(row['count'] for row in rows)}  {whole:6.1f} MiB = "
              + "  ".join(parts), flush=True)


def report_mappings(floor_runs, program_runs, rows):
    """The mappings whose share of the tree differs most between the floor
    and the program, median MiB over the starts."""
    def medians(runs):
        runs = [r["mappings"] for r in runs if r["mappings"]]
        names = {name for r in runs for name in r}
        return {name: statistics.median(r.get(name, 0) for r in runs) / 1024 for name in names}

    floor, program = medians(floor_runs), medians(program_runs)
    if not floor or not program:
        return
    print("where the tree's pages differ from the like-for-like floor, median MiB (each page once):")
    names = sorted(set(floor) | set(program), key=lambda n: -abs(program.get(n, 0) - floor.get(n, 0)))
    for name in names[:rows]:
        print(f"  {program.get(name, 0) - floor.get(name, 0):+6.1f}   floor {floor.get(name, 0):6.1f}   "
              f"program {program.get(name, 0):6.1f}   {name}", flush=True)


def one_start(command, display, work, xwatch, presses, mappings=False):
    run = Run(command, display, work, xwatch, mappings)
    try:
        return {"paint": run.paint_ms, "kernel": run.kernel, "tree": run.tree, "mappings": run.mappings,
                "hotkey": run.hotkey_ms(xwatch, presses) if presses else []}
    finally:
        run.close()
        time.sleep(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "src", "shell", "tessarindo"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--presses", type=int, default=5, help="hotkey presses per run")
    parser.add_argument("--baseline", help="another build of the program, measured alongside")
    parser.add_argument("--mappings", type=int, default=0, metavar="ROWS",
                        help="also print the ROWS mappings (libraries, fonts, heaps) whose share of the "
                             "tree differs most from the like-for-like floor")
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix="ts-bench-")
    xvfb, display = start_xvfb(1280, 800)
    try:
        page = build_helpers(work)
        xwatch = os.path.join(work, "xwatch")
        floor_bin = os.path.join(work, "floor")
        # Starts alternate, so a busy machine weighs on both sides alike. The
        # floor is one window; its hotkey figure comes from a variant that
        # also keeps a hidden second window.
        results = {"floor": [], "floor+hotkey": [], "tessarindo": [], "floor software": [], "like-for-like": [],
                   "baseline": []}
        for _ in range(options.runs):
            if options.baseline:
                results["baseline"].append(one_start([options.baseline], display, work, xwatch, options.presses))
            results["floor"].append(one_start([floor_bin, page], display, work, xwatch, 0))
            results["floor software"].append(one_start([floor_bin, page, "--software"], display, work, xwatch, 0))
            results["tessarindo"].append(one_start([options.program], display, work, xwatch, options.presses,
                                                   bool(options.mappings)))
            results["floor+hotkey"].append(one_start([floor_bin, page, "--hotkey"], display, work, xwatch,
                                                     options.presses))
            results["like-for-like"].append(one_start([floor_bin, page, "--hotkey", "--software"], display, work,
                                                      xwatch, 0, bool(options.mappings)))
        floor = report("floor", results["floor"])
        floor_hotkey = report("floor+hotkey", results["floor+hotkey"])
        software = report("floor software", results["floor software"])
        like = report("like-for-like", results["like-for-like"])
        baseline = report("baseline", results["baseline"]) if options.baseline else None
        program = report("tessarindo", results["tessarindo"])
        for key, title in (("tree", "PSS within each process tree"), ("kernel", "the kernel's PSS")):
            print(f"{title}, per process, median MiB:")
            for name in ("like-for-like", "baseline", "tessarindo"):
                if results[name]:
                    report_split(name, results[name], key)
        if options.mappings:
            report_mappings(results["like-for-like"], results["tessarindo"], options.mappings)
        if baseline:
            print(f"baseline ratio first paint {baseline['paint'] / like['paint']:.3f} × and "
                  f"tree PSS {baseline['tree'] / like['tree']:.3f} × (PSS {baseline['pss'] / like['pss']:.3f} ×) "
                  f"the like-for-like floor")
        print(f"ratio          first paint {program['paint'] / like['paint']:.3f} × and "
              f"tree PSS {program['tree'] / like['tree']:.3f} × (PSS {program['pss'] / like['pss']:.3f} ×) "
              f"the like-for-like floor (two views, the second hidden, "
              f"software rendering)   hotkey {program['hotkey'] / floor_hotkey['hotkey']:.3f} × floor")
        print(f"(other floors: first paint {program['paint'] / floor['paint']:.3f} × and tree PSS "
              f"{program['tree'] / floor['tree']:.3f} × one view with GPU compositing; first paint "
              f"{program['paint'] / software['paint']:.3f} × and tree PSS {program['tree'] / software['tree']:.3f} × "
              f"one view without)")
        print("targets        first paint and PSS ≤ 1.10 × the like-for-like floor; hotkey → mapped < 30 ms")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
