"""What a blind user hears: the real program with Debian's screen reader (Orca
through speech-dispatcher, captured to a log; see screen_reader.py), driven
by real key presses in the program's X server, with what is spoken read
back from the log. The capture itself is proven first on a plain GTK dialog.
WebDriver only sets the stage (where the focus starts) and reads the
document and the files."""
import json
import os
import subprocess
import tempfile
import threading
import time
import unittest
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import yaml

from atspi_tree import TWO_PAGES, find, named, wait_tree
from display import start_xvfb
from screen_reader import ScreenReader, SpeakingProgram

MILK = "11111111-1111-4111-8111-111111111111"
EGGS = "22222222-2222-4222-8222-222222222222"
TASKS = [{"id": MILK, "title": "牛乳を買う", "done": False, "order": 1},
         {"id": EGGS, "title": "卵を買う", "done": False, "order": 2}]
FILES = {"tasks.yaml": json.dumps(TASKS, ensure_ascii=False), **TWO_PAGES,
         # A line that makes a task: タスク化 has something to do once.
         "boards/board-1.md": "- 洗剤を買う"}
# The web view's own container, as Orca reads it when it holds the focus.
DEAD_STOP = "無効"

# The AI site the pane shows: two controls with text between them.
CHAT_PAGE = b"""<!doctype html><html><head><meta charset="utf-8"><title>chat</title></head>
<body><button>first</button><p>hello</p><button>last</button></body></html>"""


class ChatSite(BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.end_headers()
        self.wfile.write(CHAT_PAGE)

    def log_message(self, *args):
        pass


FOCUSED = """const e = document.activeElement;
return !e || e === document.body ? null : (e.getAttribute('aria-label') || e.textContent.trim());"""

GTK_DIALOG = """
import gi
gi.require_version('Gtk', '3.0')
from gi.repository import Gtk
d = Gtk.MessageDialog(message_type=Gtk.MessageType.INFO, buttons=Gtk.ButtonsType.OK, text='保存しました')
d.set_title('確認')
d.run()
"""


class Capture(unittest.TestCase):
    def test_a_plain_gtk_dialog_is_spoken_into_the_log(self):
        root = tempfile.mkdtemp(prefix="ts-sr-")
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("XDG_", "DBUS_", "WAYLAND", "GDK_", "GTK_", "NO_AT_BRIDGE"))}
        env["HOME"] = root
        procs = []
        try:
            xvfb, env["DISPLAY"] = start_xvfb(800, 600)
            procs.append(xvfb)
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            procs.append(bus)
            env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
            bus.stdout.close()
            reader = ScreenReader(env, os.path.join(root, "reader")).start()
            self.addCleanup(reader.close)
            reader.mark()
            procs.append(subprocess.Popen(["/usr/bin/python3", "-c", GTK_DIALOG], env=env))
            deadline = time.monotonic() + 30
            window = ""
            while not window and time.monotonic() < deadline:
                window = subprocess.run(["xdotool", "search", "--name", "確認"], env=env, capture_output=True,
                                        text=True).stdout.split("\n")[0]
                time.sleep(0.2)
            self.assertTrue(window, "the dialog never showed")
            # No window manager: the focus is given by hand.
            subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
            reader.wait_said("保存しました", what="the dialog's text")
            reader.wait_said("OK", what="the focused button")
        finally:
            for proc in reversed(procs):
                proc.kill()
                proc.wait()


