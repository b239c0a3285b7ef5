#!/usr/bin/env python3
"""Searching every page and task in the program's own web engine: 500 pages
of 5 KB and 2,000 tasks; each query typed one character at a time into the
search card, keystroke to laid-out results, median and 95th percentile,
beside a plain `indexOf` scan of the same text as the floor. Timed inside
the document by measure.js.

    TESSARINDO_BIN=build/src/shell/tessarindo bench/search/search_bench.py [--rounds 3]

Runs the program under a private Xvfb and session bus with --automation
(tests/e2e/program.py).
"""
import argparse
import json
import os
import random
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "bench", "tasks"))

from program import Program  # noqa: E402
from tasks_bench import task_list  # noqa: E402

PAGES = 500
PAGE_SIZE = 5000
FOLDERS = 10
# Words of the kinds a memo holds: hiragana, katakana, kanji, Latin, digits,
# full-width forms.
WORDS = ("きょう あした かいぎ しりょう まとめる おくる かくにん れんらく の を に は で "
         "カイギ シリョウ プロジェクト レビュー スケジュール メール テスト "
         "会議 資料 予算 確認 連絡 打ち合わせ 議事録 見積もり 来週 金曜 "
         "project review budget draft meeting notes TODO ＡＢＣ １２３ 2025 15:00").split()
QUERIES = ["かいぎしりょう", "project review", "の", "zzqx", "見積もり 来週"]


def corpus():
    rng = random.Random(24)
    pages = {}
    for page in range(1, PAGES + 1):
        lines, size = [], 0
        while size < PAGE_SIZE:
            line = "".join(rng.choice(WORDS) + rng.choice(("", " ", "、")) for _ in range(rng.randint(3, 12)))
            lines.append(("- " if rng.random() < 0.2 else "") + line)
            size += len(line) + 1
        pages[page] = "\n".join(lines)
    return pages


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, round(p / 100 * (len(ordered) - 1)))]


def figures(values):
    return f"median {statistics.median(values):6.2f} ms, p95 {percentile(values, 95):6.2f} ms"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3, help="times the queries are typed")
    args = parser.parse_args()
    os.environ.setdefault("TESSARINDO_BIN", os.path.join(ROOT, "build", "src", "shell", "tessarindo"))
    with open(os.path.join(HERE, "measure.js"), encoding="utf-8") as f:
        measure = f.read()
    pages = corpus()
    index = {
        "folders": [{"id": f, "name": f"フォルダ{f}"} for f in range(1, FOLDERS + 1)],
        "memos": [{"id": i, "name": f"ページ {i}", "folderId": 1 + i % FOLDERS, "order": i} for i in pages],
        "activeMemoId": 1,
        "activeFolderId": 2,
    }
    files = {f"boards/board-{i}.md": text for i, text in pages.items()}
    files["boards/index.yaml"] = json.dumps(index, ensure_ascii=False)
    files["tasks.yaml"] = json.dumps(task_list(), ensure_ascii=False)
    pasted = (pages[7] + "\n" + pages[8])[:10_000]
    other = (pages[9] + "\n" + pages[10])[:10_000]

    with Program(config={"autoCollapse": False, "mode": "board"}, files=files) as p:
        p.find(".board-view .cm-content", timeout=120)
        time.sleep(1)
        result = p.async_script(f"const done = arguments[arguments.length - 1];"
                                f"({measure})(...arguments).then(done, (e) => done({{error: String(e)}}));",
                                QUERIES * args.rounds, pasted, other, timeout=600)
    if "error" in result:
        sys.exit(f"measurement failed: {result['error']}")
    text = sum(len(t) for t in pages.values())
    print(f"WebKitGTK (the program): {PAGES} pages, {text / 1e6:.2f} M characters, 2,000 tasks; "
          f"{len(result['keys'])} keystrokes over {QUERIES!r} × {args.rounds}")
    print(f"  keystroke to laid-out results: {figures(result['keys'])}  (target < 16 ms)")
    print(f"  keystroke to painted frame:    {figures(result['painted'])}")
    print(f"  plain indexOf scan (floor):    {figures(result['floor'])}")
    print(f"  10,000-character paste:        {result['paste']:6.2f} ms  "
          f"(as much text into the input, no search: {result['pasteFloor']:.2f} ms)")
    print(f"  first opening until every page is folded: {result['first']:.0f} ms, "
          f"longest frame meanwhile {result['longestFrame']:.0f} ms")
    print(f"  load average: {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
