"""Text fields in the real program under a real keyboard and pointer
(xdotool), with auto-collapse on: Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y in the
task input, a page's rename field, the quick input and the AI address
field; an Enter that files or renames leaves nothing to undo; selected text
dragged within the task input, or within a memo page, moves there."""
import unittest

import hand
from program import SharedProgram
from test_quick import quick_visible, stored

TASK_INPUT = ".tasks-view .task-input input"


class TextFields(SharedProgram):
    config = {"autoCollapse": True, "mode": "tasks"}
    files = {"boards/board-1.md": "page"}

    def setUp(self):
        self.p.switch("main")
        self.p.find(".window", timeout=60)
        hand.rest_on(self.p)

    def value(self, css):
        return self.p.script("return document.querySelector(arguments[0])?.value ?? null", css)

    def shows(self, css, text, what):
        self.p.wait(lambda: self.value(css) == text, what=f"{what}: {text!r} in {css}")

    def mode(self, digit, section):
        self.p.xdotool("key", "--clearmodifiers", f"ctrl+shift+{digit}")
        self.p.find(f".{section}-section.is-active", timeout=15)

    def undo_and_redo(self, css, before, typed):
        """Types `typed` into the focused field showing `before`, then walks
        its history with the three keys."""
        p = self.p
        p.xdotool("type", "--delay", "20", typed)
        self.shows(css, typed if before is None else typed, "the typed text")
        p.xdotool("key", "ctrl+z")
        self.shows(css, before or "", "Ctrl+Z")
        p.xdotool("key", "ctrl+shift+z")
        self.shows(css, typed, "Ctrl+Shift+Z")
        p.xdotool("key", "ctrl+z")
        self.shows(css, before or "", "Ctrl+Z again")
        p.xdotool("key", "ctrl+y")
        self.shows(css, typed, "Ctrl+Y")

    def nothing_to_undo(self, css):
        """Ctrl+Z and Ctrl+Y change nothing in the emptied field: what is
        typed after them stands alone."""
        self.p.xdotool("key", "ctrl+z", "ctrl+y", "ctrl+z")
        self.p.xdotool("type", "!")
        self.shows(css, "!", "nothing undone or redone after the Enter")

    def test_task_input(self):
        p = self.p
        self.mode(2, "tasks")
        hand.click(p, p.find(TASK_INPUT))
        self.undo_and_redo(TASK_INPUT, None, "buy milk")
        p.xdotool("key", "Return")
        p.wait(lambda: any(t["title"] == "buy milk" for t in stored(p, "load_tasks")), what="the task filed")
        self.shows(TASK_INPUT, "", "the input cleared")
        self.nothing_to_undo(TASK_INPUT)
        p.xdotool("key", "BackSpace")

    def test_page_rename_field(self):
        p = self.p
        self.mode(1, "board")
        if not p.find_all(".folder-panel"):
            hand.click(p, p.find_xpath("//div[@class='board-top']//button[text()='フォルダ']"))
        hand.click(p, p.find(".memo-row button[title='名前変更']"))
        field = ".memo-row .rename-input"
        name = p.wait(lambda: self.value(field), what="the rename field holding the name")
        self.undo_and_redo(field, name, "Shop")
        p.xdotool("key", "Return")
        p.gone(field)
        p.wait(lambda: stored(p, "load_memo_index")["memos"][0]["name"] == "Shop", what="the new name stored")
        p.xdotool("key", "ctrl+z", "ctrl+y")
        p.find_xpath("//b[@class='memo-name' and text()='Shop']")

    def test_quick_input(self):
        p = self.p
        p.xdotool("key", "ctrl+shift+n")
        p.wait(lambda: quick_visible(p), what="the quick window")
        p.switch("quick")
        p.wait(lambda: p.script("return document.hasFocus() && document.activeElement"
                                " === document.querySelector('.quick-input')"), what="the quick input focused")
        self.undo_and_redo(".quick-input", None, "call mom")
        p.xdotool("key", "Return")
        p.wait(lambda: not quick_visible(p), what="the quick window hidden after filing")
        p.xdotool("key", "ctrl+shift+n")
        p.wait(lambda: quick_visible(p), what="the quick window again")
        p.switch("quick")
        self.shows(".quick-input", "", "a fresh line")
        self.nothing_to_undo(".quick-input")
        p.xdotool("key", "Escape")
        p.wait(lambda: not quick_visible(p), what="the quick window hidden")

    def test_ai_address_field(self):
        p = self.p
        self.mode(3, "ai")
        field = ".ab-address"
        address = p.wait(lambda: self.value(field), what="the address field")
        hand.click(p, p.find(field))
        p.wait(lambda: p.script("const f = document.querySelector(arguments[0]);"
                                "return document.activeElement === f && f.selectionEnd - f.selectionStart"
                                " === f.value.length", field), what="the address selected on focus")
        self.undo_and_redo(field, address, "example.org")
        p.xdotool("key", "Escape")
        self.mode(2, "tasks")

    def test_selected_text_dragged_within_the_task_input(self):
        p = self.p
        self.mode(2, "tasks")
        field = p.find(TASK_INPUT)
        hand.click(p, field)
        p.xdotool("type", "--delay", "20", "oat milk tea")
        self.shows(TASK_INPUT, "oat milk tea", "the typed text")
        p.script("document.querySelector(arguments[0]).setSelectionRange(0, 3)", TASK_INPUT)
        hand.drag(p, hand.screen_point(p, field, dx=8), hand.screen_point(p, field, dx=field.rect["width"] - 4))
        moved = p.wait(lambda: (v := self.value(TASK_INPUT)) != "oat milk tea" and v, what="the text moved")
        self.assertGreater(moved.index("oat"), moved.index("tea"), moved)
        p.script("const f = document.querySelector(arguments[0]); f.focus(); f.select();", TASK_INPUT)
        p.xdotool("key", "BackSpace")

    def test_selected_text_dragged_within_a_page(self):
        p = self.p
        self.mode(1, "board")
        p.find(".board-section.is-active .cm-content", timeout=15)
        p.set_editor_text("oat milk tea")
        p.wait(lambda: stored_page(p) == "oat milk tea", what="the page saved")
        p.editor("view.focus(); view.dispatch({ selection: { anchor: 0, head: 3 } });")
        # Screen points of the middle of the selected word and of the end of the line.
        x, y, _, _ = p.window_geometry("main")
        mid, end = p.editor("const a = view.coordsAtPos(1), b = view.coordsAtPos(view.state.doc.length);"
                            "return [[a.left + 2, (a.top + a.bottom) / 2], [b.right + 2, (b.top + b.bottom) / 2]];")
        hand.drag(p, (round(x + mid[0]), round(y + mid[1])), (round(x + end[0]), round(y + end[1])))
        moved = p.wait(lambda: (t := p.editor()) != "oat milk tea" and t, what="the text moved")
        self.assertGreater(moved.index("oat"), moved.index("tea"), moved)
        p.wait(lambda: stored_page(p) == moved, what="the moved text saved")


def stored_page(p):
    with open(p.path("boards/board-1.md"), encoding="utf-8") as f:
        return f.read()


if __name__ == "__main__":
    unittest.main(verbosity=2)