class Spoken(unittest.TestCase):
    """One program for the class; each test leaves the panel open in TASK mode."""

    @classmethod
    def setUpClass(cls):
        cls.site = ThreadingHTTPServer(("127.0.0.1", 0), ChatSite)
        threading.Thread(target=cls.site.serve_forever, daemon=True).start()
        cls.p = SpeakingProgram(config={"autoCollapse": False, "mode": "tasks"}, files=FILES,
                                typed="").__enter__()
        p = cls.p
        p.switch("main")
        p.find(".tasks-section.is-active .task-row")
        # The pane's first page: the test's own site, not the AI service.
        p.script("const f = document.querySelector('.ab-address'); f.value = arguments[0];"
                 "f.dispatchEvent(new Event('input', {bubbles: true}));",
                 f"http://127.0.0.1:{cls.site.server_address[1]}/chat")
        p.xdotool("windowfocus", "--sync", p.window_id("main"))
        p.wait(lambda: p.script("return document.hasFocus()"), timeout=20, what="the document focused")

    @classmethod
    def tearDownClass(cls):
        cls.p.close()
        cls.site.shutdown()

    def setUp(self):
        self.r = self.p.reader

    # Helpers ----------------------------------------------------------------

    def key(self, *keys):
        """Real key presses, one after the other."""
        for k in keys:
            self.p.xdotool("key", "--clearmodifiers", k)

    def focus(self, css):
        """Sets the stage: the focus on the element, and the reader past it."""
        p = self.p
        p.script("document.querySelector(arguments[0]).focus()", css)
        p.wait(lambda: p.script("return document.activeElement === document.querySelector(arguments[0])", css),
               what=f"the focus on {css}")
        self.r.wait_quiet()

    def press_on(self, css, key):
        """The focus on the element, then the key: what is spoken from the key on."""
        self.focus(css)
        self.r.mark()
        self.key(key)

    def focused(self):
        return self.p.script(FOCUSED)

    def tab_walk(self, presses):
        """Presses Tab `presses` times; answers what each press let the reader
        say and where the document's focus went."""
        steps = []
        for _ in range(presses):
            self.r.mark()
            self.key("Tab")
            # Every stop says something: a silent one is as dead as "無効".
            self.r.wait_said("", timeout=15, what=f"anything for the stop after {self.focused()!r}")
            self.r.wait_quiet(still=0.8)
            steps.append((self.focused(), self.r.said()))
        return steps

    # The tests --------------------------------------------------------------

    def test_1_the_quick_window_lands_on_its_input_and_says_its_name(self):
        p, r = self.p, self.r
        r.wait_quiet()
        r.mark()
        self.addCleanup(self.back_to_main)
        self.key("ctrl+shift+n")
        p.wait(lambda: p.is_mapped("quick"), timeout=20, what="the quick window shown")
        r.wait_said("クイック入力 エントリ", what="the quick input's name")
        r.wait_quiet()
        said = r.said()
        # Its hint is read in words, without the ellipsis read out as dots.
        self.assertTrue([line for line in said if "クイック入力 エントリ タスクを追加" in line], said)
        self.assertFalse([line for line in said if "…" in line or "..." in line], said)
        # The toolkit still reports its web view focused first (a stateless
        # object read as "無効"); the reader must end on the input.
        last = max(i for i, line in enumerate(said) if "クイック入力 エントリ" in line)
        self.assertFalse([line for line in said[last:] if DEAD_STOP in line],
                         f"the reader rests on the web view's container: {said}")

        with self.subTest("the filing is spoken"):
            r.mark()
            self.key("m", "i", "l", "k", "Return")
            r.wait_said("TASK へ追加しました", what="the quick window's notice")
            r.wait_quiet()
            self.assertEqual(1, sum("TASK へ追加しました" in line for line in r.said()), r.said())

    def back_to_main(self):
        p = self.p
        if p.is_mapped("quick"):
            self.key("Escape")
            p.wait(lambda: not p.is_mapped("quick"), timeout=20, what="the quick window hidden")
        p.xdotool("windowfocus", "--sync", p.window_id("main"))
        p.switch("main")

    def test_2_tab_goes_round_the_document_without_a_dead_stop(self):
        p = self.p
        # From the task input as the mode hotkey leaves it, and round back to it.
        self.key("ctrl+shift+2")
        p.wait(lambda: self.focused() == "タスクを追加", what="the focus on the task input")
        self.r.wait_quiet()
        stops = self.tab_walk(40)
        for where, said in stops:
            self.assertFalse([line for line in said if DEAD_STOP in line], f"a dead stop; the walk: {stops}")
            self.assertIsNotNone(where, f"a Tab left the document; the walk: {stops}")
        names = [where for where, _ in stops]
        # Round and back to the start: the first button comes again.
        self.assertIn("常に最前面", names[1:], names)

    def test_3_checking_a_task_off_by_key_moves_the_focus_to_the_next_and_says_so(self):
        p, r = self.p, self.r
        self.press_on(f".task-row[data-id='{MILK}'] .check", "space")
        r.wait_said("「牛乳を買う」を完了にしました", what="the outcome")
        r.wait_said("卵を買う チェックボックス", what="the next task's check box")
        p.wait(lambda: self.focused() == "卵を買う", what="the focus on the next row's check box")
        # Back as it was, for the tests after.
        p.click(".done-toggle")
        self.press_on(f".task-row[data-id='{MILK}'] .check", "space")
        p.wait(lambda: p.script("return !!document.querySelector(arguments[0]) && !document.querySelector"
                                "('.done-section .task-row[data-id=\"' + arguments[1] + '\"]')",
                                f".task-row[data-id='{MILK}']", MILK), what="牛乳を買う open again")
        p.script("const t = document.querySelector('.done-toggle[aria-expanded=\"true\"]'); if (t) t.click();")

    def test_4_a_deletion_by_key_moves_the_focus_and_ctrl_z_undoes_it(self):
        p, r = self.p, self.r
        # The nearest row: the next one, else the one before.
        titles = p.script("return [...document.querySelectorAll('.task-list .task-row .task-title')]"
                          ".map((e) => e.textContent)")
        at = titles.index("卵を買う")
        nearest = titles[at + 1] if at + 1 < len(titles) else titles[at - 1]
        self.press_on(f".task-row[data-id='{EGGS}'] .row-tools button:last-child", "space")
        r.wait_said("「卵を買う」を削除", what="the deletion's notice")
        p.wait(lambda: self.focused() == nearest, what=f"the focus on the nearest row, {nearest}")
        r.mark()
        self.key("ctrl+z")
        p.wait(lambda: p.find_all(f".task-row[data-id='{EGGS}']"), what="the task back in the list")
        p.wait(lambda: any(t["id"] == EGGS for t in yaml.safe_load(p.read("tasks.yaml") or "[]")), timeout=15,
               what="the task back on disk")

    def test_5_tab_stays_in_the_open_settings_card(self):
        p, r = self.p, self.r
        self.press_on(".title-bar button[aria-label='設定']", "Return")
        p.find(".settings-card")
        self.key("Tab")
        p.wait(lambda: p.script("return !!document.activeElement.closest('.settings-card')"),
               what="the focus in the card")
        for key in ("Tab", "shift+Tab"):
            for i in range(15):
                self.key(key)
                p.wait(lambda: p.script("return !!document.activeElement.closest('.settings-card')"),
                       what=f"the focus still in the card after {i + 1} × {key} (it is on {self.focused()})")
        r.mark()
        self.key("Escape")
        p.gone(".settings-card")
        r.wait_said("設定", what="the focus back on the gear")

    def test_6_the_words_read_out(self):
        p = self.p

        def doc(t):
            return find(t, lambda n: n["role"] == "document web" and find(n, named("tool bar", "タイトルバー")))

        with self.subTest("a row's buttons name their task"):
            wait_tree(p, lambda t: (d := doc(t)) and find(d, named("push button", "削除: 牛乳を買う"))
                      and find(d, named("push button", "優先にする: 卵を買う")), "row buttons named by their task")

        with self.subTest("always on top switched off says nothing of ON"):
            self.focus(".title-bar button[aria-label='常に最前面']")
            self.key("space")
            wait_tree(p, lambda t: (d := doc(t)) and (b := find(d, named("toggle button", "常に最前面")))
                      and "pressed" not in b["states"] and "ON" not in b["description"],
                      "常に最前面 not pressed, its description without ON")
            self.key("space")

        p.script("document.querySelector(\".title-bar button[aria-label='設定']\").click()")
        p.find(".settings-card")
        with self.subTest("the settings switches are toggle buttons with their state"):
            wait_tree(p, lambda t: (d := doc(t)) and (b := find(d, named("toggle button", "自動収納 OFF")))
                      and "pressed" not in b["states"] and find(d, lambda n: n["role"] == "toggle button"
                                                                and n["name"].startswith("自動起動")),
                      "自動収納 and 自動起動 as toggle buttons, 自動収納 off")
        p.script("document.querySelector(\".title-bar button[aria-label='設定']\").click()")
        p.gone(".settings-card")

        self.key("ctrl+shift+1")
        p.find(".board-section.is-active")
        with self.subTest("the page on show says so, the other does not"):
            wait_tree(p, lambda t: (d := doc(t)) and (on := find(d, named("push button", "1: 買い物")))
                      and on["description"] == "表示中のページ"
                      and (off := find(d, named("push button", "2: 会議"))) and "表示中" not in off["description"],
                      "the current page button described as 表示中のページ")
        self.key("ctrl+shift+2")
        p.find(".tasks-section.is-active")

    def test_7_taskify_keeps_the_focus_and_says_what_it_did(self):
        p, r = self.p, self.r
        self.key("ctrl+shift+1")
        p.find(".board-section.is-active")
        taskify = ".board-top .board-chip"
        p.wait(lambda: p.script("return document.querySelector(arguments[0]).getAttribute('aria-disabled')",
                                taskify) == "false", what="タスク化 available")
        self.press_on(taskify, "space")
        r.wait_said("1件をタスク化", what="the taskify notice")
        p.wait(lambda: p.script("return document.activeElement === document.querySelector(arguments[0])",
                                taskify), what="the focus still on タスク化")
        p.wait(lambda: p.script("return document.querySelector(arguments[0]).getAttribute('aria-disabled')",
                                taskify) == "true", timeout=15, what="タスク化 unavailable with nothing left")
        self.assertIsNotNone(self.focused(), "the focus was dropped")
        self.key("ctrl+shift+2")
        p.find(".tasks-section.is-active")

    def test_8_in_ai_mode_tab_passes_through_the_page_between_the_chips_and_the_pen_tray(self):
        p, r = self.p, self.r
        self.addCleanup(lambda: (self.key("ctrl+shift+2"), p.find(".tasks-section.is-active")))
        r.wait_quiet()
        r.mark()
        self.key("ctrl+shift+3")
        p.find(".ai-section.is-active")
        wait_tree(p, lambda t: find(t, named("push button", "first")), "the pane's page in the tree")
        # The hotkey lands on the mode's field, and makes no dead stop either.
        r.wait_said("アドレス", what="the address field said after the hotkey")
        r.wait_quiet()
        self.assertFalse([line for line in r.said() if DEAD_STOP in line], r.said())
        # The stage: the focus on the last site chip that can be used, the one before the pane.
        chip = p.script("const b = [...document.querySelectorAll('.ai-section .ab-chips button')]"
                        ".filter((e) => !e.disabled).pop(); b.focus(); return b.textContent.trim();")
        p.wait(lambda: self.focused() == chip, what=f"the focus on {chip}")
        r.wait_quiet()

        def walk(key, *expected):
            """Each press of `key` has the reader say the next of `expected`, and never the dead stop."""
            for name in expected:
                r.mark()
                self.key(key)
                r.wait_said(name, what=f"{name} after {key}")
                r.wait_quiet(still=0.8)
                self.assertFalse([line for line in r.said() if DEAD_STOP in line], f"a dead stop: {r.said()}")

        walk("Tab", "first")
        walk("shift+Tab", chip)
        walk("Tab", "first", "last", "ホワイトボード")
        p.wait(lambda: self.focused() == "ホワイトボード", what="the focus back in the document, on the pen tray")
        walk("shift+Tab", "last", "first", chip)
        p.wait(lambda: self.focused() == chip, what=f"the focus back on {chip}")

    def test_9_hints_and_chips_are_read_without_arrows_or_dots(self):
        p, r = self.p, self.r

        def said_on_focus(css, name):
            """What the reader says as the focus comes to the element from the title bar."""
            self.focus(".title-bar button")
            r.mark()
            p.script("document.querySelector(arguments[0]).focus()", css)
            r.wait_said(name, what=f"{name} on focus")
            r.wait_quiet()
            return r.said()

        said = said_on_focus(".tasks-section .task-input input", "タスクを追加 エントリ")
        self.assertTrue([line for line in said if "明日15時" in line], f"the input's hint: {said}")
        self.assertFalse([line for line in said if "..." in line or "…" in line], said)

        p.script("document.querySelector(\".title-bar button[aria-label='設定']\").click()")
        p.find(".settings-card")
        self.addCleanup(lambda: (p.script("document.querySelector(\".title-bar button[aria-label='設定']\").click()"),
                                 p.gone(".settings-card")))
        said = said_on_focus(".settings-card .settings-chip", "ライト ダーク プッシュボタン")
        self.assertFalse([line for line in said if "→" in line], said)
        self.assertTrue([line for line in said if "ダークに切り替えます" in line], f"what the chip does: {said}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
