"""The real program in a GNOME Shell session (headless, Wayland, the program
through XWayland), as most users run it: what the shell draws is read from
its own screenshots, and the pointer is the shell's own.

The panel at `opacity: 69` lets the desktop show through its body (and stops
doing so at 100); the place the user moved it to outlives hide and show on a
fresh profile, and the session ending first; with no tray on the desktop the
settings card says so and quits; the panel opened with a click folds when the
pointer leaves; the launcher and the quick window leave the desktop clear at
their corners, and the launcher's tooltip goes when the panel opens.
Set TESSARINDO_SHOTS to a folder to keep the screenshots.
"""
import os
import shutil
import subprocess
import unittest

from compositor import BACKDROP, DesktopProgram
from program import WebDriverError
from test_window_life import ended, launch, window_state

# A window's frame as the shell has it: [x, y, width, height].
FRAME = """
const w = global.get_window_actors().map(a => a.meta_window).find(w => w.get_role() === '%s');
const r = w && w.showing_on_its_workspace() ? w.get_frame_rect() : null;
r ? [r.x, r.y, r.width, r.height] : null
"""

TOOLTIP_SHOWN = """
const Meta = imports.gi.Meta;
global.get_window_actors().some(a => a.visible && a.meta_window.get_window_type() === Meta.WindowType.TOOLTIP)
"""


def frame(p, role="main"):
    return p.desktop.eval(FRAME % role)


def shot(p, name):
    path = p.desktop.screenshot(os.path.join(p.root, name))
    keep = os.environ.get("TESSARINDO_SHOTS")
    if keep:
        os.makedirs(keep, exist_ok=True)
        shutil.copy(path, keep)
    return path


def crop_pixels(png, x, y, w, h, *options):
    """{(x, y): (red, green, blue)} of the w × h crop at x, y of the image,
    after any further convert `options` (a resize)."""
    out = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", *options, "-depth", "8", "txt:-"],
                         capture_output=True, text=True, check=True, timeout=60).stdout
    pixels = {}
    for line in out.splitlines()[1:]:
        at, value = line.split(":", 1)
        values = value.split("(", 1)[1].split(")", 1)[0].split(",")
        pixels[tuple(map(int, at.split(",")))] = tuple(round(float(v)) for v in values[:3])
    return pixels


def corner_colours(png, rect, size=3):
    """The colours of the `size` squares just inside the four corners of rect."""
    x, y, w, h = rect
    return {(px, py): c for (px, py), c in crop_pixels(png, x, y, w, h).items()
            if min(px, w - 1 - px) < size and min(py, h - 1 - py) < size}


def off_backdrop(colours, tolerance=1):
    """The corner pixels that are not the bare desktop."""
    return {at: c for at, c in colours.items() if max(abs(a - b) for a, b in zip(c, BACKDROP)) > tolerance}


def mean_colour(png, x, y, size=6):
    """The mean (red, green, blue) of a `size` square at x, y of the image."""
    return crop_pixels(png, x, y, size, size, "-resize", "1x1!")[(0, 0)]


