#!/usr/bin/env python3
"""TASK mode speed in the program's own web engine with 2,000 tasks (half
done): the median first render of the view and toggle to updated list,
timed inside the document by measure.js (the same script the Chromium
benchmark runs: ui/e2e/tasks.bench.ts).

    TESSARINDO_BIN=build/src/shell/tessarindo bench/tasks/tasks_bench.py [--runs 15]

Runs the program under a private Xvfb and session bus with --automation
(tests/e2e/program.py).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from program import Program  # noqa: E402


def task_list():
    """The shared list builder, run by node so both benchmarks use one list."""
    with open(os.path.join(HERE, "tasks.js"), encoding="utf-8") as f:
        source = f.read()
    out = subprocess.run(["node", "-e", f"process.stdout.write(JSON.stringify(({source})(Date.now())))"],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def figures(name, values):
    return (f"median {statistics.median(values):.1f} ms (min {min(values):.1f}, max {max(values):.1f})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    os.environ.setdefault("TESSARINDO_BIN", os.path.join(ROOT, "build", "src", "shell", "tessarindo"))
    with open(os.path.join(HERE, "measure.js"), encoding="utf-8") as f:
        measure = f.read()
    tasks = json.dumps(task_list(), ensure_ascii=False)
    with Program(config={"autoCollapse": False, "mode": "tasks"}, files={"tasks.yaml": tasks}) as p:
        p.find(".tasks-view .task-row", timeout=120)
        time.sleep(1)
        result = p.async_script(f"const done = arguments[arguments.length - 1];"
                                f"({measure})(arguments[0]).then(done, (e) => done({{error: String(e)}}));",
                                args.runs, timeout=600)
    if "error" in result:
        sys.exit(f"measurement failed: {result['error']}")
    print(f"WebKitGTK (the program), {args.runs} runs, {result['rows']} rows after the runs")
    print(f"  first render of the TASK mode: {figures('render', result['render'])}  (target < 50 ms)")
    print(f"  toggle to updated list:        {figures('toggle', result['toggle'])}  (target < 16 ms)")
    print(f"  load average: {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
