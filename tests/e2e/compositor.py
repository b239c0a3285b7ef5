"""A real desktop session for the real program: Debian's GNOME Shell, headless,
on Wayland with XWayland, in the test's own session bus, system bus and HOME.

    from compositor import DesktopProgram
    with DesktopProgram(config={"opacity": 69}) as p:     # a Program
        p.desktop.screenshot(path)                       # the whole screen, as the shell draws it
        p.desktop.eval("Main.overview.hide()")
        p.desktop.move_pointer(x, y)                     # the shell's own pointer, moved as a hand does
        p.desktop.click()
        p.desktop.end()                                  # the session goes, the program still running

The desktop is the shell's plain backdrop colour, BACKDROP, everywhere.

The shell's screenshot and Eval interfaces answer allow-listed callers only.
The test puts the shell in its unsafe mode itself: a one-line extension,
installed in the test's own extensions folder and enabled in its own dconf
before the start, sets `global.context.unsafe_mode` when the shell enables
it. Nothing outside the test's folders changes. The program runs through
XWayland; xdotool reaches its windows there through XTEST.
"""
import json
import math
import os
import re
import signal
import subprocess
import time

from program import Program, _die_with_parent, stop_processes

EXTENSION = "unsafe-mode@tessarindo.test"
BACKDROP = (2, 60, 136)  # #023c88, no picture

# A pointer device of the shell's own, made once: its events go through the
# compositor to the window under it, as a mouse's do.
_POINTER = """
const GLib = imports.gi.GLib;
const Clutter = imports.gi.Clutter;
if (!global._testPointer)
  global._testPointer = Clutter.get_default_backend().get_default_seat()
    .create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
"""

_SYSTEM_BUS = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/><allow own="*"/><allow send_destination="*"/><allow receive_sender="*"/>
  </policy>
