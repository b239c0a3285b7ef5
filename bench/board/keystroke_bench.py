#!/usr/bin/env python3
"""Keystroke to updated rendering layer of the memo board, in the program's
own web engine, on pages of 100, 1,000 and 5,000 lines.

    bench/board/keystroke_bench.py [--program build/src/shell/tessarindo] [--rounds 60]

Runs the program with --automation under a private Xvfb (through the
end-to-end client) and measures inside its document with the same script as
the Chromium figures (ui/bench/board-keystroke.js; those are printed by
`npx vitest run --config bench/vitest.config.ts` in ui/). Each keystroke
inserts one character in the middle line through the engine's own editing;
"drawn" is until the layer's lines changed, "laid out" until its layout is
done. Prints the median, 95th percentile and maximum in milliseconds.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from program import Program  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "src", "shell", "tessarindo"))
    parser.add_argument("--rounds", type=int, default=60)
    args = parser.parse_args()
    os.environ["TESSARINDO_BIN"] = os.path.abspath(args.program)
    with open(os.path.join(ROOT, "ui", "bench", "board-keystroke.js"), encoding="utf-8") as f:
        measure = f.read().strip()
    # Started by one script and read back by others: a run outlasts a script's time limit.
    run = ("window.__keystrokeBench = null;"
           f"({measure})(arguments[0], arguments[1]).then("
           "(r) => { window.__keystrokeBench = r; }, (e) => { window.__keystrokeBench = { error: String(e) }; });")
    with Program(config={"autoCollapse": False}) as p:
        p.switch("main")
        p.find(".memo-input", timeout=60)
        for lines in (100, 1000, 5000):
            p.script(run, lines, args.rounds)
            result = p.wait(lambda: p.script("return window.__keystrokeBench"), timeout=600, interval=0.5,
                            what=f"the figures for {lines} lines")
            print(f"webkit {json.dumps(result)}", flush=True)


if __name__ == "__main__":
    main()
