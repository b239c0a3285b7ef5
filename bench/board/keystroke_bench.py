#!/usr/bin/env python3
"""The memo editor at any length, in the program's own web engine.

    bench/board/keystroke_bench.py [--program build/src/shell/tessarindo] [--rounds 60]
                                   [--only switch,paste,keystroke]

Runs the program with --automation under a private Xvfb (through the
end-to-end client) and prints, in one run:
- keystroke cost on pages of 100, 1,000, 5,000 and 20,000 lines, next to the
  same keystroke in a bare text field of the same size and font (the floor),
  measured inside the document by ui/bench/board-keystroke.js (the Chromium
  figures come from `npx vitest run --config bench/vitest.config.ts` in ui/);
- switching to a 20,000-line page: from the page button's click until the
  frame showing it has been drawn, the first time and once its editor state
  is kept;
- pasting 2 MB of text into an empty page: the paste handled, the first frame
  after it, the longest the document then stays unanswering over 6 s (its
  own event loop, and, seen from outside, the slowest answer to the test
  client's calls meanwhile), and the time until the page file on disk holds
  the whole text;
- the document's size over the wire: JS and CSS gzip-compressed, fonts apart,
  for each window's own code.
Times in milliseconds: median, 95th percentile and maximum where repeated.
"""
import argparse
import glob
import gzip
import json
import os
import re
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from program import Program  # noqa: E402

LONG = 20_000
KINDS = ["# 見出し", "- 買い物 牛乳と卵", "- [ ] 箱", "> 引用", "本文の行です。吾輩は猫である。名前はまだ無い。"]

# Started by one script and read back by others: a run outlasts a script's time limit.
ASYNC = ("window.__bench = null; (async () => {{ {body} }})().then("
         "(r) => {{ window.__bench = r; }}, (e) => {{ window.__bench = {{ error: String(e) }}; }});")

VIEW = "const view = document.querySelector('.cm-content').cmTile.root.view;"
PAINTED = "const painted = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));"

SWITCH = VIEW + PAINTED + """
const [title, lines] = arguments;
const start = performance.now();
document.querySelector(`.board-page[title="${title}"]`).click();
while (view.state.doc.lines !== lines) await new Promise((r) => requestAnimationFrame(r));
await painted();
return performance.now() - start;
"""

PASTE = VIEW + PAINTED + """
const [text] = arguments;
let event = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
const carried = { getData: (t) => (t === 'text/plain' ? text : ''), files: [], items: [], types: ['text/plain'] };
Object.defineProperty(event, 'clipboardData', { value: carried });
view.focus();
const start = performance.now();
view.contentDOM.dispatchEvent(event);
const handled = performance.now() - start;
await painted();
const frame = performance.now() - start;
// The longest stretch without a turn of the event loop, over the next 6 s.
let last = performance.now();
let worst = 0;
while (performance.now() - start < 6000) {
  await new Promise((r) => setTimeout(r, 10));
  const now = performance.now();
  worst = Math.max(worst, now - last);
  last = now;
}
const count = document.querySelector('.board-count').textContent;
return { handled, firstFrame: frame, longestUnanswered: worst, count, length: view.state.doc.length };
"""


def page_text(lines):
    return "\n".join(f"{KINDS[i % len(KINDS)]} {i}" for i in range(lines))


def paste_text(size):
    line = "貼り付けたログの行 0123456789 abcdefghij"
    text, i = [], 0
    total = 0
    while total < size:
        row = f"{i:06d} {line}"
        text.append(row)
        total += len(row.encode("utf-8")) + 1
        i += 1
    return "\n".join(text)


