#!/usr/bin/env python3
"""Hotkey actions from outside the program, end to end: command-line actions
handed to the running program (or starting it), and the desktop's
global-shortcuts portal in a Wayland session, played by fake_portal.py on the
test's private session bus. The program runs with the probe document, which
records every event it hears (see e2e_test.py).

    launch_actions_test.py --probe build/tests/shell/tessarindo-probe
"""
import argparse
import ctypes
import json
import os
import queue
import subprocess
import sys
import threading
import unittest

from e2e_test import Desktop, stop, wait_for

PROBE = None
HERE = os.path.dirname(os.path.abspath(__file__))
USAGE = "usage: tessarindo [--quick | --toggle | --mode board|task|ai | --lock | --quit]"

# Start-up waits longer than other checks: on a loaded machine a program and
# its web process may take a while to come up.
STARTUP = 120

# The six hotkeys as X keysym names, all with Ctrl+Shift.
X_KEYS = ["space", "1", "2", "3", "l", "n"]


def taken_on_x(display, keys, mask=0x4 | 0x1):
    """The keys (with Ctrl+Shift by default) that some other X client has
    grabbed: a grab of our own is refused with BadAccess for exactly those."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XGrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong,
                             ctypes.c_int, ctypes.c_int, ctypes.c_int]
    x11.XUngrabKey.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
    x11.XSetErrorHandler.argtypes = [handler_type]
    x11.XSetErrorHandler.restype = ctypes.c_void_p

    errors = []
    handler = handler_type(lambda _display, _event: errors.append(1) or 0)
    dpy = x11.XOpenDisplay(display.encode())
    assert dpy, f"cannot open {display}"
    x11.XSetErrorHandler(handler)
    root = x11.XDefaultRootWindow(dpy)
    taken = []
    try:
        for key in keys:
            code = x11.XKeysymToKeycode(dpy, x11.XStringToKeysym(key.encode()))
            errors.clear()
            x11.XGrabKey(dpy, code, mask, root, 0, 1, 1)
            x11.XSync(dpy, 0)
            if errors:
                taken.append(key)
            x11.XUngrabKey(dpy, code, mask, root)
            x11.XSync(dpy, 0)
    finally:
        x11.XCloseDisplay(dpy)
    return taken


def start(desk, *args, env=None):
    """The program with command-line arguments, like Desktop.start."""
    err = open(os.path.join(desk.root, f"stderr-{len(desk.files)}.txt"), "w+")
    proc = subprocess.Popen([PROBE, *args], env=dict(desk.env, **(env or {})),
                            stdout=subprocess.DEVNULL, stderr=err)
    proc.stderr_file = err
    desk.files.append(err)
    desk.procs.append(proc)
    return proc


def window_of(desk, role):
    """The program's window with that role, waiting for start-up."""
    return wait_for(f"the {role} window", lambda: desk.windows_with_role(role), timeout=STARTUP)[0]


def startup_id(desk, wid):
    return desk.run("xprop", "-id", wid, "_NET_STARTUP_ID", check=False)


class RunningProgram:
    """Mixin: one probe program per class, started with `config`."""

    config = {}
    env = {}

    @classmethod
    def before_start(cls):
        """What must be on the desktop before the program starts."""

    @classmethod
    def start_program(cls):
        cls.desk = Desktop()
        cls.desk.env.update(cls.env)
        cls.before_start()
        cls.desk.write_config(cls.config)
        cls.proc = cls.desk.start(PROBE)
        cls.main = window_of(cls.desk, "main")
        cls.quick = window_of(cls.desk, "quick")
        cls.state = wait_for("the probe's steps", lambda: cls.desk.probe("main").get("stepsDone")
                             and cls.desk.probe("main"), timeout=STARTUP)
        wait_for("the quick document", lambda: cls.desk.probe("quick"), timeout=STARTUP)

    @classmethod
    def stop_program(cls):
        if getattr(cls, "proc", None) and cls.proc.poll() is None:
            cls.proc.kill()
        if getattr(cls, "desk", None):
            cls.desk.close()

    def result(self, cmd, nth=0):
        return [outcome for name, outcome in self.state["results"] if name == cmd][nth]

    def launch(self, *args, env=None):
        return subprocess.run([PROBE, *args], env=dict(self.desk.env, **(env or {})),
                              capture_output=True, text=True, timeout=60)

    def mapped(self, wid):
        return self.desk.geometry(wid)["mapped"]

    def hide_main(self):
        if self.mapped(self.main):
            self.desk.key("ctrl+shift+space")
            wait_for("main hidden", lambda: not self.mapped(self.main))


