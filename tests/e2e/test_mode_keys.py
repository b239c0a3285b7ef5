"""Keys in the real program: Ctrl+Shift+2 and Ctrl+Shift+1 put the focus in
the mode's main field, so what is typed next lands in the task input or the
page's editor; Shift+F10 in the editor never opens the engine's own menu."""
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


    def test_shift_f10_without_a_selection_opens_no_engine_menu(self):
        p = self.p
        p.xdotool("windowfocus", p.window_id("main"))
        p.wait(lambda: p.script("return document.hasFocus()"), what="the document focused")
        p.click(".pen-tray [aria-label='ホワイトボード']")
        p.find(".board-section.is-active .cm-content").click()
        p.wait(lambda: p.script("return document.activeElement.matches('.cm-content')"), what="the editor focused")
        p.xdotool("key", "shift+F10")
        # An engine menu would take the keyboard: the next key would not
        # reach the editor.
        p.xdotool("type", "--delay", "30", "q7")
        p.wait(lambda: "q7" in p.editor(), what="the typed keys in the editor")
        self.assertEqual(p.find_all("[role='menu']"), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
