"""What a screen reader reads in the real program: the accessibility tree over
AT-SPI (the GTK windows and the documents WebKit's web process exposes), with
the defaults a user has (no config.yaml: auto-collapse and always-on-top on).
Every check reads the tree again until it holds."""
import json
import unittest

import yaml

import hand
from atspi_tree import AccessibleProgram, find, find_all, named, walk, wait_tree

OPEN_ID = "11111111-1111-4111-8111-111111111111"
TASKS = [
    {"id": OPEN_ID, "title": "牛乳を買う", "done": False, "order": 1},
    {"id": "22222222-2222-4222-8222-222222222222", "title": "請求書を払う", "done": True, "order": 2,
     "doneAt": "2099-01-01T00:00:00.000Z"},
]
INDEX = {"folders": [{"id": 1, "name": "メモ"}],
         "memos": [{"id": 1, "name": "買い物", "folderId": 1, "order": 1},
                   {"id": 2, "name": "会議", "folderId": 1, "order": 2}],
         "activeMemoId": 1, "activeFolderId": 1}
FILES = {
    "tasks.yaml": json.dumps(TASKS, ensure_ascii=False),
    "boards/board-1.md": "卵\nパン",
    "boards/board-2.md": "議事録",
    "boards/index.yaml": json.dumps(INDEX, ensure_ascii=False),
}

BUTTONS = {"push button", "toggle button"}
# (name, role, pressed) left to right; pressed None: not a toggle. The
# defaults: always on top, auto-collapse on (so "keep expanded" is off).
TITLE_BUTTONS = [
    ("常に最前面", "toggle button", True),
    ("展開したまま固定", "toggle button", False),
    ("内容を隠す", "toggle button", False),
    ("設定", "push button", None),
    ("パネルを閉じる", "push button", None),
]
MARKERS = ["ホワイトボード", "タスクリスト", "AIモード"]
MAIN_TITLE = "Tessarindo"
QUICK_TITLE = "Tessarindo クイック入力"


def frame(tree, title):
    return find(tree, lambda n: n["role"] == "frame" and n["name"] == title)


def document(tree, title=MAIN_TITLE):
    """The web document inside the window `title`."""
    return find(frame(tree, title), lambda n: n["role"] == "document web")


def marker_choice(tray):
    """The markers of the pen tray in reading order and the one shown as
    current: toggle buttons pressed (or checked), or tabs selected."""
    markers = find_all(tray, lambda n: n["name"] in MARKERS and n["role"] in BUTTONS | {"page tab"})
    current = [n["name"] for n in markers
               if {"pressed", "checked"} & set(n["states"]) and n["role"] == "toggle button"
               or "selected" in n["states"] and n["role"] == "page tab"]
    return [n["name"] for n in markers], current


def pen_tray(doc):
    return find(doc, lambda n: n["name"] == "モード" and find(n, lambda m: m["name"] == MARKERS[0]
                                                                and m is not n))


def check_box(doc, title):
    return find(doc, named("check box", title))


class AccessibilityTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.p = AccessibleProgram(config=None, files=FILES).__enter__()
        p = cls.p
        p.switch("main")
        # The pointer far from the window: it folds by itself once loaded.
        width, height = p.screen
        p.xdotool("mousemove", str(width - 1), str(height - 1))

    @classmethod
    def tearDownClass(cls):
        cls.p.close()

    def expanded(self):
        """The panel open with the pointer resting on it, so it stays open."""
        hand.rest_on(self.p)
        return wait_tree(self.p, lambda t: (d := document(t)) and d["children"]
                         and not find(d, named("push button", "Tessarindoを開く")) and d, "the open panel in the tree")

    def test_1_the_folded_launcher_is_one_named_button_without_its_letters(self):
        p = self.p
        p.wait(lambda: p.window_geometry("main")[2:] == (58, 58), timeout=60, what="the window folded")
        doc = wait_tree(p, lambda t: (d := document(t)) and find(d, named("push button", "Tessarindoを開く"))
                        and not find(d, named("tool bar", "タイトルバー")) and d, "the launcher alone in the tree")
        read = list(walk(doc))[1:]
        self.assertEqual([(n["role"], n["name"]) for n in read], [("push button", "Tessarindoを開く")],
                         "the launcher's logo and bars are decoration")
        self.assertFalse([n for n in walk(doc) if "TS" in n["name"] + (n["text"] or "")],
                         "the letters TS are read out")

    def test_2_the_title_bar_and_the_pen_tray(self):
        doc = self.expanded()
        bar = find(doc, named("tool bar", "タイトルバー"))
        self.assertIsNotNone(bar, "a tool bar named タイトルバー")
        buttons = find_all(bar, lambda n: n["role"] in BUTTONS)
        self.assertEqual([b["name"] for b in buttons], [b[0] for b in TITLE_BUTTONS], "the title bar's buttons")
        for button, (name, role, pressed) in zip(buttons, TITLE_BUTTONS):
            with self.subTest(button=name):
                self.assertEqual(button["role"], role)
                self.assertIn("focusable", button["states"])
                if pressed is not None:
                    self.assertEqual("pressed" in button["states"] or "checked" in button["states"], pressed)
        with self.subTest(button="設定"):
            states = buttons[3]["states"]
            self.assertIn("expandable", states)
            self.assertNotIn("expanded", states)

        tray = pen_tray(doc)
        self.assertIsNotNone(tray, "a pen tray named モード holding the markers")
        self.assertEqual(marker_choice(tray), (MARKERS, ["ホワイトボード"]))

    def test_3_the_memo_editor_is_a_multi_line_text_box_named_by_its_page(self):
        p = self.p
        self.expanded()

        def editor(name):
            def look(t):
                d = document(t)
                return d and find(d, lambda n: n["role"] in ("entry", "text") and "multi line" in n["states"]
                                  and "editable" in n["states"] and n["name"] == name)
            return look

        box = wait_tree(p, editor("買い物"), "the editor named 買い物")
        self.assertEqual((box["text"] or "").rstrip("\n"), "卵\nパン")
        # The other page, from its button in the foot bar.
        hand.click(p, p.find(".board-pages .board-page:nth-child(2)"))
        box = wait_tree(p, editor("会議"), "the editor named after the page shown")
        self.assertEqual((box["text"] or "").rstrip("\n"), "議事録")

    def test_4_a_task_is_a_check_box_named_by_its_title_checked_when_done(self):
        p = self.p
        self.expanded()
        hand.click(p, p.find(".pen-tray .marker-tasks"))
        tray = wait_tree(p, lambda t: (d := document(t)) and (tray := pen_tray(d))
                         and marker_choice(tray)[1] == ["タスクリスト"] and tray, "the task list as current pen")
        self.assertEqual(marker_choice(tray)[0], MARKERS)
        hand.click(p, p.find(".tasks-section .done-toggle"))

        def states(done_by_title):
            def look(t):
                d = document(t)
                boxes = {title: check_box(d, title) for title in done_by_title} if d else {}
                return all(box and ("checked" in box["states"]) == done for (title, done), box
                           in zip(done_by_title.items(), boxes.values()))
            return look

        wait_tree(p, states({"牛乳を買う": False, "請求書を払う": True}), "an open and a done task's check boxes")

        def done_on_disk():
            return {t["title"]: t["done"] for t in yaml.safe_load(p.read("tasks.yaml") or "[]")}

        for done in (True, False):
            with self.subTest(done=done):
                row_box = p.find(f".task-row[data-id='{OPEN_ID}'] .check")
                hand.click(p, row_box)
                wait_tree(p, states({"牛乳を買う": done}), f"牛乳を買う {'checked' if done else 'unchecked'}")
                p.wait(lambda: done_on_disk().get("牛乳を買う") is done, timeout=15, what="the task's done on disk")

    def test_5_the_quick_input_is_a_named_text_box_in_its_own_window(self):
        p = self.p
        p.xdotool("key", "--clearmodifiers", "ctrl+shift+n")
        p.wait(lambda: p.is_mapped("quick"), timeout=20, what="the quick window shown")

        def quick_input(t):
            d = document(t, QUICK_TITLE)
            return d and find(d, lambda n: n["role"] in ("entry", "text") and n["name"] == "クイック入力"
                              and "single line" in n["states"] and "editable" in n["states"])

        box = wait_tree(p, quick_input, "the quick input in the quick window's document")
        self.assertIn("focusable", box["states"])
        p.xdotool("key", "Escape")
        p.wait(lambda: not p.is_mapped("quick"), timeout=20, what="the quick window hidden")


if __name__ == "__main__":
    unittest.main(verbosity=2)
