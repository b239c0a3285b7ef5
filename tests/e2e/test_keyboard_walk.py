"""The real program worked with the keyboard alone, with the defaults a user
has (auto-collapse on) and the accessibility bridge on, as a screen reader
user has it: the pointer sits in a corner of the screen from the start and
never moves; xdotool presses keys; WebDriver only reads where the focus is
and what the document shows, and the files on disk are checked."""
import json
import unittest

import yaml

from atspi_tree import TWO_PAGES, AccessibleProgram, find, wait_tree

TASKS = [{"id": "11111111-1111-4111-8111-111111111111", "title": "牛乳を買う", "done": False, "order": 1}]
FILES = {"tasks.yaml": json.dumps(TASKS, ensure_ascii=False), **TWO_PAGES}
NEW_TASK = "洗剤を買う"
NEW_LINE = "次回は金曜"

# The focused element, for failure messages: its label (else its title or
# text) and its tag and classes.
FOCUSED = """
const e = document.activeElement;
if (!e || e === document.body) return null;
return {name: e.getAttribute('aria-label') || e.getAttribute('title') || e.textContent.trim().slice(0, 40),
        tag: e.tagName.toLowerCase(), classes: String(e.className.baseVal ?? e.className)};
"""
# Remembers, from the first moment on, whether the frame ever folded.
WATCH_FOLDING = """
if (window.__walkFolded === undefined) {
  window.__walkFolded = false;
  const look = () => {
    if (document.querySelector('.window.is-collapsed')) window.__walkFolded = true;
  };
  new MutationObserver(look).observe(document.body, {subtree: true, attributes: true, childList: true,
                                                       attributeFilter: ['class']});
}
"""


