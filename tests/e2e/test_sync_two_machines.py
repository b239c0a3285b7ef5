"""Two machines that keep one data folder in step with Syncthing, both
running the program at once: each machine is a program with its own HOME and
X server and a Syncthing instance with its own HOME, all on 127.0.0.1.

The cases run in order on the same pair: a page typed on A shows in B's
open editor (timed: the median goes to standard output); a task added on B
and a task toggled on A, both while the link is paused, both stay; different lines of one page edited on
both sides while the link is paused; a page added on each side while
paused; the same line edited on both sides while paused; the "(競合)" page
deleted on one machine; a page deleted on one machine while the other added
one, apart. After each case
the two data folders must hold the same files with the same bytes, and
nothing typed may be missing. Every wait is bounded.
"""
import os
import statistics
import tempfile
import shutil
import time
import unittest

import yaml

from program import Program, _die_with_parent
from syncthing_peer import Peer

SYNC = 60  # seconds any one change may take to reach the other machine
PAGE = "boards/board-1.md"
TASK_ID = "5b1c2c43-6b0a-4c38-9a53-2d1d1e0f0a01"
INDEX = {"folders": [{"id": 1, "name": "メモ"}],
         "memos": [{"id": 1, "name": "共有ページ", "folderId": 1, "order": 1}],
         "activeMemoId": 1, "activeFolderId": 1}
SEED = {
    PAGE: "共有ページ\n二行目\n三行目",
    "boards/index.yaml": yaml.safe_dump(INDEX, allow_unicode=True),
    "tasks.yaml": yaml.safe_dump([{"id": TASK_ID, "title": "牛乳", "done": False, "order": 1}], allow_unicode=True),
}


def snapshot(folder):
    """Every synced file of a data folder: {relative path: bytes}. Syncthing's own files and
    the temporary files it is told to ignore are left out."""
    files = {}
    for top, dirs, names in os.walk(folder):
        dirs[:] = [d for d in dirs if d != ".stfolder"]
        for name in names:
            if name == ".stignore" or (name.startswith(".") and name.endswith(".tmp")):
                continue
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def read(folder, rel):
    try:
        with open(os.path.join(folder, rel), encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return None


def pages(folder):
    """{file name: text} of every page file, conflict copies included."""
    boards = os.path.join(folder, "boards")
    return {n: read(folder, f"boards/{n}") for n in sorted(os.listdir(boards)) if n.startswith("board-")}


def wait(check, what, timeout=SYNC):
    deadline = time.monotonic() + timeout
    value = None
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"not within {timeout} s: {what} (last: {value!r})")