</busconfig>
"""


class Desktop:
    """GNOME Shell with its own buses in `env` (HOME and XDG folders set)."""

    def __init__(self, env, folder, size=(1280, 800)):
        self.env = dict(env)
        self.folder = folder
        self.size = size
        self._procs = []
        self._logs = []

    def start(self, timeout=120):
        ext = os.path.join(self.env["XDG_DATA_HOME"], "gnome-shell", "extensions", EXTENSION)
        os.makedirs(ext, exist_ok=True)
        with open(os.path.join(ext, "metadata.json"), "w") as f:
            json.dump({"uuid": EXTENSION, "name": "Test rig", "description": "Unsafe mode for tests",
                       "shell-version": ["43"]}, f)
        with open(os.path.join(ext, "extension.js"), "w") as f:
            f.write("function init() {\n  return {\n"
                    "    enable() { global.context.unsafe_mode = true; },\n"
                    "    disable() { global.context.unsafe_mode = false; },\n  };\n}\n")
        socket = os.path.join(self.folder, "system_bus")
        config = os.path.join(self.folder, "system-bus.conf")
        with open(config, "w") as f:
            f.write(_SYSTEM_BUS.format(socket=socket))
        self._spawn(["dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile"], "system-bus.txt")
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + socket
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                               preexec_fn=_die_with_parent)
        self._procs.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        bus.stdout.close()
        settings = [("org.gnome.shell", "enabled-extensions", f"['{EXTENSION}']"),
                    ("org.gnome.shell", "disable-user-extensions", "false"),
                    ("org.gnome.desktop.background", "picture-uri", "''"),
                    ("org.gnome.desktop.background", "picture-uri-dark", "''"),
                    ("org.gnome.desktop.background", "color-shading-type", "solid"),
                    ("org.gnome.desktop.background", "primary-color", "#%02x%02x%02x" % BACKDROP)]
        for schema, key, value in settings:
            subprocess.run(["gsettings", "set", schema, key, value], env=self.env, check=True,
                           capture_output=True, timeout=60)
        width, height = self.size
        self._spawn(["gnome-shell", "--headless", "--wayland", "--virtual-monitor", f"{width}x{height}"],
                    "gnome-shell.txt")
        deadline = time.monotonic() + timeout
        while True:
            try:
                if self.eval("global.context.unsafe_mode") is True:
                    break
            except RuntimeError:
                pass
            if time.monotonic() > deadline or self._procs[-1].poll() is not None:
                raise RuntimeError("GNOME Shell did not start in unsafe mode\n" + self.log_tail())
            time.sleep(0.5)
        # The shell opens in its overview once started up: leave it for the desktop.
        while self.eval("Main.layoutManager._startingUp") is not False:
            if time.monotonic() > deadline:
                raise RuntimeError("GNOME Shell never finished starting up\n" + self.log_tail())
            time.sleep(0.3)
        while self.eval("Main.overview.hide(); Main.overview.visible || Main.overview.animationInProgress"):
            if time.monotonic() > deadline:
                raise RuntimeError("GNOME Shell stays in its overview\n" + self.log_tail())
            time.sleep(0.3)
        # The shell started XWayland; its display and key for X clients.
        self.x_env = {"DISPLAY": self.eval("imports.gi.GLib.getenv('DISPLAY')"),
                      "XAUTHORITY": self.eval("imports.gi.GLib.getenv('XAUTHORITY')")}
        return self

    def _spawn(self, args, log):
        f = open(os.path.join(self.folder, log), "w+", errors="replace")
        self._logs.append(f)
        self._procs.append(subprocess.Popen(args, env=self.env, stdout=f, stderr=subprocess.STDOUT,
                                            preexec_fn=_die_with_parent))

    def _call(self, path, method, *args):
        out = subprocess.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path", path,
                              "--method", method, *args], env=self.env, capture_output=True, text=True, timeout=60)
        if out.returncode != 0:
            raise RuntimeError(out.stderr.strip())
        return out.stdout.strip()

    def eval(self, js):
        """Runs `js` in the shell; answers its value (as JSON gives it)."""
        out = self._call("/org/gnome/Shell", "org.gnome.Shell.Eval", js)
        found = re.fullmatch(r"\((true|false), '(.*)'\)", out, re.S)
        if not found or found.group(1) != "true":
            raise RuntimeError(f"Eval failed: {out}")
        return json.loads(found.group(2)) if found.group(2) else None

    def screenshot(self, path):
        """The screen as the shell draws it, as a PNG at `path`."""
        out = self._call("/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot.Screenshot",
                         "false", "false", path)
        if not out.startswith("(true"):
            raise RuntimeError(f"no screenshot: {out}")
        return path

    def move_pointer(self, x, y, step=20):
        """Moves the pointer to x, y in steps of at most `step` pixels, each
        its own event, as a hand moves a mouse: the X server under the shell
        hears a crossing only between two of them."""
        px, py = self.eval("global.get_pointer().slice(0, 2)")
        n = max(1, math.ceil(max(abs(x - px), abs(y - py)) / step))
        done_x = done_y = 0
        for i in range(1, n + 1):
            dx, dy = round((x - px) * i / n) - done_x, round((y - py) * i / n) - done_y
            done_x, done_y = done_x + dx, done_y + dy
            self.eval(_POINTER + f"global._testPointer.notify_relative_motion(GLib.get_monotonic_time(), {dx}, {dy}); true")
        return self.eval("global.get_pointer().slice(0, 2)")

    def click(self, button=1):
        self.eval(_POINTER + f"""const t = GLib.get_monotonic_time();
global._testPointer.notify_button(t, {button}, Clutter.ButtonState.PRESSED);
global._testPointer.notify_button(t + 30000, {button}, Clutter.ButtonState.RELEASED); true""")

    def end(self):
        """The shell goes (and XWayland with it), as when the session ends
        before the programs in it."""
        shell = self._procs[-1]
        shell.send_signal(signal.SIGTERM)
        shell.wait(timeout=60)

    def log_tail(self, size=3000):
        text = ""
        for f in self._logs:
            f.flush()
            f.seek(0)
            text += f.read()[-size:]
        return text

    def close(self):
        stop_processes(self._procs)
        self._procs = []
        for f in self._logs:
            f.close()
        self._logs = []


class DesktopProgram(Program):
    """The program inside a GNOME Shell session; `desktop` is the session."""

    def _start_display(self):
        self.desktop = Desktop(self.env, self.root, self.screen).start()
        self.env.update(self.desktop.x_env)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.desktop.env["DBUS_SYSTEM_BUS_ADDRESS"]

    def close(self):
        desktop = getattr(self, "desktop", None)
        super().close()
        if desktop:
            desktop.close()
