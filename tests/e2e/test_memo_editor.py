"""The memo editor in the real program, worked the way a user works it:
real key presses through xdotool into the web engine, with auto-collapse on
as a user has it (the pointer stays over the window while typing).

Typing, undo and redo (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y), cut, copy, paste and
select-all, one history per page, the find bar stepping with Enter without
ever touching the page, each page keeping its own line endings, and an input
method composition (the GTK input method's own Ctrl+Shift+U entry: no
Japanese input method is installed here) saved and undone as one step.

One program serves the whole class; each test works on its own page.
"""
import os
import time
import unittest

from program import Program

PAGE_DELAY = 0.5  # the store writes a page this long after the last change

PAGES = {
    1: "",
    2: "二ページ目",
    3: "abab ABAB\n",
    4: "a\r\n# 見出し\r\nb",
    5: "",
    6: "",
    7: "",
    8: "a\r\nb\nc",
    9: "一行目\r\n二行目\r\n",
}

# The editor's state, through the view the library keeps on its content element.
STATE = """
const view = document.querySelector('.cm-content').cmTile.root.view;
const { from, to } = view.state.selection.main;
return { text: view.state.doc.toString(), from, to, focused: view.hasFocus };
"""


def index_yaml(pages=PAGES):
    """One folder メモ holding the pages, named ページ{id}; the first is open."""
    memos = "".join(f"  - id: {i}\n    name: ページ{i}\n    folderId: 1\n    order: {i}\n" for i in pages)
    return f"folders:\n  - id: 1\n    name: メモ\nmemos:\n{memos}activeMemoId: 1\nactiveFolderId: 1\n"


