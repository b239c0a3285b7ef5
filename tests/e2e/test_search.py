"""Searching every page and task in the real program, with auto-collapse on:
Ctrl+Shift+F opens the card, typed hiragana finds a page in another folder,
Down and Enter open it with the match selected at its line, Escape gives
the focus back; the top bar's button and a task result by pointer and keys.
Keys and clicks go through the X server (xdotool), as a user's do."""
import json
import unittest

from program import SharedProgram

MINUTES = [f"{i + 1}行目の記録" for i in range(60)]
MINUTES[44] = "次回のカイギ室を押さえる"
MATCH = len("\n".join(MINUTES[:44])) + 1 + len("次回の")

INDEX = {
    "folders": [{"id": 1, "name": "メモ"}, {"id": 2, "name": "仕事"}],
    "memos": [
        {"id": 1, "name": "買い物", "folderId": 1, "order": 1},
        {"id": 2, "name": "議事録", "folderId": 2, "order": 1},
    ],
    "activeMemoId": 1,
    "activeFolderId": 1,
}
TASKS = [{"id": "00000000-0000-4000-8000-000000000001", "title": "かいぎ資料を送る", "done": False, "order": 1}]

# With the editor focused: its selected text and where the selection starts and ends.
SELECTION = """
const { from, to } = view.state.selection.main;
return view.hasFocus ? [view.state.sliceDoc(from, to), from, to] : null;
"""
# Whether the editor shows the line that holds its selection.
LINE_IN_VIEW = """
const at = view.coordsAtPos(view.state.selection.main.from);
const box = view.scrollDOM.getBoundingClientRect();
return !!at && at.top >= box.top && at.bottom <= box.bottom;
"""


class Search(SharedProgram):
    config = {"autoCollapse": True, "mode": "board"}
    files = {
        "boards/board-1.md": "牛乳\nかいぎの後で買う",
        "boards/board-2.md": "\n".join(MINUTES),
        "boards/index.yaml": json.dumps(INDEX, ensure_ascii=False),
        "tasks.yaml": json.dumps(TASKS, ensure_ascii=False),
    }
    typed = "かいぎ"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        p = cls.p
        # Auto-collapse folds the frame once it has loaded with the pointer
        # elsewhere; a click on the launcher brings it back with the pointer
        # over it and the window focused, which keeps it open from then on.
        x, y, w, h = p.window_geometry("main")
        p.xdotool("mousemove", str(x + w + 200), str(y + h + 100))
        p.find(".window.is-collapsed .compact-launcher", timeout=60)
        cls.click_at(*cls.centre_of(".compact-launcher"))
        p.find(".window.motion-idle .cm-content", timeout=30)

    @classmethod
    def centre_of(cls, css):
        """Where the element's centre is on the X screen."""
        x, y, _, _ = cls.p.window_geometry("main")
        rect = cls.p.find(css).rect
        return x + rect["x"] + rect["width"] // 2, y + rect["y"] + rect["height"] // 2

    @classmethod
    def click_at(cls, x, y):
        cls.p.xdotool("mousemove", str(x), str(y))
        cls.p.xdotool("click", "1")

    def setUp(self):
        super().setUp()
        p = self.p
        if p.find_all(".search-card"):  # left open by a failed test
            self.key("Escape")
            p.gone(".search-card")
        p.find(".window:not(.is-collapsed) .title-bar")
        p.click("button[aria-label='ホワイトボード']")
        p.find(".board-section.is-active")
        self.assertEqual(p.find_all(".search-card"), [])

    def tearDown(self):
        self.assertEqual(self.p.find_all(".window.is-collapsed"), [], "the frame folded during the test")

    def key(self, *keys):
        self.p.xdotool("key", "--clearmodifiers", *keys)

    def open_from_editor(self):
        p = self.p
        self.click_at(*self.centre_of(".cm-scroller"))  # the part in view: a long page's content runs past it
        p.wait(lambda: p.script("return document.activeElement.matches('.cm-content')"), what="the editor focused")
        p.editor("view.focus(); view.dispatch({ selection: { anchor: 1, head: 2 } });")
        self.key("ctrl+shift+f")
        p.wait(lambda: p.script("return document.activeElement.matches('.search-card .search-input')"),
               what="the search input focused")

    def texts(self, css):
        return self.p.script("return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent)", css)

    def names(self):
        return self.texts(".search-item .search-name")

    def selected(self):
        return self.texts(".search-item[aria-selected='true'] .search-name")

    def test_ctrl_shift_f_finds_a_page_in_another_folder_and_opens_it_at_the_match(self):
        p = self.p
        self.open_from_editor()
        p.xdotool("type", "--delay", "40", "かいぎ")
        p.wait(lambda: self.names() == ["買い物", "議事録", "かいぎ資料を送る"], what="pages and the task found")
        self.assertEqual(self.texts(".search-page .search-folder"), ["メモ", "仕事"])
        # The same results match the query typed so far: wait for the marks of the whole query.
        p.wait(lambda: self.texts(".search-page mark") == ["かいぎ", "カイギ"], what="the whole query marked")
        p.wait(lambda: self.selected() == ["買い物"], what="the first result selected")
        self.key("Down")
        p.wait(lambda: self.selected() == ["議事録"], what="Down selects the next result")
        self.key("Return")

        p.gone(".search-card")
        p.wait(lambda: p.editor(SELECTION) == ["カイギ", MATCH, MATCH + 3], what="the match selected in the editor")
        self.assertTrue(p.wait(lambda: p.editor(LINE_IN_VIEW), what="the match's line in view"))
        self.assertEqual(self.texts(".board-crumb"), ["仕事"])

    def test_escape_closes_the_card_and_gives_the_focus_back(self):
        p = self.p
        self.open_from_editor()
        p.xdotool("type", "--delay", "40", "かいぎ")
        p.wait(lambda: len(self.names()) == 3, what="results")
        self.key("Escape")
        p.gone(".search-card")
        p.wait(lambda: p.editor(SELECTION) is not None, what="the focus back in the editor")
        self.assertEqual(p.editor(SELECTION)[1:], [1, 2])

    def test_top_bar_button_opens_the_card_and_enter_opens_a_task(self):
        p = self.p
        self.click_at(*self.centre_of("button[aria-label='すべてのページとタスクを検索']"))
        p.wait(lambda: p.script("return document.activeElement.matches('.search-input')"),
               what="the search input focused")
        p.xdotool("type", "--delay", "40", "かいぎ")
        p.wait(lambda: len(self.names()) == 3, what="results")
        self.key("Down")
        self.key("Down")
        p.wait(lambda: self.selected() == ["かいぎ資料を送る"], what="the task selected")
        self.key("Return")
        p.gone(".search-card")
        row = ".tasks-section.is-active .task-row.is-found"
        p.wait(lambda: self.texts(row + " .task-title") == ["かいぎ資料を送る"], what="the task marked in TASK mode")
        p.wait(lambda: p.script(f"return document.querySelector('{row}').contains(document.activeElement)"),
               what="the focus on the task's row")


if __name__ == "__main__":
    unittest.main(verbosity=2)
