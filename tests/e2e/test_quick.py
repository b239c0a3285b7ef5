"""The quick input window in the real program, the way a user works it: the
global hotkey through xdotool, typing at once, and the files on disk and the
main window's document checked afterwards."""
import datetime
import json
import time
import unittest

from program import Program

TASKS_YAML = """- id: 11111111-1111-4111-8111-111111111111
  title: 既存
  done: false
  order: 4
"""


def invoke_in(p, window, command, args=None):
    """Runs one back-end command from the document of `window`; answers its result."""
    p.switch(window)
    return p.async_script(
        "const done = arguments[arguments.length - 1];"
        "window.__tessarindo.invoke(arguments[0], arguments[1])"
        ".then((r) => done({ok: r}), (e) => done({error: String(e)}));",
        command, args or {})


def stored(p, command):
    answer = invoke_in(p, "main", command)
    if "error" in answer:
        raise AssertionError(f"{command}: {answer['error']}")
    return answer["ok"]


def quick_visible(p):
    return p.is_mapped("quick")


def main_shows(p, text, what):
    """Waits until the main window's document shows `text` (in its text or
    an editor)."""
    p.switch("main")
    p.wait(lambda: text in p.script(
        "return document.body.innerText + [...document.querySelectorAll('textarea, input')]"
        ".map((e) => e.value).join('\\n')"), what=what)


class QuickInput(unittest.TestCase):
    def start(self, **kwargs):
        config = {"autoCollapse": False, "mode": "tasks", **kwargs.pop("config", {})}
        program = Program(config=config, typed="明日15時 打ち合わせ牛乳を買う書きかけ", **kwargs)
        p = program.__enter__()
        self.addCleanup(program.__exit__, None, None, None)
        p.switch("main")
        p.find(".title-bar", timeout=30)
        return p

    def test_hotkey_then_typing_at_once_files_a_task(self):
        p = self.start(files={"tasks.yaml": TASKS_YAML})
        # Typing starts the moment the window is mapped, before the document
        # has settled: nothing may be lost.
        p.xdotool("key", "ctrl+shift+n")
        p.wait(lambda: quick_visible(p), what="the quick window to show", interval=0.002)
        p.xdotool("type", "--delay", "12", "明日15時 打ち合わせ")
        p.xdotool("key", "Return")
        entered = time.monotonic()
        p.wait(lambda: len(stored(p, "load_tasks")) == 2, what="the new task on disk")
        p.wait(lambda: not quick_visible(p), what="the quick window to hide")
        self.assertGreater(time.monotonic() - entered, 0.6, "hid before its confirmation showed")

        tasks = stored(p, "load_tasks")
        tomorrow = (datetime.date.today() + datetime.timedelta(days=1)).isoformat()
        new = tasks[1]
        self.assertEqual(
            {k: v for k, v in new.items() if k != "id"},
            {"title": "打ち合わせ", "done": False, "due": tomorrow, "dueTime": "15:00", "allDay": False, "order": 5})
        self.assertRegex(new["id"], r"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")

        with self.subTest("the main window's task list"):
            main_shows(p, "打ち合わせ", "the main window's task list to show the new task")

    def test_tab_files_a_memo_line_on_the_active_page(self):
        p = self.start(config={"mode": "board"}, files={"boards/board-1.md": "一行目"})
        p.xdotool("key", "ctrl+shift+n")
        # This one is about the target, not speed: the input holds the focus first.
        p.switch("quick")
        p.wait(lambda: p.script("return document.hasFocus() && document.activeElement"
                                " === document.querySelector('.quick-input')"), what="the input to hold the focus")
        p.xdotool("key", "Tab")
        p.xdotool("type", "--delay", "12", "牛乳を買う")
        p.xdotool("key", "Return")
        p.wait(lambda: stored(p, "load_boards")[0]["content"] == "一行目\n牛乳を買う", what="the line on disk")
        with self.subTest("the main window's editor"):
            main_shows(p, "牛乳を買う", "the main window's editor to show the line")

    def test_escape_and_empty_enter_hide_without_writing(self):
        p = self.start(files={"tasks.yaml": TASKS_YAML})
        for keys in ([["type", "書きかけ"], ["key", "Escape"]], [["key", "Return"]]):
            with self.subTest(keys=keys):
                p.xdotool("key", "ctrl+shift+n")
                p.wait(lambda: quick_visible(p), what="the quick window to show")
                for args in keys:
                    p.xdotool(*args)
                p.wait(lambda: not quick_visible(p), what="the quick window to hide")
        self.assertEqual(len(stored(p, "load_tasks")), 1)


if __name__ == "__main__":
    unittest.main()