class TwoMachines(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="ts-sync-")
        cls.data = {m: os.path.join(cls.root, f"data-{m}") for m in "ab"}
        for rel, text in SEED.items():
            path = os.path.join(cls.data["a"], rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        os.makedirs(cls.data["b"])
        cls.peers = {m: Peer(cls.root, m, cls.data[m]) for m in "ab"}
        cls.programs = {}
        try:
            a, b = cls.peers["a"], cls.peers["b"]
            a.configure(b)
            b.configure(a)
            a.start(_die_with_parent)
            b.start(_die_with_parent)
            a.wait_connected(b)
            wait(lambda: snapshot(cls.data["b"]) == snapshot(cls.data["a"]), "the seed on B")
            for m in "ab":
                p = Program(config={"autoCollapse": True, "dataDir": cls.data[m]}).__enter__()
                cls.programs[m] = p
                cls.expand(p)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        for p in cls.programs.values():
            p.close()
        for peer in cls.peers.values():
            peer.close()
        shutil.rmtree(cls.root, ignore_errors=True)

    @staticmethod
    def expand(p):
        """Auto-collapse folds the window after loading; a click brings it back and the pointer stays."""
        p.wait(lambda: p.window_geometry("main")[2:] == (58, 58), timeout=60, what="the folded launcher")
        x, y, w, h = p.window_geometry("main")
        p.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        p.xdotool("click", "1")
        p.wait(lambda: p.window_geometry("main")[2:] == (342, 480), what="the expanded window")
        p.find(".cm-content", timeout=30)

    # Helpers ---------------------------------------------------------------

    def editor(self, m):
        return self.programs[m].editor()

    def type_page(self, m, text):
        """Puts `text` in the open page as typing would, and waits until the page file holds it."""
        p = self.programs[m]
        p.set_editor_text(text)
        wait(lambda: read(self.data[m], PAGE) == text, f"the typed page saved on {m.upper()}", timeout=15)

    def assert_same_folders(self, *must_hold):
        """Waits until both data folders hold the same files, then checks every typed text is in both."""
        wait(lambda: snapshot(self.data["a"]) == snapshot(self.data["b"]), "both data folders the same")
        for m in "ab":
            everything = "\n".join(t or "" for t in pages(self.data[m]).values()) + (read(self.data[m], "tasks.yaml") or "")
            for text in must_hold:
                self.assertIn(text, everything, f"{text!r} on {m.upper()}")

    def paused(self, work):
        a, b = self.peers["a"], self.peers["b"]
        a.pause(b)
        b.pause(a)
        try:
            work()
        finally:
            a.resume(b)
            b.resume(a)
        a.wait_connected(b)

    # Cases -----------------------------------------------------------------

    def test_1_a_page_typed_on_a_shows_in_bs_open_editor(self):
        times = []
        text = SEED[PAGE]
        for i in range(5):
            text += f"\nAで入力 {i}"
            self.type_page("a", text)
            saved = time.monotonic()
            wait(lambda: self.editor("b") == text, f"round {i} in B's editor")
            times.append(time.monotonic() - saved)
        print(f"\nsave on A to text shown on B: median {statistics.median(times):.2f} s "
              f"(runs: {', '.join(f'{t:.2f}' for t in times)})", flush=True)
        self.assert_same_folders("Aで入力 4")

    def test_2_a_task_added_on_b_and_one_toggled_on_a_both_stay(self):
        a, b = self.programs["a"], self.programs["b"]
        for p in (a, b):
            p.click("button[aria-label='タスクリスト']")
            p.find(".tasks-section.is-active .tasks-view")

        def change_both():
            b.find(".tasks-view .task-input input").type("Bの仕事\ue007")
            a.find_xpath("//li[contains(@class,'task-row')][.//span[text()='牛乳']]"
                         "//button[@role='checkbox'][@aria-checked='false']").click()
            for m, title in (("a", "牛乳"), ("b", "Bの仕事")):
                wait(lambda: title in (read(self.data[m], "tasks.yaml") or "") and (m == "b" or "done: true" in read(self.data[m], "tasks.yaml")),
                     f"the change saved on {m.upper()}", timeout=15)

        # Apart, so that the sync engine sees tasks.yaml changed on both sides.
        self.paused(change_both)

        def both_stay(m):
            tasks = yaml.safe_load(read(self.data[m], "tasks.yaml") or "[]")
            by_title = {t["title"]: t for t in tasks}
            return "Bの仕事" in by_title and by_title.get("牛乳", {}).get("done") is True

        for m in "ab":
            wait(lambda: both_stay(m), f"both task changes in tasks.yaml on {m.upper()}")
        self.assert_same_folders("Bの仕事")
        for m in "ab":
            self.assertTrue(both_stay(m))
            # The engine's conflict copy of tasks.yaml was taken in and put in the trash, not deleted.
            trash = os.path.join(self.data[m], "photos", "_deleted")
            self.assertTrue(any("tasks.sync-conflict-" in n for n in os.listdir(trash)), os.listdir(trash))
            self.assertFalse([n for n in os.listdir(self.data[m]) if n.startswith("tasks.sync-conflict-")])
            self.programs[m].click("button[aria-label='ホワイトボード']")
            self.programs[m].find(".board-section.is-active .cm-content")

    def test_3_different_lines_edited_while_paused_both_stay(self):
        base = read(self.data["a"], PAGE).split("\n")
        mine, theirs = list(base), list(base)
        mine[0] = "共有ページ Aの見出し"
        theirs[2] = "三行目 Bの追記"
        self.paused(lambda: (self.type_page("a", "\n".join(mine)), self.type_page("b", "\n".join(theirs))))
        merged = "\n".join([mine[0], base[1], theirs[2], *base[3:]])
        for m in "ab":
            wait(lambda: read(self.data[m], PAGE) == merged, f"both edits in the page on {m.upper()}")
            wait(lambda: self.editor(m) == merged, f"both edits in the editor on {m.upper()}")
        self.assert_same_folders("Aの見出し", "Bの追記")
        # The engine's copy, merged whole into the page, has nothing left to show.
        for m in "ab":
            boards = os.path.join(self.data[m], "boards")
            # Hidden names are the engine's own unfinished downloads.
            copies = lambda: [n for n in os.listdir(boards) if ".sync-conflict-" in n and not n.startswith(".")]
            wait(lambda: not copies(), f"no conflict copy left on {m.upper()} ({copies()})")
            p = self.programs[m]
            p.wait(lambda: not [e for e in p.find_all(".board-page") if "(競合)" in (e.attr("title") or "")],
                   timeout=SYNC, what=f"no (競合) page listed on {m.upper()}")

    def test_4_a_page_added_on_each_side_while_paused(self):
        before = set(pages(self.data["a"]))

        def add(m, text):
            p = self.programs[m]
            p.click("button[title='このフォルダにメモを追加']")
            p.wait(lambda: self.editor(m) == "", what="the new empty page")
            p.set_editor_text(text)
            wait(lambda: any(t == text for t in pages(self.data[m]).values()), f"the new page saved on {m.upper()}", 15)

        self.paused(lambda: (add("a", "Aの新しいページ"), add("b", "Bの新しいページ")))
        for m in "ab":
            new = lambda: {n: t for n, t in pages(self.data[m]).items() if n not in before}
            wait(lambda: sorted(new().values()) == ["Aの新しいページ", "Bの新しいページ"], f"both new pages on {m.upper()}")
        self.assert_same_folders("Aの新しいページ", "Bの新しいページ")
        for m in "ab":
            p = self.programs[m]
            p.wait(lambda: len(p.find_all(".board-page")) >= 3, what=f"both new pages listed on {m.upper()}")
            # Back to the shared page for the last case.
            p.script("document.querySelector(\".board-page[title='共有ページ']\").click()")
            p.wait(lambda: self.editor(m) == read(self.data[m], PAGE), what="the shared page open")

    def test_5_the_same_line_edited_while_paused_keeps_both_versions(self):
        base = read(self.data["a"], PAGE).split("\n")
        mine, theirs = list(base), list(base)
        mine[1] = "二行目 Aの版"
        theirs[1] = "二行目 Bの版"
        self.paused(lambda: (self.type_page("a", "\n".join(mine)), self.type_page("b", "\n".join(theirs))))
        versions = {"\n".join(mine), "\n".join(theirs)}

        def settled(m):
            texts = pages(self.data[m])
            page = texts.get("board-1.md")
            others = [t for n, t in texts.items() if n != "board-1.md"]
            return page in versions and (versions - {page}).pop() in others

        for m in "ab":
            wait(lambda: settled(m), f"one version in the page and the other beside it on {m.upper()}")
        self.assert_same_folders("Aの版", "Bの版")
        for m in "ab":
            p = self.programs[m]
            p.wait(lambda: p.find_all(".board-page[title='共有ページ (競合)']"), what=f"the (競合) page listed on {m.upper()}")

    def in_folder_panel(self, m, work):
        """Runs `work(p)` with the folder panel open, then closes it."""
        p = self.programs[m]
        p.click(".board-top button[aria-expanded='false']")
        p.find(".memo-list")
        try:
            return work(p)
        finally:
            p.click(".board-top button[aria-expanded='true']")

    def delete_page(self, m, shown):
        """Deletes the page whose name or first line is `shown`, through its row in the folder panel."""
        def delete(p):
            row = p.find_xpath(f"//li[contains(@class,'memo-row')][.//b[@class='memo-name'][text()='{shown}']"
                               f" or .//span[@class='memo-preview'][text()='{shown}']]")
            row.find("button[aria-label='削除']").click()
            p.find(".memo-row .row-button.danger").click()
            p.wait(lambda: shown not in self.rows(p), what=f"{shown} gone on {m.upper()}")
        self.in_folder_panel(m, delete)

    @staticmethod
    def rows(p):
        """The folder panel's rows: each page's name and first line."""
        return p.script("return [...document.querySelectorAll('.memo-list .memo-row')]"
                        ".flatMap((r) => [r.querySelector('.memo-name'), r.querySelector('.memo-preview')])"
                        ".map((e) => e ? e.textContent : '');")

    def listed(self, m):
        return self.in_folder_panel(m, self.rows)

    def test_6_the_conflict_page_deleted_on_a_leaves_bs_list(self):
        self.delete_page("a", "共有ページ (競合)")
        for m in "ab":
            wait(lambda: "共有ページ (競合)" not in self.listed(m), f"the (競合) page gone from {m.upper()}'s list")
        self.assert_same_folders("共有ページ")

    def test_7_a_page_deleted_on_a_while_b_added_one_stays_deleted(self):
        def apart():
            self.delete_page("a", "Aの新しいページ")
            wait(lambda: "Aの新しいページ" not in pages(self.data["a"]).values(), "the page file gone on A", 15)
            p = self.programs["b"]
            p.click("button[title='このフォルダにメモを追加']")
            p.wait(lambda: self.editor("b") == "", what="the new empty page on B")
            p.set_editor_text("Bのもう一つのページ")
            wait(lambda: "Bのもう一つのページ" in pages(self.data["b"]).values(), "the new page saved on B", 15)

        self.paused(apart)

        def state(m):
            index = yaml.safe_load(read(self.data[m], "boards/index.yaml") or "{}") or {}
            return (f"list {self.listed(m)}, files {sorted(pages(self.data[m]).items())}, "
                    f"index {[(e['id'], e['name']) for e in index.get('memos', [])]}, boards {sorted(os.listdir(os.path.join(self.data[m], 'boards')))}")

        for m in "ab":
            wait(lambda: "Bのもう一つのページ" in pages(self.data[m]).values(), f"B's page on {m.upper()}")
            wait(lambda: "Bのもう一つのページ" in self.listed(m), f"B's page listed on {m.upper()}: {state(m)}")
            boards = os.path.join(self.data[m], "boards")
            wait(lambda: not [n for n in os.listdir(boards) if n.startswith("index.sync-conflict-")],
                 f"the index's conflict copy merged and gone on {m.upper()}")
        self.assert_same_folders("Bのもう一つのページ")
        for m in "ab":
            # A page whose file went leaves the list after a second look.
            wait(lambda: "Aの新しいページ" not in self.listed(m), f"the deleted page gone from {m.upper()}'s list: {state(m)}", 15)
            self.assertNotIn("Aの新しいページ", pages(self.data[m]).values())
            names = [e["name"] for e in yaml.safe_load(read(self.data[m], "boards/index.yaml"))["memos"]]
            self.assertNotIn("Aの新しいページ", names)


if __name__ == "__main__":
    unittest.main(verbosity=2)
