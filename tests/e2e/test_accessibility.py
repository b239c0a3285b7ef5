"""What a screen reader reads in the real program: the accessibility tree over
AT-SPI (the GTK windows and the documents WebKit's web process exposes), with
the defaults a user has (no config.yaml: auto-collapse and always-on-top on).
Every check reads the tree again until it holds."""
import datetime
import json
import unittest

import yaml

import hand
from atspi_tree import TWO_PAGES, AccessibleProgram, find, find_all, named, walk, wait_tree

OPEN_ID = "11111111-1111-4111-8111-111111111111"
TASKS = [
    {"id": OPEN_ID, "title": "牛乳を買う", "done": False, "order": 1},
    {"id": "22222222-2222-4222-8222-222222222222", "title": "請求書を払う", "done": True, "order": 2,
     # Done an hour ago: shown among the done tasks, not yet archived.
     "doneAt": (datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(hours=1))
     .strftime("%Y-%m-%dT%H:%M:%S.000Z")},
]
FILES = {"tasks.yaml": json.dumps(TASKS, ensure_ascii=False), **TWO_PAGES}

BUTTONS = {"push button", "toggle button"}
# (name, role, pressed, expanded) left to right, each focusable; None: not a
# toggle, opens nothing. The defaults: always on top, auto-collapse on (so
# "keep expanded" is off).
TITLE_BUTTONS = [
    ("常に最前面", "toggle button", True, None),
    ("展開したまま固定", "toggle button", False, None),
    ("内容を隠す", "toggle button", False, None),
    ("設定", "push button", None, False),
    ("パネルを閉じる", "push button", None, None),
]
MARKERS = ["ホワイトボード", "タスクリスト", "AIモード"]
RENAMED = "定例会議"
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


def title_bar(doc):
    """The title bar's buttons as TITLE_BUTTONS has them, or None without a
    tool bar named タイトルバー."""
    bar = find(doc, named("tool bar", "タイトルバー"))
    if not bar:
        return None
    return [(b["name"], b["role"],
             bool({"pressed", "checked"} & set(b["states"])) if b["role"] == "toggle button" else None,
             ("expanded" in b["states"]) if "expandable" in b["states"] else None)
            for b in find_all(bar, lambda n: n["role"] in BUTTONS and "focusable" in n["states"])]


def pen_tray(doc):
    return find(doc, lambda n: n["name"] == "モード" and find(n, lambda m: m["name"] == MARKERS[0]
                                                                and m is not n))


def check_box(doc, title):
    return find(doc, named("check box", title))


class AccessibilityTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.p = AccessibleProgram(config=None, files=FILES, typed=RENAMED).__enter__()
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
        # One button and nothing under it: the logo and the bars are decoration.
        doc = wait_tree(p, lambda t: (d := document(t)) and [(n["role"], n["name"]) for n in list(walk(d))[1:]]
                        == [("push button", "Tessarindoを開く")] and d,
                        "the launcher alone: one button named Tessarindoを開く")
        self.assertFalse([n for n in walk(doc) if "TS" in n["name"] + (n["text"] or "")],
                         "the letters TS are read out")

    def test_2_the_title_bar_and_the_pen_tray(self):
        self.expanded()
        wait_tree(self.p, lambda t: title_bar(document(t)) == TITLE_BUTTONS,
                  f"a tool bar タイトルバー with the buttons {TITLE_BUTTONS}")
        wait_tree(self.p, lambda t: (tray := pen_tray(document(t))) and marker_choice(tray) == (MARKERS, [MARKERS[0]]),
                  f"a pen tray モード with the markers {MARKERS}, {MARKERS[0]} the current one")

    def test_3_the_memo_editor_is_a_multi_line_text_box_named_by_its_page(self):
        p = self.p
        self.expanded()

        def editor(name, text):
            """The editor: a multi-line, editable text box named `name`, holding `text`."""
            def look(t):
                d = document(t)
                return d and find(d, lambda n: n["role"] in ("entry", "text") and "multi line" in n["states"]
                                  and "editable" in n["states"] and n["name"] == name
                                  and (n["text"] or "").rstrip("\n") == text)
            return look

        wait_tree(p, editor("買い物", "卵\nパン"), "the editor named after its page 買い物")
        # The other page, from its button in the foot bar: the name follows.
        hand.click(p, p.find(".board-pages .board-page:nth-child(2)"))
        wait_tree(p, editor("会議", "議事録"), "the editor named after the page shown, 会議")

        # Renamed in the folder panel: the name follows again.
        hand.click(p, p.find_xpath("//section[contains(@class, 'board-section')]//button[normalize-space()='フォルダ']"))
        hand.click(p, p.find(".folder-panel .memo-row.on button[aria-label='名前変更']"))
        p.wait(lambda: p.script("return document.activeElement.matches('.folder-panel .rename-input')"),
               what="the name field holding the focus")
        p.xdotool("type", "--delay", "60", RENAMED)
        p.xdotool("key", "Return")
        p.xdotool("key", "Escape")
        p.gone(".folder-panel")
        wait_tree(p, editor(RENAMED, "議事録"), f"the editor named after the renamed page, {RENAMED}")

    def test_4_a_task_is_a_check_box_named_by_its_title_checked_when_done(self):
        p = self.p
        self.expanded()
        hand.click(p, p.find(".pen-tray .marker-tasks"))
        wait_tree(p, lambda t: (tray := pen_tray(document(t))) and marker_choice(tray) == (MARKERS, [MARKERS[1]]),
                  f"{MARKERS[1]} the current pen")
        hand.click(p, p.find(".tasks-section .done-toggle"))

        def states(done_by_title):
            """Each task's check box named by its title, checked when it is done."""
            def look(t):
                d = document(t)
                return d and all((box := check_box(d, title)) and ("checked" in box["states"]) == done
                                 for title, done in done_by_title.items())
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
            """The quick input, holding the focus, as the reader meets it."""
            d = document(t, QUICK_TITLE)
            return d and find(d, lambda n: n["role"] in ("entry", "text") and n["name"] == "クイック入力"
                              and {"single line", "editable", "focused"} <= set(n["states"]))

        wait_tree(p, quick_input, "the focused quick input in the quick window's document")
        p.xdotool("key", "Escape")
        p.wait(lambda: not p.is_mapped("quick"), timeout=20, what="the quick window hidden")


if __name__ == "__main__":
    unittest.main(verbosity=2)