class MemoEditor(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        files = {f"boards/board-{i}.md": text for i, text in PAGES.items()}
        files["boards/index.yaml"] = index_yaml()
        cls.p = Program(config={"autoCollapse": True}, files=files).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.p.close()

    def setUp(self):
        p = self.p
        p.switch("main")
        self.expand()

    # Helpers -----------------------------------------------------------------

    def expand(self):
        """Brings the window out of its launcher and keeps the pointer over it."""
        p = self.p
        x, y, w, h = p.window_geometry("main")
        p.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        if (w, h) == (58, 58) or p.find_all(".compact-launcher"):
            p.wait(lambda: p.find_all(".compact-launcher"), timeout=30, what="the launcher")
            p.xdotool("click", "1")
        p.wait(lambda: p.window_geometry("main")[2:] != (58, 58), timeout=30, what="the window expanded")
        p.find(".cm-content", timeout=60)

    def click_at(self, css, dx=20, dy=10):
        """A real pointer click inside the element, `dx`, `dy` from its corner."""
        p = self.p
        rect = p.find(css).rect
        x, y, _, _ = p.window_geometry("main")
        p.xdotool("mousemove", str(int(x + rect["x"] + dx)), str(int(y + rect["y"] + dy)))
        p.xdotool("click", "1")

    def open_page(self, memo_id):
        p = self.p
        p.click(f".board-page[title='ページ{memo_id}']")
        # The editor holds the lines; the CR of a CR LF stays in the file's ending.
        p.wait(lambda: self.state()["text"] == self.stored(memo_id).replace("\r\n", "\n"), what=f"page {memo_id} shown")
        self.click_at(".cm-content")
        p.wait(lambda: self.state()["focused"], what="the editor focused")
        self.key("ctrl+End")

    def key(self, *keys):
        for k in keys:
            self.p.xdotool("key", "--clearmodifiers", k)

    def type(self, text):
        self.p.xdotool("type", "--delay", "20", text)

    def state(self):
        return self.p.script(STATE)

    def stored(self, memo_id):
        with open(os.path.join(self.p.data_dir, "boards", f"board-{memo_id}.md"), "rb") as f:
            return f.read().decode("utf-8")

    def saves(self, memo_id, data, what):
        self.p.wait(lambda: self.stored(memo_id) == data, timeout=15, what=f"{what}: board-{memo_id}.md holds {data!r}")

    def shows_and_saves(self, memo_id, text, what):
        p = self.p
        p.wait(lambda: self.state()["text"] == text, what=f"{what}: the editor shows {text!r}")
        p.wait(lambda: self.stored(memo_id) == text, timeout=15, what=f"{what}: board-{memo_id}.md holds {text!r}")

    # Tests -------------------------------------------------------------------

    def test_typing_undo_and_redo_by_keys(self):
        self.open_page(6)
        self.type("abc")
        self.shows_and_saves(6, "abc", "typed")
        self.key("Return")
        self.type("def")
        self.shows_and_saves(6, "abc\ndef", "a second line")
        self.key("ctrl+z")
        self.shows_and_saves(6, "abc", "Ctrl+Z")
        self.key("ctrl+shift+z")
        self.shows_and_saves(6, "abc\ndef", "Ctrl+Shift+Z")
        self.key("ctrl+z")
        self.shows_and_saves(6, "abc", "Ctrl+Z again")
        self.key("ctrl+y")
        self.shows_and_saves(6, "abc\ndef", "Ctrl+Y")
        self.p.wait(lambda: self.p.find(".board-count").text == "7 字", what="the character count")

    def test_cut_copy_paste_and_select_all(self):
        self.open_page(5)
        self.type("xyz")
        self.shows_and_saves(5, "xyz", "typed")
        self.key("ctrl+a", "ctrl+c", "End", "ctrl+v")
        self.shows_and_saves(5, "xyzxyz", "copied and pasted")
        self.key("ctrl+a", "ctrl+x")
        self.shows_and_saves(5, "", "cut all")
        self.key("ctrl+v", "ctrl+v")
        self.shows_and_saves(5, "xyzxyzxyzxyz", "pasted twice")

    def test_each_page_keeps_its_own_history(self):
        self.open_page(2)
        self.type("!")
        self.shows_and_saves(2, "二ページ目!", "typed on page 2")
        self.open_page(1)
        before = self.state()["text"]
        self.type("?")
        self.shows_and_saves(1, before + "?", "typed on page 1")
        self.key("ctrl+z")
        self.shows_and_saves(1, before, "Ctrl+Z on page 1")
        # Undo on page 1 goes no further back than its own history allows
        # and never reaches page 2's typing.
        self.open_page(2)
        self.key("ctrl+z")
        self.shows_and_saves(2, "二ページ目", "Ctrl+Z on page 2")
        self.key("ctrl+z")
        self.shows_and_saves(2, "二ページ目", "nothing older on page 2")
        self.assertEqual(self.stored(1), before)

    def test_find_steps_with_enter_and_never_changes_the_page(self):
        p = self.p
        self.open_page(3)
        saved = os.stat(p.path("boards/board-3.md")).st_mtime_ns
        self.key("ctrl+f")
        p.wait(lambda: p.script("return document.activeElement === document.querySelector('.find-input')"),
               what="the find field focused")
        self.type("ab")
        count = lambda: p.find(".find-count").text
        p.wait(lambda: count() == "4 件", what="four matches")
        for expected in ("1 / 4", "2 / 4", "3 / 4", "4 / 4", "1 / 4", "2 / 4"):
            self.key("Return")
            p.wait(lambda: count() == expected, what=f"Enter steps to {expected}")
            p.wait(lambda: p.find(".find-current").text.lower() == "ab", what="the current match shown")
        self.key("shift+Return")
        p.wait(lambda: count() == "1 / 4", what="Shift+Enter steps back")
        self.assertEqual(self.state()["text"], "abab ABAB\n")
        # Past the page delay, nothing was written.
        time.sleep(PAGE_DELAY + 0.5)
        self.assertEqual(os.stat(p.path("boards/board-3.md")).st_mtime_ns, saved)
        self.assertEqual(self.stored(3), "abab ABAB\n")
        # Escape hands the current match to the editor: typing replaces it.
        self.key("Return", "Escape")
        p.gone(".find-bar")
        p.wait(lambda: {k: self.state()[k] for k in ("from", "to", "focused")} == {"from": 2, "to": 4, "focused": True},
               what="the match selected in the editor")
        self.type("X")
        self.shows_and_saves(3, "abX ABAB\n", "typed over the match")

    def test_each_page_keeps_its_own_line_endings(self):
        p = self.p
        path = p.path("boards/board-4.md")
        self.open_page(4)
        self.assertEqual(self.state()["text"], "a\n# 見出し\nb")
        kinds = p.script("return [...document.querySelectorAll('.cm-line')]"
                         ".map((l) => [...l.classList].find((c) => c.startsWith('ln-')))")
        self.assertEqual(kinds, ["ln-plain", "ln-heading", "ln-plain"])
        p.wait(lambda: p.find(".board-count").text == "9 字", what="the count without the CRs")
        # Saved unchanged (the save button writes even so), the file keeps its bytes.
        written = os.stat(path).st_ino
        p.click("button[title^='今すぐ保存']")
        p.wait(lambda: os.stat(path).st_ino != written, what="board-4.md written again")
        self.assertEqual(self.stored(4), "a\r\n# 見出し\r\nb")

        # A click right of line 1's text, then End: the caret stays before
        # the ending, as it does on the next line; a line typed ends the same way.
        self.open_page(9)
        self.click_at(".cm-line", dx=250)
        self.key("End")
        self.type(" +edit")
        self.saves(9, "一行目 +edit\r\n二行目\r\n", "typed at the end of line 1")
        self.key("Down", "End")
        self.type("!")
        self.saves(9, "一行目 +edit\r\n二行目!\r\n", "typed at the end of line 2")
        self.key("Up", "End", "Return")
        self.type("new")
        self.saves(9, "一行目 +edit\r\nnew\r\n二行目!\r\n", "a line typed in a CR LF page")
        p.wait(lambda: p.find(".board-count").text == "19 字", what="the count without the CRs")

        # Mixed endings: each line keeps its own, a new one takes its line's.
        self.open_page(8)
        self.key("ctrl+Home", "Down", "End", "Return")
        self.type("x")
        self.key("ctrl+Home", "End", "Return")
        self.type("y")
        self.saves(8, "a\r\ny\r\nb\nx\nc", "lines typed in a page of mixed endings")

    def test_composition_is_saved_once_and_undone_as_one_step(self):
        p = self.p
        self.open_page(7)
        before = self.state()["text"]
        self.type("k")
        self.shows_and_saves(7, before + "k", "typed before composing")
        # The GTK input method's code-point entry: a pre-edit text while the
        # digits are typed, committed by the space.
        self.key("ctrl+shift+u")
        self.type("3042")
        p.wait(lambda: "3042" in p.find(".cm-content").text, what="the pre-edit text shown")
        time.sleep(PAGE_DELAY + 0.5)
        self.assertEqual(self.stored(7), before + "k", "nothing saved while composing")
        self.key("space")
        self.shows_and_saves(7, before + "kあ", "the composed character")
        self.key("ctrl+z")
        self.shows_and_saves(7, before + "k", "Ctrl+Z takes the composition away whole")


if __name__ == "__main__":
    unittest.main(verbosity=2)
