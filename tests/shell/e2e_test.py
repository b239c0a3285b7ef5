#!/usr/bin/env python3
"""The real program end to end.

Every test class runs the program under its own X server (Xvfb) and its own
session bus, with HOME and the XDG folders in a temporary directory. Most
classes run tessarindo-probe: the program with a probe document that writes
what it sees (its label, every event delivered to it, the results of the
steps listed under `probeSteps` in config.yaml) into memo pages 901 ("main")
and 902 ("quick") through the program's own save_board command. Keys are
pressed with xdotool; windows are read with xwininfo and xprop.

    e2e_test.py --probe build/tests/shell/tessarindo-probe --program build/src/shell/tessarindo
"""
import argparse
import http.server
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from display import start_xvfb  # noqa: E402

PROBE = None
PROGRAM = None
SCREEN = (1280, 800)
QUICK_SIZE = (520, 104)


def wait_for(what, check, timeout=40.0, interval=0.1):
    """Polls check() until it returns something truthy; fails with `what`."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        try:
            last = check()
        except (OSError, ValueError, KeyError, subprocess.CalledProcessError) as error:
            last = error
        if last and not isinstance(last, Exception):
            return last
        time.sleep(interval)
    raise AssertionError(f"timed out waiting for {what} (last: {last!r})")


class Desktop:
    """A private X server, session bus and home folder."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="ts-e2e-")
        self.xvfb, self.display = start_xvfb(*SCREEN)
        self.buses = []
        self.files = []
        self.procs = []
        self.bus = self.new_bus()
        home = os.path.join(self.root, "home")
        self.env = dict(os.environ)
        for key in list(self.env):
            if key.startswith(("XDG_", "DBUS_", "WAYLAND", "GDK_", "GTK_")):
                del self.env[key]
        self.env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "run"),
            "DISPLAY": self.display,
            "DBUS_SESSION_BUS_ADDRESS": self.bus,
            "NO_AT_BRIDGE": "1",
        })
        for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
            os.makedirs(self.env[key], mode=0o700, exist_ok=True)
        self.base = os.path.join(self.env["XDG_DATA_HOME"], "Tessarindo")
        self.state_file = os.path.join(self.env["XDG_CONFIG_HOME"], "app.tessarindo.desktop", ".window-state.json")

    def new_bus(self):
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.buses.append(daemon)
        return daemon.stdout.readline().strip()

    def close(self):
        for f in self.files:
            f.close()
        for daemon in self.buses:
            daemon.terminate()
            daemon.wait()
            daemon.stdout.close()
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.root, ignore_errors=True)

    def run(self, *args, check=True):
        return subprocess.run(args, env=self.env, check=check, capture_output=True, text=True).stdout

    def write_config(self, config):
        os.makedirs(self.base, exist_ok=True)
        with open(os.path.join(self.base, "config.yaml"), "w", encoding="utf-8") as f:
            json.dump(config, f, ensure_ascii=False)  # JSON is YAML too

    def start(self, program, bus=None):
        env = dict(self.env, DBUS_SESSION_BUS_ADDRESS=bus or self.bus)
        err = open(os.path.join(self.root, f"stderr-{time.monotonic_ns()}.txt"), "w+")
        proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=err)
        proc.stderr_file = err
        self.files.append(err)
        self.procs.append(proc)
        return proc

    def diagnosis(self):
        """What the started programs said, for a failure message."""
        lines = []
        for proc in self.procs:
            err = stderr_text(proc).strip().splitlines()
            lines.append(f"program {proc.pid}: exit {proc.poll()}, stderr tail: {err[-5:]}")
        return "\n".join(lines)

    # Windows -------------------------------------------------------------

    def window(self, role):
        """The program's window with that label (its X window role)."""
        def find():
            ids = self.run("xdotool", "search", "--name", "^Tessarindo", check=False).split()
            for wid in ids:
                prop = self.run("xprop", "-id", wid, "WM_WINDOW_ROLE", check=False)
                if f'"{role}"' in prop:
                    return wid
            return None
        try:
            return wait_for(f"the {role} window", find)
        except AssertionError as error:
            raise AssertionError(f"{error}\n{self.diagnosis()}") from None

    def windows_with_role(self, role):
        ids = self.run("xdotool", "search", "--name", "^Tessarindo", check=False).split()
        return [w for w in ids if f'"{role}"' in self.run("xprop", "-id", w, "WM_WINDOW_ROLE", check=False)]

    def geometry(self, wid):
        info = self.run("xwininfo", "-id", wid)
        value = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        return {
            "x": value("Absolute upper-left X"), "y": value("Absolute upper-left Y"),
            "width": value("Width"), "height": value("Height"),
            "mapped": "IsViewable" in info,
        }

    def focused(self):
        return self.run("xdotool", "getwindowfocus", check=False).strip()

    def key(self, combo):
        self.run("xdotool", "key", "--clearmodifiers", combo)

    def probe(self, label):
        page = 901 if label == "main" else 902
        with open(os.path.join(self.base, "boards", f"board-{page}.md"), encoding="utf-8") as f:
            return json.load(f)

    def events(self, label, name):
        try:
            return [payload for event, payload in self.probe(label)["events"] if event == name]
        except (OSError, ValueError):
            return []