class CommandLineActions(RunningProgram, unittest.TestCase):
    config = {"probeSteps": [{"cmd": "hotkeys:reach"}]}

    @classmethod
    def setUpClass(cls):
        try:
            cls.start_program()
        except BaseException:
            cls.stop_program()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.stop_program()

    def test_a_quick_opens_and_focuses_the_quick_window_with_the_launch_id(self):
        before = len(self.desk.events("quick", "quick:open"))
        done = self.launch("--quick", env={"DESKTOP_STARTUP_ID": "launcher-42"})
        self.assertEqual(done.returncode, 0, done.stderr)
        wait_for("quick shown", lambda: self.mapped(self.quick))
        wait_for("quick focused", lambda: self.desk.focused() == self.quick)
        wait_for("quick:open", lambda: len(self.desk.events("quick", "quick:open")) == before + 1)
        wait_for("the launch id on quick", lambda: '"launcher-42"' in startup_id(self.desk, self.quick))
        self.assertEqual(self.desk.windows_with_role("quick"), [self.quick], "no second quick window")
        self.desk.run("xdotool", "windowfocus", self.main)
        wait_for("quick hidden again", lambda: not self.mapped(self.quick))

    def test_b_modes_and_lock_show_main_and_reach_the_documents(self):
        cases = [
            (["--mode", "board"], "hotkey:mode", "board"),
            (["--mode", "task"], "hotkey:mode", "tasks"),
            (["--mode=ai"], "hotkey:mode", "ai"),
            (["--lock"], "hotkey:lock", None),
        ]
        for args, event, payload in cases:
            with self.subTest(args=args):
                self.hide_main()
                before = len(self.desk.events("main", event))
                done = self.launch(*args)
                self.assertEqual(done.returncode, 0, done.stderr)
                heard = wait_for(f"{event} in main", lambda: self.desk.events("main", event)[before:])
                self.assertEqual(heard, [payload])
                wait_for("main shown", lambda: self.mapped(self.main))
                wait_for("main focused", lambda: self.desk.focused() == self.main)

    def test_c_toggle_twice_hides_then_shows_main(self):
        if not self.mapped(self.main):
            self.desk.key("ctrl+shift+space")
            wait_for("main shown", lambda: self.mapped(self.main))
        self.assertEqual(self.launch("--toggle").returncode, 0)
        wait_for("main hidden", lambda: not self.mapped(self.main))
        self.assertEqual(self.launch("--toggle").returncode, 0)
        wait_for("main shown", lambda: self.mapped(self.main))
        wait_for("main focused", lambda: self.desk.focused() == self.main)

    def test_d_unusable_command_lines_exit_2_and_leave_the_program_alone(self):
        events_before = self.desk.probe("main")["events"]
        cases = [
            (["--quik"], "unknown option '--quik'"),
            (["--mode", "tasks"], "--mode takes board, task or ai, not 'tasks'"),
            (["--mode"], "--mode needs board, task or ai"),
            (["--quick", "--lock"], "only one action at a time ('--lock')"),
            (["quick"], "unexpected argument 'quick'"),
        ]
        for args, problem in cases:
            with self.subTest(args=args):
                done = self.launch(*args)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stderr.splitlines(), [f"tessarindo: {problem}", USAGE])
                self.assertEqual(done.stdout, "")
        # The next good action is the first thing the program hears after them.
        self.assertEqual(self.launch("--mode", "board").returncode, 0)
        after = wait_for("the good action", lambda: [e for e in self.desk.probe("main")["events"][len(events_before):]
                                                     if e[0] != "window:focus"])
        self.assertEqual(after, [["hotkey:mode", "board"]])
        self.assertIsNone(self.proc.poll())

    def test_e_an_x_session_grabs_the_hotkeys_on_x(self):
        self.assertEqual(self.result("hotkeys:reach"), {"ok": True, "value": "everywhere"})
        self.assertEqual(taken_on_x(self.desk.display, X_KEYS), X_KEYS)


class FirstLaunchWithAction(unittest.TestCase):
    def test_quick_with_no_program_running_starts_it_and_opens_quick(self):
        desk = Desktop()
        proc = start(desk, "--quick")
        try:
            quick = window_of(desk, "quick")
            wait_for("quick shown", lambda: desk.geometry(quick)["mapped"], timeout=STARTUP)
            wait_for("quick focused", lambda: desk.focused() == quick)
            wait_for("quick:open", lambda: desk.events("quick", "quick:open") == [None])
            main = window_of(desk, "main")
            wait_for("main shown: the program started as usual", lambda: desk.geometry(main)["mapped"])
            self.assertIsNone(proc.poll(), "the process became the program")
            self.assertEqual(stop(proc), 0)
        finally:
            if proc.poll() is None:
                proc.kill()
            desk.close()


class FakePortal:
    def __init__(self, env):
        self.proc = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "fake_portal.py")], env=env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        self.calls = []
        threading.Thread(target=self._read, daemon=True).start()
        wait_for("the fake portal", lambda: self.take() or any(c.get("ready") for c in self.calls))

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(json.loads(line))

    def take(self):
        while not self.lines.empty():
            self.calls.append(self.lines.get())
        return False

    def of(self, call):
        self.take()
        return [c for c in self.calls if c.get("call") == call]

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=10)
        self.proc.stdout.close()


