"""A Japanese input method for the real program: IBus with the Mozc engine,
as Debian ships them, inside the test's own session bus, X display and HOME.

    from input_method import InputMethodProgram
    with InputMethodProgram(files=...) as p:          # a Program
        p.xdotool("windowfocus", "--sync", p.window_id("main"))
        p.romaji("nihongo")                           # real key presses: にほんご composing
        p.xdotool("key", "space")                     # 日本語 as the candidate
        p.xdotool("key", "Return")                    # committed

Mozc's server refuses to run as root. Run as root (as CI does), the program,
its driver, the session bus and the input method run as an unprivileged
account, `tessarindo-test`, created on first use; the test itself, the X
server and xdotool stay root. Run as anyone else, everything runs as that
user. Mozc starts in hiragana input (its own setting `active_on_launch`),
with a fresh profile under the test's XDG_CONFIG_HOME, so a word converts
the same way every time.
"""
import os
import pwd
import signal
import subprocess
import time

from program import Program

USER = "tessarindo-test"
ENGINE = "mozc-jp"

_MOZC_CONFIG = f"""engines {{
  name : "{ENGINE}"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}}
active_on_launch: True
"""


def unprivileged_user():
    """The account to run the input method as: None when the test is not
    root (it runs as itself), else `tessarindo-test`, created if absent."""
    if os.geteuid() != 0:
        return None
    try:
        pwd.getpwnam(USER)
    except KeyError:
        made = subprocess.run(["useradd", "--system", "--create-home", "--home-dir", f"/var/lib/{USER}",
                               "--shell", "/usr/sbin/nologin", USER], capture_output=True, text=True)
        try:
            pwd.getpwnam(USER)  # another test may have made it meanwhile
        except KeyError:
            raise RuntimeError(f"could not create the user {USER}: {made.stderr.strip()}") from None
    return USER


class InputMethodProgram(Program):
    """The program with GTK_IM_MODULE=ibus and Mozc as the global engine."""

    def __init__(self, **kwargs):
        env = dict(kwargs.pop("env", None) or {})
        env.update(GTK_IM_MODULE="ibus", XMODIFIERS="@im=ibus")
        super().__init__(env=env, user=unprivileged_user(), **kwargs)

    def _write_files(self):
        super()._write_files()
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "mozc")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "ibus_config.textproto"), "w") as f:
            f.write(_MOZC_CONFIG)

    def _start_bus(self):
        super()._start_bus()
        self._procs.append(subprocess.Popen(
            ["ibus-daemon", "--panel=disable", "--emoji-extension=disable", "--verbose"],
            env=self.env, stdout=self._log("ibus.txt"), stderr=subprocess.STDOUT, **self.as_user()))

        def engine_on():
            subprocess.run(["ibus", "engine", ENGINE], env=self.env, capture_output=True, timeout=30,
                           **self.as_user())
            return subprocess.run(["ibus", "engine"], env=self.env, capture_output=True, text=True,
                                  timeout=30, **self.as_user()).stdout.strip() == ENGINE
        self.wait(engine_on, timeout=60, interval=0.5, what=f"IBus running with {ENGINE}")

    def close(self):
        super().close()
        # Mozc's server leaves its parent and lives on: end the ones that
        # ran in this test's HOME, and only those.
        for pid in _processes_with_home(getattr(self, "home", None)):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def romaji(self, letters, delay_ms=40):
        """Presses each key of `letters` (ASCII) on the X server."""
        self.xdotool("key", "--delay", str(delay_ms), *letters)


def _processes_with_home(home):
    found = []
    if not home:
        return found
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue
        if b"HOME=" + os.fsencode(home) in env:
            found.append(int(name))
    return found