def stats(values):
    s = sorted(values)
    return {"median": round(s[len(s) // 2], 1), "p95": round(s[min(len(s) - 1, int(0.95 * len(s)))], 1),
            "max": round(s[-1], 1)}


def run(p, body, *args, timeout=600, answers=None):
    """Runs `body` in the document and reads back its figures; with `answers`
    a list, each read's round trip (ms) is added to it."""
    p.script(ASYNC.format(body=body), *args)

    def read():
        asked = time.monotonic()
        value = p.script("return window.__bench")
        if answers is not None:
            answers.append((time.monotonic() - asked) * 1000)
        return value
    result = p.wait(read, timeout=timeout, interval=0.05, what="the figures")
    if isinstance(result, dict) and "error" in result:
        raise RuntimeError(result["error"])
    return result


def document_sizes(dist):
    """gzip sizes of the built document's JS and CSS (font faces apart), per chunk."""
    sizes = {}
    for path in sorted(glob.glob(os.path.join(dist, "assets", "*.js")) + glob.glob(os.path.join(dist, "assets", "*.css"))):
        with open(path, encoding="utf-8") as f:
            body = f.read()
        if path.endswith(".css"):
            body = re.sub(r"@font-face\{[^}]*\}", "", body)
        sizes[os.path.basename(path)] = len(gzip.compress(body.encode("utf-8"), 9))
    return sizes


def reachable(dist, entry, sizes):
    """The chunk and the chunks it imports statically (a dynamic import is loaded by one window only)."""
    seen, todo = set(), [entry]
    while todo:
        name = todo.pop()
        if name in seen or name not in sizes:
            continue
        seen.add(name)
        if name.endswith(".js"):
            with open(os.path.join(dist, "assets", name), encoding="utf-8") as f:
                todo += re.findall(r"""(?:from|import)\s*["'`]\./([\w.-]+\.js)["'`]""", f.read())
    return seen


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "src", "shell", "tessarindo"))
    parser.add_argument("--rounds", type=int, default=60)
    parser.add_argument("--only", default="switch,paste,keystroke",
                        help="which measurements, comma-separated: switch, paste, keystroke")
    args = parser.parse_args()
    only = set(args.only.split(","))
    os.environ["TESSARINDO_BIN"] = os.path.abspath(args.program)

    dist = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(args.program)))), "ui", "dist")
    if os.path.isdir(dist):
        sizes = document_sizes(dist)
        entry = next(n for n in sizes if n.startswith("index-") and n.endswith(".js"))
        kb = lambda names: round(sum(sizes[n] for n in names) / 1024, 1)
        js = [n for n in sizes if n.endswith(".js")]
        css = [n for n in sizes if n.endswith(".css")]
        print(f"document gzip KB: js {kb(js)} + css {kb(css)} = {kb(js + css)} (fonts apart)")
        for label, chunk in (("quick", "quick-view"), ("main", "main-frame")):
            first = next((n for n in sizes if n.startswith(chunk) and n.endswith(".js")), None)
            loaded = reachable(dist, entry, sizes) | (reachable(dist, first, sizes) if first else set())
            loaded |= {n for n in css if n.startswith(("index-", chunk))}
            print(f"  {label} window loads {kb(loaded)} KB: {', '.join(sorted(loaded))}")

    with open(os.path.join(ROOT, "ui", "bench", "board-keystroke.js"), encoding="utf-8") as f:
        measure = f.read().strip()
    long_page = page_text(LONG)
    index = ("folders:\n  - id: 1\n    name: メモ\nmemos:\n"
             + "".join(f"  - id: {i}\n    name: ページ{i}\n    folderId: 1\n    order: {i}\n" for i in (1, 2, 3))
             + "activeMemoId: 1\nactiveFolderId: 1\n")
    files = {"boards/board-1.md": "短いページ", "boards/board-2.md": long_page, "boards/board-3.md": "",
             "boards/index.yaml": index}
    with Program(config={"autoCollapse": False}, files=files) as p:
        p.switch("main")
        p.find(".cm-content", timeout=60)

        switches = []
        for round_ in range(6 if "switch" in only else 0):
            switches.append(run(p, SWITCH, "ページ2", LONG))
            run(p, SWITCH, "ページ1", 1)
        if switches:
            print(f"webkit switch to a {LONG:,}-line page: first {switches[0]:.1f} ms, "
                  f"kept {json.dumps(stats(switches[1:]))}", flush=True)

        if "paste" in only:
            paste(p)
        if "keystroke" not in only:
            return
        p.script("document.querySelector('.board-page[title=\"ページ1\"]').click()")
        for lines in (100, 1000, 5000, LONG):
            result = run(p, f"return ({measure})(arguments[0], arguments[1]);", lines, args.rounds)
            print(f"webkit {json.dumps(result)}", flush=True)


def paste(p):
    """The 2 MB paste into the empty page, its figures printed."""
    p.script("document.querySelector('.board-page[title=\"ページ3\"]').click()")
    p.wait(lambda: p.script(VIEW + "return view.state.doc.length") == 0, what="the empty page")
    big = paste_text(2 * 1024 * 1024)
    page = os.path.join(p.data_dir, "boards", "board-3.md")
    whole = big.encode("utf-8")
    saved_at = []

    def watch():
        # From the paste on, beside the document's own measuring.
        while not saved_at and time.monotonic() - pasted_at < 120:
            try:
                if os.path.getsize(page) == len(whole):
                    with open(page, "rb") as f:
                        if f.read() == whole:
                            saved_at.append(time.monotonic())
            except OSError:
                pass
            time.sleep(0.02)
    pasted_at = time.monotonic()
    watcher = threading.Thread(target=watch)
    watcher.start()
    answers = []
    result = run(p, PASTE, big, answers=answers)
    result["slowestAnswer"] = max(answers)
    watcher.join()
    if not saved_at:
        raise RuntimeError("the pasted text was not saved whole within 120 s")
    result["savedWhole"] = round((saved_at[0] - pasted_at) * 1000)
    print(f"webkit paste {len(big.encode('utf-8')):,} bytes: " + json.dumps(
        {k: round(v, 1) if isinstance(v, float) else v for k, v in result.items()}), flush=True)


if __name__ == "__main__":
    main()