class KeyboardWalk(unittest.TestCase):
    def setUp(self):
        # No config.yaml: the defaults, auto-collapse on.
        program = AccessibleProgram(config=None, files=FILES, typed=NEW_TASK + NEW_LINE)
        self.p = program.__enter__()
        self.addCleanup(program.__exit__, None, None, None)
        self.p.switch("main")

    # Helpers -------------------------------------------------------------------

    def focused(self):
        return self.p.script(FOCUSED)

    def focus_in(self, selector):
        return self.p.script("const e = document.activeElement; return !!e && !!e.closest(arguments[0]);",
                             selector)

    def press(self, key):
        """One key press; waits until the focus has settled after it (a key
        that moves the focus moves it before the next press)."""
        p = self.p
        p.xdotool("key", "--clearmodifiers", key)
        # Keys are handled in order: a marker press after this one is seen
        # only once this one has been handled.
        p.script("window.__walkSeen = false; addEventListener('keyup', () => { window.__walkSeen = true; },"
                 " {once: true, capture: true});")
        p.xdotool("key", "--clearmodifiers", "shift")
        p.wait(lambda: p.script("return window.__walkSeen"), timeout=20, what=f"{key} handled")

    def move_focus_to(self, check, what, key="Tab", limit=60):
        """Presses `key` until check() holds for the focused element, at most
        `limit` times (a keyboard user's way of reaching a control)."""
        for _ in range(limit):
            if check():
                return
            self.press(key)
        self.fail(f"{what}: not reached with {limit} presses of {key}; the focus is on {self.focused()}")

    def focus_named(self, name, within):
        """Whether the focus is on a control inside `within` whose name (its
        label, else its text, which may go on after the name: a page's
        preview) begins with `name`."""
        return lambda: self.p.script(
            "const e = document.activeElement;"
            "const said = (e.getAttribute('aria-label') || e.textContent).replace(/\\s+/g, ' ').trim();"
            "return !!e.closest(arguments[1]) && said.startsWith(arguments[0]);", name, within)

    def reader_hears(self, what, match):
        """Waits until the object a screen reader has in focus (the focused
        one in the accessibility tree) matches."""
        wait_tree(self.p, lambda t: find(t, lambda n: "focused" in n["states"] and n["role"] != "document web"
                                         and match(n)), what)

    def assert_still_open(self, step):
        p = self.p
        self.assertFalse(p.script("return window.__walkFolded"), f"the panel folded while the keyboard user was "
                                                                  f"at work ({step})")
        self.assertGreater(p.window_geometry("main")[2], 58, f"the window folded ({step})")

    def choose_marker(self, name):
        """Tabs to the pen named `name` (toggle buttons, each a Tab stop) and
        chooses it with Space."""
        self.move_focus_to(lambda: self.focus_in(".pen-tray"), "the pen tray")
        self.move_focus_to(self.focus_named(name, ".pen-tray"), f"the pen {name}", limit=3)
        self.press("space")

    # The walk ----------------------------------------------------------------

    def test_launcher_to_a_filed_task_and_a_written_page_with_keys_alone(self):
        p = self.p
        width, height = p.screen
        p.xdotool("mousemove", str(width - 1), str(height - 1))
        p.wait(lambda: p.window_geometry("main")[2:] == (58, 58), timeout=60, what="the window folded by itself")
        p.find(".window.is-collapsed .compact-launcher")

        # Keyboard focus to the window (no pointer), then to the launcher.
        p.xdotool("windowfocus", "--sync", p.window_id("main"))
        p.wait(lambda: p.script("return document.hasFocus()"), timeout=20, what="the document focused")
        self.move_focus_to(lambda: self.focus_in(".compact-launcher"), "the launcher", limit=3)

        with self.subTest("Enter expands the launcher"):
            self.press("Return")
            p.wait(lambda: p.window_geometry("main")[2:] == (342, 480) and p.find_all(".window.motion-idle .title-bar"),
                   timeout=20, what="the panel expanded")
            p.script(WATCH_FOLDING)
            p.wait(lambda: self.focus_in(".window"), timeout=10, what="the focus in the panel after expanding")
            self.reader_hears("the focus on a named control of the panel in the tree",
                              lambda n: n["role"] in ("toggle button", "push button") and n["name"])

        with self.subTest("the pen tray chooses the task list"):
            self.choose_marker("タスクリスト")
            p.wait(lambda: p.find_all(".window.mode-tasks .tasks-section.is-active"), timeout=10,
                   what="the task list shown")
            self.assert_still_open("the task list chosen")

        with self.subTest("a task typed and filed with Enter"):
            self.move_focus_to(lambda: self.focus_in(".tasks-section .task-input input"), "the task field")
            p.xdotool("type", "--delay", "60", NEW_TASK)
            p.wait(lambda: p.script("return document.activeElement.value") == NEW_TASK, timeout=10,
                   what="the text in the task field")
            self.press("Return")

            def filed():
                tasks = yaml.safe_load(p.read("tasks.yaml") or "[]") or []
                return [t for t in tasks if t.get("title") == NEW_TASK and t.get("done") is False]
            p.wait(filed, timeout=15, what="the new task in tasks.yaml")
            p.wait(lambda: NEW_TASK in [e.text for e in p.find_all(".tasks-section .task-row .task-title")],
                   timeout=10, what="the new task's row")
            self.assert_still_open("the task filed")

        with self.subTest("the board, a page opened from the page list"):
            self.choose_marker("ホワイトボード")
            p.wait(lambda: p.find_all(".window.mode-board .board-section.is-active"),
                   timeout=10, what="the board shown")
            self.move_focus_to(self.focus_named("フォルダ", ".board-section"), "the folder button")
            self.press("Return")
            p.find(".folder-panel", timeout=10)
            self.move_focus_to(self.focus_named("会議", ".folder-panel"), "the page 会議 in the page list")
            self.press("Return")
            p.wait(lambda: p.editor() == "議事録" and self.focus_in(".cm-content"), timeout=10,
                   what="the page 会議 open with the focus in its editor")
            self.reader_hears("the focus on the editor named 会議 in the tree",
                              lambda n: n["name"] == "会議" and "multi line" in n["states"])
            self.assert_still_open("the page opened")

        with self.subTest("a line typed into the page reaches its file"):
            self.press("ctrl+End")
            self.press("Return")
            p.xdotool("type", "--delay", "60", NEW_LINE)
            p.wait(lambda: p.read("boards/board-2.md") == "議事録\n" + NEW_LINE, timeout=15,
                   what="the typed line in board-2.md")
            self.assertEqual(p.read("boards/board-1.md"), "卵\nパン")
            self.assert_still_open("the page written")

        with self.subTest("Shift+F10 and the Menu key open the menu on a selection; Escape goes back"):
            self.press("shift+Home")
            p.wait(lambda: p.editor("const s = view.state.selection.main; return view.state.sliceDoc(s.from, s.to);")
                   == NEW_LINE, timeout=10, what="the typed line selected")
            for key in ("shift+F10", "Menu"):
                self.press(key)
                p.wait(lambda: self.focus_in("[role='menu']"), timeout=10, what=f"{key}: the menu holding the focus")
                self.press("Escape")
                p.wait(lambda: not p.find_all("[role='menu']") and self.focus_in(".cm-content"), timeout=10,
                       what=f"{key}: the menu gone and the focus back in the editor")
            self.assertEqual(p.editor(), "議事録\n" + NEW_LINE)
            self.assert_still_open("the context menu")

        with self.subTest("Tab leaves the editor without writing into the page"):
            self.press("Tab")
            p.wait(lambda: not self.focus_in(".cm-content") and self.focus_in(".window"), timeout=10,
                   what="the focus past the editor")
            self.assertEqual(p.editor(), "議事録\n" + NEW_LINE)
            self.assert_still_open("Tab out of the editor")

        with self.subTest("Escape closes the settings card and gives the focus back to its button"):
            self.move_focus_to(self.focus_named("設定", ".title-bar"), "the settings button", key="shift+Tab")
            self.press("Return")
            p.find(".settings-card", timeout=10)
            self.press("Escape")
            p.wait(lambda: not p.find_all(".settings-card") and self.focus_named("設定", ".title-bar")(),
                   timeout=10, what="the card closed and the focus on its button")
            self.assert_still_open("the settings card")

        with self.subTest("closed from the title bar, opened again with Space"):
            self.move_focus_to(self.focus_named("パネルを閉じる", ".title-bar"), "the close button")
            self.press("Return")
            p.wait(lambda: p.window_geometry("main")[2:] == (58, 58), timeout=20, what="the panel folded")
            self.move_focus_to(lambda: self.focus_in(".compact-launcher"), "the launcher after closing", limit=3)
            self.press("space")
            p.wait(lambda: p.window_geometry("main")[2:] == (342, 480) and p.find_all(".window.motion-idle .title-bar"),
                   timeout=20, what="the panel expanded again")
            p.wait(lambda: self.focus_in(".window"), timeout=10, what="the focus in the panel after expanding")


if __name__ == "__main__":
    unittest.main(verbosity=2)
