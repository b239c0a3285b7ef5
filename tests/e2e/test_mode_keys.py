"""Keys after a mode hotkey in the real program: Ctrl+Shift+2 and
Ctrl+Shift+1 put the focus in the mode's main field, so what is typed next
lands in the task input or the page's editor."""
import unittest

from program import SharedProgram


class ModeKeys(SharedProgram):
    config = {"autoCollapse": False}

    def test_typing_right_after_a_mode_hotkey_lands_in_the_main_field(self):
        p = self.p
        p.xdotool("windowfocus", p.window_id("main"))
        p.wait(lambda: p.script("return document.hasFocus()"), what="the document focused")
        for keys, mode, typed, read in [
            ("ctrl+shift+2", "tasks", "milk",
             "return document.querySelector('.task-input input').value"),
            ("ctrl+shift+1", "board", "note",
             "return document.querySelector('.board-section .cm-content').textContent"),
        ]:
            with self.subTest(mode=mode):
                p.xdotool("key", "--clearmodifiers", keys)
                p.find(f".window.mode-{mode} .{mode}-section.is-active")
                p.xdotool("type", "--delay", "30", typed)
                p.wait(lambda: typed in p.script(read), what=f"{typed!r} in the {mode} field")


if __name__ == "__main__":
    unittest.main(verbosity=2)