class DesktopSession(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.p = DesktopProgram(config={"autoCollapse": False, "opacity": 69}).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.p.close()

    def frame(self):
        return frame(self.p)

    def shot(self, name):
        return shot(self.p, name)

    def body_colour(self, name):
        """The panel's body, in an empty part of the page, as the screen shows it."""
        x, y, w, h = self.frame()
        return mean_colour(self.shot(name), x + w // 2, y + h * 3 // 5)

    def wait_body(self, check, name, what):
        """Waits until the panel's body colour passes `check`."""
        seen = []

        def look():
            seen.append(self.body_colour(name))
            return check(seen[-1])
        try:
            self.p.wait(look, timeout=30, what=what)
        except AssertionError as error:
            raise AssertionError(f"{error}\ncolours seen last: {seen[-3:]}") from None

    def test_the_desktop_shows_through_the_panel_below_full_opacity(self):
        p = self.p
        p.find(".window .surface")
        p.wait(lambda: self.frame(), what="the main window on the desktop")
        # The desktop behind is the shell's dark blue: through the light panel,
        # blue outweighs red, and the panel is still light.
        self.wait_body(lambda c: c[0] > 100 and c[2] - c[0] >= 25, "opacity-69.png",
                       "the desktop's blue through the panel at 69 %")
        with open(p.path("config.yaml.new"), "w") as f:
            f.write('{"autoCollapse": false, "opacity": 100}')
        os.replace(p.path("config.yaml.new"), p.path("config.yaml"))
        self.wait_body(lambda c: c[0] > 200 and abs(c[2] - c[0]) < 12, "opacity-100.png", "an opaque panel at 100 %")

    def test_the_moved_place_outlives_hide_and_show(self):
        p = self.p
        p.wait(lambda: self.frame(), what="the main window on the desktop")
        p.xdotool("windowmove", p.window_id("main"), "600", "250")
        # The shell may keep the frame a little off the asked point (its top bar).
        moved = p.wait(lambda: (lambda f: f if abs(f[0] - 600) < 40 and abs(f[1] - 250) < 60 else False)(self.frame()),
                       what="the window moved")
        self.shot("moved.png")
        for i in range(2):
            launch(p, "--toggle")
            p.wait(lambda: not p.is_mapped("main"), what="main hidden")
            launch(p, "--toggle")
            p.wait(lambda: p.is_mapped("main") and self.frame(), what="main shown again")
            p.wait(lambda: self.frame()[:2] == moved[:2], timeout=5,
                   what=f"the moved place kept (it is at {self.frame()})")
            self.shot(f"shown-again-{i + 1}.png")


class SessionEnds(unittest.TestCase):
    def test_the_moved_place_outlives_the_session_ending_first(self):
        with DesktopProgram(config={"autoCollapse": False}) as p:
            p.wait(lambda: frame(p), what="the main window on the desktop")
            p.xdotool("windowmove", p.window_id("main"), "520", "210")
            moved = p.wait(lambda: (lambda f: f if f[:2] != [0, 0] and abs(f[0] - 520) < 40 else False)(frame(p)),
                           what="the window moved")
            place = lambda: (lambda s: [s["x"], s["y"]] if s else None)((window_state(p) or {}).get("main"))
            p.wait(lambda: place() == moved[:2], timeout=10,
                   what=f"the moved place written while the program runs (file: {place()})")
            pid = p.pid
            p.desktop.end()
            p.wait(lambda: ended(pid), timeout=30, what="the program ended with its display")
            p.pid = None
            self.assertEqual(place(), moved[:2])

    def test_with_no_tray_the_settings_card_says_so_and_quits_on_a_click(self):
        with DesktopProgram(config={"autoCollapse": False}) as p:
            def click(css):
                r = p.find(css).rect
                x, y = frame(p)[:2]
                p.desktop.move_pointer(x + round(r["x"] + r["width"] / 2), y + round(r["y"] + r["height"] / 2))
                p.desktop.click()

            p.find(".window .surface")
            p.wait(lambda: frame(p), what="the main window on the desktop")
            click("button[aria-label='設定']")
            note = p.find(".settings-card .quit-row-note")
            self.assertIn("トレイアイコンが表示されません", note.text)
            self.assertEqual(p.find(".settings-card .quit-button").text, "Tessarindo を終了")
            pid = p.pid
            try:
                click(".settings-card .quit-button")
            except WebDriverError:
                pass  # the program may end before the driver has answered
            p.wait(lambda: ended(pid), timeout=15, what="the program ended")
            p.pid = None


class Launcher(unittest.TestCase):
    """The folded panel on the desktop, with auto-collapse on as users have it."""

    def setUp(self):
        self.p = DesktopProgram(config={"autoCollapse": True}).__enter__()
        self.addCleanup(self.p.close)

    def folded(self):
        p = self.p
        return p.wait(lambda: (lambda f: f if f and f[2:] == [58, 58] else False)(frame(p)), timeout=15,
                      what=f"the panel folded (frame {frame(p)})")

    def test_the_launcher_leaves_its_corners_to_the_desktop_and_its_tooltip_goes_on_opening(self):
        p = self.p
        rect = self.folded()
        p.find(".compact-launcher")
        seen = []

        def corners_clear():
            seen.append(off_backdrop(corner_colours(shot(p, "launcher.png"), rect)))
            return not seen[-1]
        try:
            p.wait(corners_clear, timeout=15, what="the desktop in the launcher's corners")
        except AssertionError as error:
            raise AssertionError(f"{error}\nnot the desktop: {sorted(seen[-1].items())[:8]}") from None
        x, y, w, h = rect
        p.desktop.move_pointer(x + w // 2, y + h // 2)
        p.desktop.move_pointer(x + w // 2 + 2, y + h // 2 + 1)
        p.wait(lambda: p.desktop.eval(TOOLTIP_SHOWN), what="the launcher's tooltip")
        p.desktop.click()
        p.wait(lambda: frame(p)[2] > 58, what="the panel open")
        p.find(".window.motion-idle .title-bar")
        p.wait(lambda: not p.desktop.eval(TOOLTIP_SHOWN), what="no tooltip over the open panel")
        shot(p, "opened.png")

    def test_a_panel_opened_with_a_click_folds_when_the_pointer_leaves(self):
        p = self.p
        x, y, w, h = self.folded()
        p.desktop.move_pointer(x + w // 2, y + h // 2)
        p.desktop.click()
        p.wait(lambda: frame(p)[2] > 58, what="the panel open")
        x, y, w, h = frame(p)
        p.desktop.move_pointer(x + w // 2, y + h // 2)
        p.desktop.move_pointer(x + w + 300, y + h // 2)
        # A click on the desktop, where GNOME leaves the focus on the panel.
        p.desktop.click()
        self.folded()

    def test_the_quick_window_leaves_its_corners_to_the_desktop(self):
        p = self.p
        launch(p, "--quick")
        rect = p.wait(lambda: frame(p, "quick"), what="the quick window on the desktop")
        p.switch("quick")
        p.find(".quick-panel")
        seen = []

        def corners_clear():
            seen.append(off_backdrop(corner_colours(shot(p, "quick.png"), frame(p, "quick"))))
            return not seen[-1]
        try:
            p.wait(corners_clear, timeout=15, what="the desktop in the quick window's corners")
        except AssertionError as error:
            raise AssertionError(f"{error}\nnot the desktop: {sorted(seen[-1].items())[:8]}") from None


if __name__ == "__main__":
    unittest.main(verbosity=2)
