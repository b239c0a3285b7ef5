"""Keys in the real program: Ctrl+Shift+1, 2 and 3 put the focus in the
mode's main field, so what is typed next lands in the page's editor, the task
input or the AI pane's address; Shift+F10 in the editor never opens the
engine's own menu; every stop Tab reaches shows a ring in the window's own
pixels."""
import time
import unittest

from program import SharedProgram
from window_pixels import window_pixels

# The focused element: what names it, and its box in the window.
FOCUSED = """
const e = document.activeElement;
if (!e || e === document.body) return null;
const r = e.getBoundingClientRect();
return {name: (e.getAttribute('aria-label') || e.getAttribute('title') || e.textContent.trim()).slice(0, 40),
        classes: String(e.className.baseVal ?? e.className), x: r.x, y: r.y, width: r.width, height: r.height};
"""


def changed_around(before, after, box, margin=4):
    """How many pixels differ in `box` and `margin` pixels round it."""
    width, height = before[0], before[1]
    x0, y0 = max(int(box["x"]) - margin, 0), max(int(box["y"]) - margin, 0)
    x1 = min(int(box["x"] + box["width"]) + margin, width)
    y1 = min(int(box["y"] + box["height"]) + margin, height)
    return sum(before[2][y][x * 4:x * 4 + 4] != after[2][y][x * 4:x * 4 + 4]
               for y in range(y0, y1) for x in range(x0, x1))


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
            ("ctrl+shift+3", "ai", "query",
             "return document.querySelector('.ai-section .ab-address').value"),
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

    def test_every_tab_stop_shows_a_ring(self):
        p = self.p
        p.xdotool("windowfocus", p.window_id("main"))
        p.wait(lambda: p.script("return document.hasFocus()"), what="the document focused")
        for digit, mode in [("1", "board"), ("3", "ai")]:
            with self.subTest(mode=mode):
                p.xdotool("key", "--clearmodifiers", f"ctrl+shift+{digit}")
                p.find(f".window.mode-{mode} .{mode}-section.is-active")
                # The key puts the focus in the mode's main field; from there, nowhere.
                p.wait(lambda: p.script(FOCUSED), what="the main field focused")
                p.wait(lambda: p.script("document.activeElement.blur(); return document.activeElement === document.body"),
                       what="the focus nowhere")
                unfocused = window_pixels(p, "main")
                seen, last = [], None
                in_pane = 0
                for _ in range(60):  # once round the document, and then some
                    p.xdotool("key", "Tab")
                    stop = p.wait(lambda: (lambda f: (f != last and f) or
                                           (not p.script("return document.hasFocus()") and "pane"))(p.script(FOCUSED)),
                                  what="the next stop")
                    if stop == "pane":
                        # Tab passes through the AI pane's page, whose rings are the site's own.
                        in_pane += 1
                        self.assertLess(in_pane, 20, "Tab never came back from the pane")
                        time.sleep(0.3)  # pace the presses: inside the page there is nothing of ours to wait for
                        continue
                    key = (stop["name"], stop["classes"])
                    if key in seen:
                        break
                    seen.append(key)
                    last = stop
                    p.wait(lambda: changed_around(unfocused, window_pixels(p, "main"), stop) > 50,
                           what=f"a ring round {stop['name']!r} ({stop['classes']})")
                else:
                    self.fail(f"Tab never came round again: {seen}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
