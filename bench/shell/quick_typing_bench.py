#!/usr/bin/env python3
"""Quick hotkey to typed character: how long after the hotkey press the first
character typed right behind it is in the quick window's input.

    bench/shell/quick_typing_bench.py [--runs 25]

Runs the real program under the end-to-end client (private Xvfb, session bus
and home, WebKitWebDriver on the program's automation mode). Each run arms a
listener in the quick window's document, then xdotool presses the quick hotkey
and, at once, types one character; the document stamps the
first input event with the wall clock and the stamp is read back through
automation. The figure includes starting xdotool twice (a few milliseconds
each), so it errs high; the same calls are then timed into the window
already open and focused, and the difference is printed as the program's
share. Prints every sample and the medians.
"""
import argparse
import os
import statistics
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from program import Program  # noqa: E402

ARM = """
window.__firstInput = null;
document.querySelector('.quick-input').addEventListener('input', () => {
  if (window.__firstInput === null) window.__firstInput = Date.now();
});
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=25)
    args = parser.parse_args()
    samples = []
    baseline = []
    with Program(config={"autoCollapse": False}) as p:
        p.switch("quick")
        p.find(".quick-input", timeout=30)
        for _ in range(args.runs):
            p.script(ARM)
            pressed = time.time() * 1000
            p.xdotool("key", "ctrl+shift+n")
            p.xdotool("type", "x")
            p.wait(lambda: p.script("return window.__firstInput") is not None, what="the typed character")
            samples.append(p.script("return window.__firstInput") - pressed)
            p.script("window.__tessarindo.invoke('hide_quick')")
            p.wait(lambda: not p.is_mapped("quick"), what="the quick window to hide")
            time.sleep(0.3)
        # The same two xdotool calls into the window already open and focused:
        # what the tools themselves take, without the program's part.
        p.xdotool("key", "ctrl+shift+n")
        p.wait(lambda: p.is_mapped("quick"), what="the quick window to show")
        time.sleep(0.5)
        for _ in range(args.runs):
            p.script(ARM + "document.querySelector('.quick-input').value = '';")
            pressed = time.time() * 1000
            p.xdotool("key", "shift")
            p.xdotool("type", "x")
            p.wait(lambda: p.script("return window.__firstInput") is not None, what="the typed character")
            baseline.append(p.script("return window.__firstInput") - pressed)
            time.sleep(0.1)
    print("quick hotkey -> first typed character in the input (ms):", " ".join(f"{s:.0f}" for s in samples))
    print(f"median {statistics.median(samples):.1f} ms over {len(samples)} runs "
          f"(min {min(samples):.0f}, max {max(samples):.0f}); target under 50 ms")
    print(f"the same xdotool calls into the open window: median {statistics.median(baseline):.1f} ms; "
          f"the program's share: {statistics.median(samples) - statistics.median(baseline):.1f} ms")


if __name__ == "__main__":
    main()
