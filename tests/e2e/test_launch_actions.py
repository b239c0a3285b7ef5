"""Command-line actions against the real program and its real documents: a
second `tessarindo --mode task` (and the others) reaches the running program,
which does what the matching hotkey does."""
import os
import subprocess
import unittest

from program import SharedProgram

SECTIONS = {"board": "board-section", "tasks": "tasks-section", "ai": "ai-section"}


class LaunchActions(SharedProgram):
    def launch(self, *args):
        done = subprocess.run([os.environ["TESSARINDO_BIN"], *args], env=self.p.env,
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_modes_show_their_section(self):
        p = self.p
        for args, mode in [(["--mode", "task"], "tasks"), (["--mode", "ai"], "ai"), (["--mode=board"], "board")]:
            with self.subTest(args=args):
                self.launch(*args)
                p.find(f".window.mode-{mode} .{SECTIONS[mode]}.is-active")

    def test_lock_hides_the_content_and_again_shows_it(self):
        p = self.p
        self.launch("--lock")
        p.find(".window.is-privacy-locked .lock-panel")
        p.gone(".surface, .pen-tray")
        self.launch("--lock")
        p.gone(".lock-panel")
        p.find(".surface")

    def test_toggle_twice_hides_then_shows_and_focuses_main(self):
        p = self.p
        self.launch("--toggle")
        p.wait(lambda: not p.is_mapped("main"), what="main hidden")
        self.launch("--toggle")
        p.wait(lambda: p.is_mapped("main"), what="main shown")
        main = p.window_id("main")
        p.wait(lambda: p.xdotool("getwindowfocus").strip() == main, what="main focused")

    def test_quick_opens_the_quick_window_with_the_focus(self):
        p = self.p
        self.launch("--quick")
        p.wait(lambda: p.is_mapped("quick"), what="quick shown")
        quick = p.window_id("quick")
        p.wait(lambda: p.xdotool("getwindowfocus").strip() == quick, what="quick focused")
        p.switch("quick")
        p.wait(lambda: p.script("return document.hasFocus() && document.activeElement"
                                " === document.querySelector('.quick-input')"), what="the quick input has the focus")
        p.xdotool("windowfocus", p.window_id("main"))
        p.wait(lambda: not p.is_mapped("quick"), what="quick hidden once it loses the focus")


if __name__ == "__main__":
    unittest.main(verbosity=2)
