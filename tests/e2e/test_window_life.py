"""The main window's place and the display it runs on, in the real program:
the place is written soon after a move (it survives SIGKILL), a dragged place
outlives hide and show on a fresh profile, and a Wayland-only environment
still gets the X11 window (or a clear word when no X display exists)."""
import json
import os
import signal
import subprocess
import tempfile
import unittest

from program import Program, WebDriverError
from window_pixels import window_pixels


def window_state(p):
    path = os.path.join(p.env["XDG_CONFIG_HOME"], "app.tessarindo.desktop", ".window-state.json")
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (FileNotFoundError, ValueError):
        return None


def ended(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


def launch(p, *args):
    done = subprocess.run([os.environ["TESSARINDO_BIN"], *args], env=p.env, capture_output=True, text=True,
                          timeout=60)
    if done.returncode != 0:
        raise AssertionError(done.stderr)


def alpha_at(image, x, y):
    return image[2][y][x * 4 + 3]


class WindowLife(unittest.TestCase):
    def test_a_move_is_written_soon_and_survives_sigkill(self):
        with Program(config={"autoCollapse": False}) as p:
            main = p.window_id("main")
            p.wait(lambda: p.is_mapped("main"), what="main shown")
            for x, y in [(300, 200), (420, 260)]:
                p.xdotool("windowmove", main, str(x), str(y))
                p.wait(lambda: (window_state(p) or {}).get("main", {}).get("x") == x
                       and window_state(p)["main"]["y"] == y, timeout=10,
                       what=f"the place {x},{y} in the window-state file")
            os.kill(p.pid, signal.SIGKILL)
            p.pid = None
            state = window_state(p)["main"]
            self.assertEqual((state["x"], state["y"], state["visible"]), (420, 260, True))

    def test_the_dragged_place_outlives_hide_and_show_on_a_fresh_profile(self):
        with Program(config={"autoCollapse": False}) as p:
            main = p.window_id("main")
            p.wait(lambda: p.is_mapped("main"), what="main shown")
            p.xdotool("windowmove", main, "500", "300")
            p.wait(lambda: p.window_geometry("main")[:2] == (500, 300), what="main moved")
            for _ in range(2):
                launch(p, "--toggle")
                p.wait(lambda: not p.is_mapped("main"), what="main hidden")
                launch(p, "--toggle")
                p.wait(lambda: p.is_mapped("main"), what="main shown again")
                self.assertEqual(p.window_geometry("main")[:2], (500, 300))

    def test_a_wayland_backend_request_still_opens_the_x11_window(self):
        with Program(config={"autoCollapse": False}, env={"GDK_BACKEND": "wayland"}, session_timeout=90) as p:
            p.find(".window .surface")
            p.wait(lambda: p.is_mapped("main"), what="main shown")

    def test_the_panel_is_translucent_as_set_and_the_settings_card_closes_cleanly(self):
        with Program(config={"autoCollapse": False, "opacity": 69}) as p:
            p.find(".window .surface")
            p.wait(lambda: p.is_mapped("main"), what="main shown")
            # The body of the panel (inside the rounded corners) lets 31 % through.
            seen = []

            def body():
                image = window_pixels(p, "main")
                seen.append([alpha_at(image, image[0] // 2, y) for y in (60, image[1] // 2, image[1] - 60)])
                return all(abs(a - 176) <= 3 for a in seen[-1])
            try:
                p.wait(body, timeout=15, what="alpha 176 of 255 in the panel's body")
            except AssertionError as e:
                raise AssertionError(f"alpha read last: {seen[-1:]}\n{e}") from None
            # Where the card drops in, the panel looks as it did before once
            # the card is closed again (a caret may blink meanwhile: a few
            # pixels may differ; a card left half-faded differs wherever it
            # drew).
            p.xdotool("windowfocus", p.window_id("main"))
            p.wait(lambda: p.script("return document.hasFocus()"), what="the document focused")
            before = window_pixels(p, "main")[2]
            p.click("button[aria-label='設定']")
            # Where the card settles (it slides in), within the window.
            rects = []

            def settled():
                rects.append(p.find(".settings-card").rect)
                return len(rects) > 1 and rects[-1] == rects[-2] and rects[-1]
            r = p.wait(settled, what="the card settled")
            width, height = len(before[0]) // 4, len(before)
            x0, x1 = max(int(r["x"]), 0), min(int(r["x"] + r["width"]), width)
            y0, y1 = max(int(r["y"]), 0), min(int(r["y"] + r["height"]), height)

            def changed_share():
                now = window_pixels(p, "main")[2]
                changed = sum(1 for y in range(y0, y1) for x in range(x0, x1)
                              if max(abs(a - b) for a, b in zip(now[y][x * 4:x * 4 + 4], before[y][x * 4:x * 4 + 4])) > 8)
                return changed / ((x1 - x0) * (y1 - y0))
            def card_drawn():
                share = changed_share()
                return share if share > 0.05 else False
            painted = p.wait(card_drawn, what="the card painted")
            p.xdotool("key", "Escape")
            p.gone(".settings-card")
            p.wait(lambda: changed_share() < painted / 10, timeout=10, what="the panel painted as before the card opened")

    def test_the_launcher_and_the_quick_window_leave_their_corners_clear(self):
        def corners(label):
            image = window_pixels(p, label)
            w, h = image[0], image[1]
            return [alpha_at(image, x, y) for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1))]

        def tooltip_shown():
            for wid in p._x("xdotool", "search", "--onlyvisible", "--class", "tessarindo").split():
                if "TOOLTIP" in p._x("xprop", "-id", wid, "_NET_WM_WINDOW_TYPE"):
                    return True
            return False

        with Program(config={"autoCollapse": True}) as p:
            p.wait(lambda: p.window_geometry("main")[2:] == (58, 58), what="folded after loading")
            p.find(".compact-launcher")
            p.wait(lambda: corners("main") == [0, 0, 0, 0], what="the launcher's corners clear")
            # Its tooltip goes with it when the panel opens.
            x, y, w, h = p.window_geometry("main")
            p.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
            p.xdotool("mousemove", str(x + w // 2 + 1), str(y + h // 2 + 1))
            p.wait(tooltip_shown, what="the launcher's tooltip")
            p.xdotool("click", "1")
            p.find(".window.motion-idle .title-bar")
            p.wait(lambda: not tooltip_shown(), what="no tooltip over the open panel")

            p.xdotool("key", "--clearmodifiers", "ctrl+shift+n")
            p.wait(lambda: p.is_mapped("quick"), what="quick shown")
            p.switch("quick")
            p.find(".quick-panel")
            p.wait(lambda: corners("quick") == [0, 0, 0, 0], what="the quick window's corners clear")

    def test_without_a_tray_the_settings_card_says_so_and_quits(self):
        with Program(config={"autoCollapse": False}) as p:
            p.click("button[aria-label='設定']")
            note = p.find(".settings-card .quit-row-note")
            self.assertIn("トレイアイコンが表示されません", note.text)
            p.xdotool("windowmove", p.window_id("main"), "240", "120")
            p.wait(lambda: p.window_geometry("main")[:2] == (240, 120), what="main moved")
            pid = p.pid
            button = p.find(".settings-card .quit-button")
            self.assertEqual(button.text, "Tessarindo を終了")
            try:
                button.click()
            except WebDriverError:
                pass  # the program may end before the driver has answered the click
            p.wait(lambda: ended(pid), timeout=15, what="the program ended")
            p.pid = None
            self.assertEqual((window_state(p)["main"]["x"], window_state(p)["main"]["y"]), (240, 120))

    def test_the_launcher_entry_quit_action_ends_the_running_program(self):
        with Program(config={"autoCollapse": False}) as p:
            pid = p.pid
            launch(p, "--quit")
            p.wait(lambda: ended(pid), timeout=15, what="the program ended")
            p.pid = None

    def test_without_an_x_display_it_says_so(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        with tempfile.TemporaryDirectory() as root:
            env.update(HOME=root, XDG_CONFIG_HOME=root + "/c", XDG_DATA_HOME=root + "/d",
                       XDG_RUNTIME_DIR=root, GDK_BACKEND="wayland")
            done = subprocess.run(["dbus-run-session", "--", os.environ["TESSARINDO_BIN"]], env=env,
                                  capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 1)
        self.assertIn("no X display: DISPLAY is not set", done.stderr)
        self.assertIn("X11", done.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
