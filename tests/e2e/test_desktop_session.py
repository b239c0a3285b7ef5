"""The real program in a GNOME Shell session (headless, Wayland, the program
through XWayland), as most users run it: what the shell draws is read from
its own screenshots.

The panel at `opacity: 69` lets the desktop show through its body (and stops
doing so at 100), and the place the user moved it to outlives hide and show
on a fresh profile. Set TESSARINDO_SHOTS to a folder to keep the screenshots.
"""
import os
import shutil
import subprocess
import unittest

from compositor import DesktopProgram
from test_window_life import launch

# The main window's frame as the shell has it: [x, y, width, height].
FRAME = """
const w = global.get_window_actors().map(a => a.meta_window).find(w => w.get_role() === 'main');
const r = w ? w.get_frame_rect() : null;
r ? [r.x, r.y, r.width, r.height] : null
"""


def mean_colour(png, x, y, size=6):
    """The mean (red, green, blue) of a `size` square at x, y of the image."""
    out = subprocess.run(["convert", png, "-crop", f"{size}x{size}+{x}+{y}", "+repage", "-resize", "1x1!",
                          "-depth", "8", "txt:-"], capture_output=True, text=True, check=True, timeout=60).stdout
    values = out.splitlines()[1].split("(", 1)[1].split(")", 1)[0].split(",")
    return tuple(round(float(v)) for v in values[:3])


class DesktopSession(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.p = DesktopProgram(config={"autoCollapse": False, "opacity": 69}).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.p.close()

    def frame(self):
        return self.p.desktop.eval(FRAME)

    def shot(self, name):
        path = self.p.desktop.screenshot(os.path.join(self.p.root, name))
        keep = os.environ.get("TESSARINDO_SHOTS")
        if keep:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(path, keep)
        return path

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


if __name__ == "__main__":
    unittest.main(verbosity=2)