def stop(proc, timeout=20):
    proc.send_signal(signal.SIGTERM)
    return proc.wait(timeout=timeout)


def stderr_text(proc):
    proc.stderr_file.seek(0)
    return proc.stderr_file.read()


class LoopbackServer:
    """A web server on 127.0.0.1 that records every request. Its page tries
    every way it could to run a command and reports what it found."""

    PAGE = b"""<!doctype html><meta charset="utf-8"><script>
      const seen = ['bridge:' + typeof window.__tessarindo];
      const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tessarindo;
      seen.push('handler:' + typeof handler);
      const call = JSON.stringify({id: 1, cmd: 'save_board', args: {id: 777, content: 'foreign'}});
      window.dispatchEvent(new CustomEvent('tessarindo:invoke', {detail: call}));
      if (window.__tessarindo) window.__tessarindo.invoke('save_board', {id: 777, content: 'foreign'});
      if (handler) handler.postMessage(call);
      fetch('/report?' + encodeURIComponent(seen.join(',')));
    </script>"""

    def __init__(self):
        self.requests = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                server.requests.append(self.path)
                body = server.PAGE if self.path.startswith("/page") else b"ok"
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Access-Control-Allow-Origin", "*")
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()


class ResidentProgram(unittest.TestCase):
    """One running program, checked step by step (the methods run in name
    order and build on each other), then quit and started again."""

    @classmethod
    def setUpClass(cls):
        cls.desk = Desktop()
        cls.server = LoopbackServer()
        cls.proc = None
        try:
            cls.start_probe()
        except BaseException:
            cls.tearDownClass()  # unittest skips it when set-up fails
            raise

    @classmethod
    def start_probe(cls):
        cls.photos = os.path.join(cls.desk.root, "pictures")
        os.makedirs(cls.photos)
        open(os.path.join(cls.photos, "pic.PNG"), "wb").close()
        open(os.path.join(cls.photos, "notes.txt"), "wb").close()
        url = cls.server.url
        cls.steps = [
            {"cmd": "set_quick_shortcut", "args": {"accelerator": " ctrl + shift + n "}},
            {"cmd": "set_quick_shortcut", "args": {"accelerator": "Ctrl+Shift+Space"}},
            {"cmd": "set_quick_shortcut", "args": {"accelerator": "Ctrl+Shift+"}},
            {"cmd": "no_such_command", "args": {}},
            {"cmd": "save_board", "args": {"id": "3", "content": "x"}},
            {"cmd": "window:set_size", "args": {"width": "wide", "height": 420}},
            {"cmd": "window:set_size", "args": {"width": 300, "height": 420, "physical": False}},
            {"cmd": "window:outer_size"},
            {"cmd": "window:set_size", "args": {"width": 342, "height": 480}},
            {"cmd": "window:outer_size"},
            {"cmd": "window:scale_factor"},
            {"cmd": "autostart:is_enabled"},
            {"cmd": "autostart:enable"},
            {"cmd": "autostart:is_enabled"},
            {"cmd": "autostart:disable"},
            {"cmd": "autostart:is_enabled"},
            {"cmd": "event:emit", "args": {"event": "test:ping", "payload": {"text": "日本語 ✓", "n": 1}}},
            {"cmd": "hide_quick"},
            {"cmd": "get_data_dir"},
            {"cmd": "ai_cli_status", "args": {"provider": "claude"}, "tag": "background"},
            {"cmd": "probe:clipboard", "text": "クリップボード", "tag": "clipboard"},
            {"cmd": "probe:dom-bridge", "tag": "channel"},
            {"cmd": "probe:headers", "url": "/assets/probe.css", "tag": "served"},
            {"cmd": "probe:fetch", "url": "/assets/no-such-file.js", "tag": "missing"},
            {"cmd": "probe:fetch", "url": url + "/fetch", "tag": "fetch"},
            {"cmd": "probe:frame", "url": url + "/frame"},
            {"cmd": "probe:navigate", "url": url + "/page.html", "tag": "navigate"},
            {"cmd": "dialog:open", "args": {"title": "写真を選ぶ", "defaultPath": cls.photos,
                                            "filters": [{"name": "画像", "extensions": ["png", "jpg"]}]},
             "tag": "dialog"},
        ]
        # A blank stored quick key falls back to Ctrl+Shift+N.
        cls.desk.write_config({"quickKey": "   ", "probeSteps": cls.steps})
        cls.proc = cls.desk.start(PROBE)
        cls.main = cls.desk.window("main")
        cls.quick = cls.desk.window("quick")
        # The last step opens the file dialog: type the file's path into it.
        def steps_done():
            try:
                return cls.desk.probe("main").get("stepsDone")
            except (OSError, ValueError):
                return False
        dialog = wait_for("the file dialog", lambda: cls.desk.run(
            "xdotool", "search", "--onlyvisible", "--name", "写真を選ぶ", check=False).split())
        for _ in range(3):
            time.sleep(1)
            cls.desk.run("xdotool", "windowfocus", "--sync", dialog[0])
            cls.desk.key("ctrl+l")
            cls.desk.run("xdotool", "type", "--delay", "20", os.path.join(cls.photos, "pic.PNG"))
            cls.desk.key("Return")
            try:
                wait_for("the dialog's answer", steps_done, timeout=5)
                break
            except AssertionError:
                pass
        cls.state = wait_for("the probe's steps", lambda: cls.desk.probe("main").get("stepsDone")
                             and cls.desk.probe("main"))

    @classmethod
    def tearDownClass(cls):
        if cls.proc and cls.proc.poll() is None:
            cls.proc.kill()
        cls.server.close()
        cls.desk.close()

    def result(self, index):
        cmd, outcome = self.state["results"][index]
        self.assertEqual(cmd, self.steps[index]["cmd"])
        return outcome

    def tagged(self, tag):
        return self.result(next(i for i, step in enumerate(self.steps) if step.get("tag") == tag))

    def test_a_documents_know_their_window(self):
        for label in ("main", "quick"):
            probe = wait_for(f"the {label} probe", lambda: self.desk.probe(label))
            self.assertEqual(probe["label"], label)
            self.assertEqual(probe["origin"], "tessarindo://app")
            self.assertEqual(probe["charset"], "UTF-8")
            self.assertEqual(probe["notification"], "granted", "the own document may notify")
        self.assertNotIn("クイック入力", stderr_text(self.proc), "a blank quickKey falls back silently")

    def test_b_commands_answer_with_their_value_or_message(self):
        expected = [
            {"ok": True, "value": None},
            {"ok": False, "message": "このキーは他のアプリが使用中の可能性があります"},
            {"ok": False, "message": "キーの指定を解釈できません: "},
            {"ok": False, "message": "Command no_such_command not found"},
            {"ok": False, "message": "invalid args `id` for command `save_board`: "},
            {"ok": False, "message": "invalid args `width` for command `window:set_size`: "},
            {"ok": True, "value": None},
            {"ok": True, "value": {"width": 300, "height": 420}},
            {"ok": True, "value": None},
            {"ok": True, "value": {"width": 342, "height": 480}},
            {"ok": True, "value": 1},
            {"ok": True, "value": False},
            {"ok": True, "value": None},
            {"ok": True, "value": True},
            {"ok": True, "value": None},
            {"ok": True, "value": False},
            {"ok": True, "value": None},
            {"ok": True, "value": None},
            {"ok": True, "value": self.desk.base},
        ]
        for index, want in enumerate(expected):
            got = self.result(index)
            with self.subTest(step=self.steps[index]):
                self.assertEqual(got["ok"], want["ok"], got)
                if want["ok"]:
                    self.assertEqual(got["value"], want["value"])
                else:
                    self.assertTrue(got["message"].startswith(want["message"]), got["message"])
        self.assertFalse(os.path.exists(os.path.join(self.desk.base, "boards", "board-3.md")))
        self.assertFalse(os.path.exists(os.path.join(self.desk.env["XDG_CONFIG_HOME"], "autostart",
                                                     "tessarindo.desktop")))

    def test_c_background_command_and_clipboard_answer(self):
        outcome = self.tagged("background")
        self.assertTrue(outcome["ok"], outcome)
        self.assertIsInstance(outcome["value"], dict)
        self.assertEqual(self.tagged("clipboard"), {"ok": True, "value": "written"})

    def test_c2_document_files_are_served_with_type_and_policy(self):
        served = self.tagged("served")["value"]
        self.assertEqual(served["status"], 200)
        self.assertEqual(served["type"], "text/css; charset=utf-8")
        self.assertIn("default-src 'self'", served["policy"])
        self.assertEqual(self.tagged("missing"), {"ok": True, "value": 404})

    def test_d_events_reach_every_document_hidden_or_not(self):
        ping = {"text": "日本語 ✓", "n": 1}
        self.assertEqual(wait_for("ping in main", lambda: self.desk.events("main", "test:ping")), [ping])
        self.assertEqual(wait_for("ping in quick", lambda: self.desk.events("quick", "test:ping")), [ping])

    def test_e_no_other_page_can_run_a_command(self):
        self.assertEqual(self.tagged("channel"), {"ok": True, "value": "undefined"},
                         "page scripts never see the channel itself")
        self.assertFalse(self.tagged("fetch")["ok"], "the document may not reach the network")
        self.assertEqual(self.tagged("navigate")["value"], "tessarindo://app/index.html",
                         "the window keeps its document")
        reports = [r for r in self.server.requests if r.startswith("/report")]
        self.assertNotIn("/fetch", self.server.requests)
        self.assertNotIn("/frame", self.server.requests)
        # Whatever of the foreign page got to run, it wrote nothing.
        self.assertFalse(os.path.exists(os.path.join(self.desk.base, "boards", "board-777.md")), reports)

    def test_f_file_dialog_answers_the_chosen_path(self):
        self.assertEqual(self.tagged("dialog"), {"ok": True, "value": os.path.join(self.photos, "pic.PNG")})

    def test_g_ctrl_shift_space_hides_and_shows_main(self):
        self.desk.key("ctrl+shift+space")
        wait_for("main hidden", lambda: not self.desk.geometry(self.main)["mapped"])
        self.desk.key("ctrl+shift+space")
        wait_for("main shown", lambda: self.desk.geometry(self.main)["mapped"])
        wait_for("main focused", lambda: self.desk.focused() == self.main)

    def test_h_quick_hotkey_centres_shows_and_focuses_quick(self):
        before = len(self.desk.events("quick", "quick:open"))
        self.desk.key("ctrl+shift+n")
        wait_for("quick shown", lambda: self.desk.geometry(self.quick)["mapped"])
        wait_for("quick focused", lambda: self.desk.focused() == self.quick)
        centred = ((SCREEN[0] - QUICK_SIZE[0]) // 2, (SCREEN[1] - QUICK_SIZE[1]) // 2, *QUICK_SIZE)
        wait_for(f"quick at {centred}", lambda: self.geometry_of(self.quick) == centred)
        wait_for("quick:open in quick", lambda: len(self.desk.events("quick", "quick:open")) == before + 1)
        wait_for("quick:open in main too", lambda: len(self.desk.events("main", "quick:open")) == before + 1)
        # Focus changes go to the window's own document only.
        wait_for("quick told it has focus", lambda: self.desk.events("quick", "window:focus")[-1:] == [True])
        wait_for("main told it lost focus", lambda: self.desk.events("main", "window:focus")[-1:] == [False])
        # Pressed again while open: shown, focused and told again.
        self.desk.key("ctrl+shift+n")
        wait_for("a second quick:open", lambda: len(self.desk.events("quick", "quick:open")) == before + 2)
        wait_for("quick still shown and focused", lambda: self.desk.geometry(self.quick)["mapped"]
                 and self.desk.focused() == self.quick)

    def geometry_of(self, wid):
        g = self.desk.geometry(wid)
        return (g["x"], g["y"], g["width"], g["height"])

    def test_i_quick_hides_when_it_loses_focus(self):
        if not self.desk.geometry(self.quick)["mapped"]:
            self.desk.key("ctrl+shift+n")
            wait_for("quick shown", lambda: self.desk.geometry(self.quick)["mapped"])
        self.desk.run("xdotool", "windowfocus", self.main)
        wait_for("quick hidden", lambda: not self.desk.geometry(self.quick)["mapped"])

    def test_j_mode_and_lock_hotkeys_reach_both_documents(self):
        self.desk.key("ctrl+shift+1")
        self.desk.key("ctrl+shift+l")
        for label in ("main", "quick"):
            wait_for(f"hotkey:mode in {label}", lambda: self.desk.events(label, "hotkey:mode")[-1:] == ["board"])
            wait_for(f"hotkey:lock in {label}", lambda: self.desk.events(label, "hotkey:lock")[-1:] == [None])

    def test_k_drag_region_moves_the_window_but_its_button_does_not(self):
        start = self.desk.geometry(self.main)

        def drag(x, y):
            self.desk.run("xdotool", "mousemove", "--sync", str(start["x"] + x), str(start["y"] + y))
            self.desk.run("xdotool", "mousedown", "1")
            time.sleep(0.3)
            for step in range(1, 6):
                self.desk.run("xdotool", "mousemove", "--sync", str(start["x"] + x + 12 * step),
                              str(start["y"] + y + 8 * step))
                time.sleep(0.05)
            self.desk.run("xdotool", "mouseup", "1")
            time.sleep(0.5)

        drag(start["width"] - 30, 20)  # on the button inside the bar
        g = self.desk.geometry(self.main)
        self.assertEqual((g["x"], g["y"]), (start["x"], start["y"]))
        drag(20, 20)  # on the bar itself
        # The window follows the pointer step by step; it ends 60, 40 further.
        moved = (start["x"] + 60, start["y"] + 40, start["width"], start["height"])
        wait_for(f"main moved to {moved}", lambda: self.geometry_of(self.main) == moved)

    def test_l_second_launch_shows_main_and_leaves_no_window(self):
        self.desk.key("ctrl+shift+space")
        wait_for("main hidden", lambda: not self.desk.geometry(self.main)["mapped"])
        second = subprocess.run([PROBE], env=self.desk.env, capture_output=True, timeout=60)
        self.assertEqual(second.returncode, 0, second.stderr)
        wait_for("main shown", lambda: self.desk.geometry(self.main)["mapped"])
        wait_for("main focused", lambda: self.desk.focused() == self.main)
        self.assertEqual(self.desk.windows_with_role("main"), [self.main])
        self.assertIsNone(self.proc.poll())

    def test_m_sigterm_quits_after_the_document_saved_and_state_survives(self):
        self.desk.run("xdotool", "windowmove", "--sync", self.main, "100", "120")
        self.desk.run("xdotool", "windowsize", "--sync", self.main, "58", "58")
        time.sleep(0.3)
        # "main" answers app:quit once it has saved; "quick" never answers, so
        # the program stops waiting for it after a while.
        self.assertEqual(stop(self.proc), 0)
        self.assertEqual(self.desk.events("main", "app:quit"), [None], "the document heard app:quit and saved")
        self.assertEqual(self.desk.events("quick", "app:quit"), [None])
        with open(self.desk.state_file) as f:
            state = json.load(f)
        self.assertEqual(set(state), {"main"}, "the quick window is never remembered")
        self.assertEqual({k: state["main"][k] for k in ("x", "y", "width", "height", "visible")},
                         {"x": 100, "y": 120, "width": 58, "height": 58, "visible": True})

        # Started again, with a stored quick key the program itself holds:
        # the collapsed size and place come back, the key is refused on
        # standard error and the program runs on.
        self.desk.write_config({"quickKey": "Ctrl+Shift+1"})
        again = self.desk.start(PROBE)
        try:
            main = self.desk.window("main")
            wait_for("main mapped at its stored place and size", lambda: self.desk.geometry(main)["mapped"]
                     and self.geometry_of(main) == (100, 120, 58, 58))
            prefix = "クイック入力のホットキーを登録できません: "
            lines = wait_for("the quick key message", lambda: [
                line for line in stderr_text(again).splitlines() if line.startswith(prefix)])
            self.assertEqual(len(lines), 1, lines)
            self.assertIsNone(again.poll())
            self.assertEqual(stop(again), 0)
        finally:
            if again.poll() is None:
                again.kill()


class FixedHotkeyTaken(unittest.TestCase):
    """A first start, then a program on another session bus (so the single
    instance guard does not apply) that finds the fixed hotkeys taken."""

    def test_first_start_then_a_start_that_finds_the_hotkeys_taken(self):
        desk = Desktop()
        first = desk.start(PROBE)
        try:
            main = desk.window("main")
            quick = desk.window("quick")
            wait_for("main mapped at 342 × 480", lambda: (lambda g: g["mapped"] and (g["width"], g["height"])
                                                          == (342, 480))(desk.geometry(main)))
            self.assertFalse(desk.geometry(quick)["mapped"])
            wait_for("main focused", lambda: desk.focused() == main)

            second = desk.start(PROBE, bus=desk.new_bus())
            self.assertNotEqual(second.wait(timeout=60), 0)
            said = stderr_text(second)
            self.assertTrue(any(line.startswith("error while running Tessarindo: ")
                                for line in said.splitlines()), said)
            self.assertEqual(desk.windows_with_role("main"), [main], "the failed start showed no window")
            self.assertEqual(stop(first), 0)
        finally:
            if first.poll() is None:
                first.kill()
            desk.close()


class RealDocument(unittest.TestCase):
    """The program itself, with the document compiled in from ui/."""

    def test_starts_shows_main_and_quits_on_sigterm(self):
        desk = Desktop()
        proc = desk.start(PROGRAM)
        try:
            main = desk.window("main")
            wait_for("main mapped", lambda: desk.geometry(main)["mapped"])
            self.assertIsNone(proc.poll())
            shot = os.environ.get("TS_E2E_SCREENSHOT")
            if shot:
                time.sleep(3)
                desk.run("import", "-window", "root", shot)
            self.assertEqual(stop(proc), 0)
        finally:
            if proc.poll() is None:
                proc.kill()
            desk.close()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--program", required=True)
    options, rest = parser.parse_known_args()
    PROBE, PROGRAM = options.probe, options.program
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
