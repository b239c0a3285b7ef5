"""Japanese typed through a real input method (IBus with Mozc) into the real
program: romaji as key presses on the X server, Space to convert, Return to
commit, and what reached the editor, the fields and the files read back.

One program serves the whole class; each editor test works on its own page.
"""
import unittest

from input_method import InputMethodProgram
from program import SharedProgram
from test_memo_editor import index_yaml

PAGES = {1: "", 2: "", 3: "", 4: "", 5: "二ページ目"}


class InputMethod(SharedProgram):
    program = InputMethodProgram
    files = {**{f"boards/board-{i}.md": text for i, text in PAGES.items()}, "boards/index.yaml": index_yaml(PAGES)}

    def setUp(self):
        super().setUp()
        self.p.xdotool("windowfocus", "--sync", self.p.window_id("main"))

    # Helpers -----------------------------------------------------------------

    def open_page(self, memo_id):
        p = self.p
        p.xdotool("key", "--clearmodifiers", "ctrl+shift+1")
        p.find(".window.mode-board .board-section.is-active")
        p.click(f".board-page[title='ページ{memo_id}']")
        p.wait(lambda: p.editor() == (p.read(f"boards/board-{memo_id}.md") or ""), what=f"page {memo_id} shown")
        p.find(".board-section .cm-content").click()
        p.wait(lambda: p.script("return document.activeElement.matches('.cm-content')"), what="the editor focused")

    def compose(self, romaji, shown):
        """Types `romaji` and waits until the editor composes `shown`."""
        p = self.p
        p.romaji(romaji)
        p.wait(lambda: p.editor("return view.composing") and shown in p.editor(), what=f"{shown!r} composing")

    def convert(self, word):
        p = self.p
        p.xdotool("key", "space")
        p.wait(lambda: word in p.editor(), what=f"{word!r} as the candidate")

    def commit_and_settle(self, expected, page):
        """Waits until the composition has ended, the editor holds `expected`
        and the page file says the same."""
        p = self.p
        p.wait(lambda: not p.editor("return view.composing") and p.editor() == expected,
               what=f"the editor holding {expected!r} (it holds {p.editor()!r})")
        p.wait(lambda: p.read(f"boards/board-{page}.md") == expected, what=f"{expected!r} saved")

    # Tests -------------------------------------------------------------------

    def test_return_right_after_a_commit_breaks_one_line(self):
        p = self.p
        for page, pause in [(1, "0.02"), (2, "0.15")]:
            with self.subTest(pause=pause):
                self.open_page(page)
                self.compose("nihongo", "にほんご")
                self.convert("日本語")
                p.xdotool("key", "Return", "sleep", pause, "key", "Return")
                # A word committed after the line break shows where the caret was.
                self.compose("ka", "か")
                p.xdotool("key", "Return")
                self.commit_and_settle("日本語\nか", page)

    def test_one_undo_takes_back_a_converted_word(self):
        p = self.p
        self.open_page(3)
        self.compose("nihongo", "にほんご")
        self.convert("日本語")
        p.xdotool("key", "Return")
        self.compose("ka", "か")
        p.xdotool("key", "Return")
        self.commit_and_settle("日本語か", 3)
        p.xdotool("key", "ctrl+z")
        p.wait(lambda: p.editor() == "日本語", what="the last word undone")
        p.xdotool("key", "ctrl+z")
        p.wait(lambda: p.editor() == "", what="the converted word undone")

    def test_a_composition_cut_short_by_a_page_switch_is_kept_once(self):
        p = self.p
        self.open_page(4)
        self.compose("nihongo", "にほんご")
        p.click(".board-page[title='ページ5']")
        p.wait(lambda: p.editor() == PAGES[5], what="page 5 shown")
        # The input method commits the word as the focus leaves; the engine
        # must not commit it again, nor take the focus back for it.
        p.wait(lambda: p.read("boards/board-4.md") == "にほんご", what="the cut-short word saved on page 4")
        self.assertFalse(p.script("return document.activeElement.matches('.cm-content')"))
        self.open_page(4)
        p.xdotool("key", "ctrl+End")
        self.compose("ka", "か")
        p.xdotool("key", "Return")
        self.commit_and_settle("にほんごか", 4)
        self.assertEqual(p.editor("return view.state.selection.ranges.length"), 1)
        self.assertEqual(p.read("boards/board-5.md"), PAGES[5])

    def test_fields_take_a_converted_word(self):
        p = self.p
        fields = [
            ("task input", "ctrl+shift+2", "main", ".tasks-view .task-input input"),
            ("search", "ctrl+shift+f", "main", ".search-card .search-input"),
            ("quick input", "ctrl+shift+n", "quick", ".quick-input"),
        ]
        for name, keys, window, css in fields:
            with self.subTest(field=name):
                p.switch("main")
                p.xdotool("key", "--clearmodifiers", keys)
                p.wait(lambda: p.is_mapped(window), what=f"the {window} window")
                p.switch(window)
                p.wait(lambda: p.script("return document.hasFocus() && document.activeElement.matches(arguments[0])",
                                        css), what=f"the {name} focused")
                p.script("window.__ended = 0;"
                         "document.addEventListener('compositionend', () => window.__ended++, true)")
                value = lambda: p.script("return document.querySelector(arguments[0]).value", css)
                p.romaji("nihongo")
                p.wait(lambda: value() == "にほんご", what=f"the romaji composed (the field holds {value()!r})")
                p.xdotool("key", "space")
                p.wait(lambda: value() == "日本語", what="the word converted")
                p.xdotool("key", "Return")
                p.wait(lambda: p.script("return window.__ended") > 0 and value() == "日本語",
                       what=f"the word committed in the {name} (it holds {value()!r})")
                p.xdotool("key", "Escape")


if __name__ == "__main__":
    unittest.main(verbosity=2)
