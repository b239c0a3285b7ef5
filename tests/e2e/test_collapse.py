"""Auto-collapse in the real program: the frame folds to a 58 × 58 launcher
on X when left alone and when the pointer leaves it, and a click on the
launcher brings back the size the window had."""
import unittest

from program import Program

REMEMBERED = (400, 520)  # a size other than the default, set by the user


def pass_the_pointer_across(p):
    """The pointer travels across the frame and away, as a hand does (a
    pointer that never moved over it never entered it)."""
    x, y, w, h = p.window_geometry("main")
    p.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
    p.wait(lambda: p.script("return document.querySelector('.window').matches(':hover')"),
           what="the pointer over the frame")
    p.xdotool("mousemove", str(x + w + 200), str(y + h + 100))


class Collapse(unittest.TestCase):
    def test_pointer_leaving_folds_and_a_click_expands_to_the_remembered_size(self):
        with Program(config={"autoCollapse": True}) as p:
            def folds(what):
                p.wait(lambda: p.window_geometry("main")[2:] == (58, 58), what=f"the window folded {what}")
                p.find(".window.is-collapsed .compact-launcher")
                p.gone(".title-bar")

            def click_launcher():
                x, y, w, h = p.window_geometry("main")
                p.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
                p.xdotool("click", "1")

            # Loaded with the pointer elsewhere, it folds by itself.
            folds("after loading")
            click_launcher()
            p.wait(lambda: p.window_geometry("main")[2:] == (342, 480), what="the default expanded size")
            p.find(".window.motion-idle .title-bar")

            # The user gives it another size, then leaves it.
            p.xdotool("windowsize", p.window_id("main"), *map(str, REMEMBERED))
            p.wait(lambda: p.script("return [innerWidth, innerHeight]") == list(REMEMBERED),
                   what="the document at the new size")
            pass_the_pointer_across(p)
            folds("after the pointer left")

            click_launcher()
            p.wait(lambda: p.window_geometry("main")[2:] == REMEMBERED, what=f"the window back at {REMEMBERED}")
            p.find(".window.motion-idle .title-bar")
            p.gone(".compact-launcher")

    def test_a_pointer_opening_leaves_the_focus_out_and_a_keyboard_opening_puts_it_on_the_pen(self):
        with Program(config={"autoCollapse": True}) as p:
            main = p.window_id("main")
            p.wait(lambda: p.window_geometry("main")[2:] == (58, 58), what="folded after loading")
            p.xdotool("windowfocus", main)
            p.wait(lambda: p.script("return document.hasFocus()"), what="the document focused")
            # The launcher reached by Tab, as a keyboard user does, then
            # clicked with the pointer.
            p.xdotool("key", "Tab")
            p.wait(lambda: p.script("return document.activeElement.matches('.compact-launcher:focus-visible')"),
                   what="the launcher focused from the keyboard")
            x, y, w, h = p.window_geometry("main")
            p.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
            p.xdotool("click", "1")
            p.find(".window.motion-idle .title-bar")
            p.wait(lambda: p.script("return document.activeElement === document.body"),
                   what="the focus left outside the panel")
            pass_the_pointer_across(p)
            p.wait(lambda: p.window_geometry("main")[2:] == (58, 58), what="folded once the pointer left")

            # Enter on the launcher: the focus goes on to the current pen.
            p.xdotool("key", "Tab")
            p.wait(lambda: p.script("return document.activeElement.matches('.compact-launcher')"),
                   what="the launcher focused")
            p.xdotool("key", "Return")
            p.wait(lambda: p.script("return document.activeElement.matches('.pen-tray .is-active')"),
                   what="the current pen focused")


if __name__ == "__main__":
    unittest.main(verbosity=2)