class PortalShortcuts(RunningProgram, unittest.TestCase):
    env = {"XDG_SESSION_TYPE": "wayland"}
    config = {"probeSteps": [{"cmd": "hotkeys:reach"},
                             {"cmd": "set_quick_shortcut", "args": {"accelerator": "Ctrl+Shift+Space"}},
                             {"cmd": "set_quick_shortcut", "args": {"accelerator": "Ctrl+Alt+K"}}]}

    @classmethod
    def before_start(cls):
        # The portal owns its name on the bus before the program asks.
        cls.portal = FakePortal(cls.desk.env)

    @classmethod
    def setUpClass(cls):
        cls.portal = None
        try:
            cls.start_program()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        if cls.portal:
            cls.portal.close()
        cls.stop_program()

    def quick_trigger(self, bind):
        return dict((s[0], s[1]["preferred_trigger"]) for s in bind["shortcuts"])["quick"]

    def test_a_the_six_shortcuts_are_bound_with_descriptions_and_preferred_triggers(self):
        first = wait_for("a bind", lambda: self.portal.of("BindShortcuts"))[0]
        self.assertEqual(first["shortcuts"], [
            ["toggle", {"description": "表示 / 非表示", "preferred_trigger": "CTRL+SHIFT+space"}],
            ["mode-board", {"description": "BOARD を最前面に出す", "preferred_trigger": "CTRL+SHIFT+1"}],
            ["mode-tasks", {"description": "TASK を開く", "preferred_trigger": "CTRL+SHIFT+2"}],
            ["mode-ai", {"description": "AI を開く", "preferred_trigger": "CTRL+SHIFT+3"}],
            ["lock", {"description": "内容を隠す", "preferred_trigger": "CTRL+SHIFT+l"}],
            ["quick", {"description": "クイック入力", "preferred_trigger": "CTRL+SHIFT+n"}],
        ])
        self.assertEqual(first["session"], self.portal.of("CreateSession")[0]["session"])
        self.assertEqual(self.result("hotkeys:reach"), {"ok": True, "value": "portal"})

    def test_b_nothing_is_grabbed_on_x(self):
        wait_for("a bind", lambda: self.portal.of("BindShortcuts"))
        self.assertEqual(taken_on_x(self.desk.display, X_KEYS), [])
        self.assertEqual(taken_on_x(self.desk.display, ["k"], mask=0x4 | 0x8), [], "nor the new quick key")

    def test_c_a_changed_quick_key_binds_again_in_a_fresh_session(self):
        refused = self.result("set_quick_shortcut", 0)
        self.assertFalse(refused["ok"])
        self.assertTrue(refused["message"].startswith("このキーは他のアプリが使用中の可能性があります"), refused)
        self.assertEqual(self.result("set_quick_shortcut", 1), {"ok": True, "value": None})
        binds = wait_for("the re-bind", lambda: [b for b in self.portal.of("BindShortcuts")
                                                 if self.quick_trigger(b) == "CTRL+ALT+k"])
        self.assertEqual(len(binds), 1)
        # The refused key changed nothing, so it bound nothing.
        self.assertEqual(len(self.portal.of("BindShortcuts")), 2)
        first = self.portal.of("BindShortcuts")[0]
        self.assertNotEqual(binds[0]["session"], first["session"])
        self.assertEqual([s[0] for s in binds[0]["shortcuts"]],
                         ["toggle", "mode-board", "mode-tasks", "mode-ai", "lock", "quick"])
        wait_for("the old session closed", lambda: any(c["session"] == first["session"]
                                                       for c in self.portal.of("Close")))

    def test_d_activated_quick_opens_and_focuses_the_quick_window(self):
        wait_for("the re-bind", lambda: any(self.quick_trigger(b) == "CTRL+ALT+k"
                                            for b in self.portal.of("BindShortcuts")))
        before = len(self.desk.events("quick", "quick:open"))
        self.portal.send("activate quick portal-token-7")
        wait_for("quick shown", lambda: self.desk.geometry(self.quick)["mapped"])
        wait_for("quick focused", lambda: self.desk.focused() == self.quick)
        wait_for("quick:open", lambda: len(self.desk.events("quick", "quick:open")) == before + 1)
        wait_for("the activation token on quick", lambda: '"portal-token-7"' in startup_id(self.desk, self.quick))

    def test_e_activated_mode_reaches_the_main_document(self):
        wait_for("a bind", lambda: self.portal.of("BindShortcuts"))
        before = len(self.desk.events("main", "hotkey:mode"))
        self.portal.send("activate mode-tasks -")
        heard = wait_for("hotkey:mode", lambda: self.desk.events("main", "hotkey:mode")[before:])
        self.assertEqual(heard, ["tasks"])


class WaylandWithoutPortal(RunningProgram, unittest.TestCase):
    env = {"XDG_SESSION_TYPE": "wayland"}
    config = {"probeSteps": [{"cmd": "hotkeys:reach"}]}

    def test_hotkeys_fall_back_to_x_grabs_and_the_document_is_told(self):
        try:
            self.start_program()
            self.assertEqual(self.result("hotkeys:reach"), {"ok": True, "value": "limited"})
            self.assertEqual(taken_on_x(self.desk.display, X_KEYS), X_KEYS)
            self.assertEqual(stop(self.proc), 0)
        finally:
            self.stop_program()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    options, rest = parser.parse_known_args()
    PROBE = options.probe
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
