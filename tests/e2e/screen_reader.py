"""The screen reader Debian ships (Orca), speaking through speech-dispatcher
into a log instead of a loudspeaker, inside a test's own session bus, X
display and HOME.

    from screen_reader import ScreenReader, SpeakingProgram
    with SpeakingProgram(config=None, files=...) as p:     # an AccessibleProgram
        p.reader.mark()                                      # forget what was said so far
        p.xdotool("key", "Tab")
        p.reader.wait_said("タスクを追加")                   # waits until a spoken line holds it

What is captured: speech-dispatcher runs with a configuration of its own
(XDG_CONFIG_HOME of the test) whose only output module is the generic one,
its command appending each message's text as one line to `spoken.log`; Orca
runs with its own preferences folder (speech on, no braille, no sounds, key
echo off) and writes its debug log next to it. Orca reads the locale from
the environment: a Japanese UTF-8 locale is built once into a private
folder with localedef (LOCPATH), nothing of the machine changes.

`ScreenReader(env, folder)` works on any environment that carries an
accessibility bus (a plain GTK dialog proves the capture); SpeakingProgram
starts it for the program under test, once the program is up.
"""
import json
import os
import shlex
import shutil
import subprocess
import time

from atspi_tree import AccessibleProgram
from program import stop_processes

LOCALE = "ja_JP.UTF-8"
_LOCALES = os.path.join(os.environ.get("TMPDIR", "/tmp"), f"tessarindo-locales-{os.getuid()}")


def japanese_locale():
    """LOCPATH of a folder holding ja_JP.UTF-8, built on first use."""
    target = os.path.join(_LOCALES, LOCALE)
    if not os.path.isfile(os.path.join(target, "LC_CTYPE")):
        os.makedirs(_LOCALES, exist_ok=True)
        built = target + f".{os.getpid()}"
        # localedef warns (exit 1) about details of the source it still builds.
        out = subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", built], capture_output=True, text=True)
        if not os.path.isfile(os.path.join(built, "LC_CTYPE")):
            raise RuntimeError(f"localedef could not build {LOCALE}: {out.stderr.strip()}")
        if os.path.exists(target):  # another test built it meanwhile
            shutil.rmtree(built, ignore_errors=True)
        else:
            os.replace(built, target)
    return _LOCALES


# Each message's text as one line; speech-dispatcher puts the text for $DATA
# in single quotes itself.
_MODULE = """GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> {log}"
GenericCmdDependency "printf"
GenericLanguage "ja" "ja" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "ja" "MALE1" "ja"
AddVoice "en" "MALE1" "en"
GenericStripPunctChars ""
GenericRecodeFallback "?"
"""

_SPEECHD = """AddModule "log" "sd_generic" "log-generic.conf"
DefaultModule log
LanguageDefaultModule "ja" "log"
LanguageDefaultModule "en" "log"
DefaultLanguage "ja"
DefaultPunctuationMode "none"
AudioOutputMethod "libao"
"""

# Orca's preferences: speech through speech-dispatcher, nothing else.
_ORCA_SETTINGS = {
    "general": {
        "enableSpeech": True, "speechServerFactory": "orca.speechdispatcherfactory",
        "enableBraille": False, "enableSound": False, "enableTutorialMessages": False,
        "enableKeyEcho": False, "enablePrintableKeys": False, "enableModifierKeys": False,
        "enableEchoByWord": False, "enableEchoByCharacter": False, "enableEchoBySentence": False,
        "onlySpeakDisplayedText": False, "speakDescription": True, "firstStart": False,
        "enableMnemonicSpeaking": False, "enablePositionSpeaking": False,
        "verbalizePunctuationStyle": 3,
    },
    "keybindings": {}, "pronunciations": {}, "profiles": {"default": {"profile": ["Default", "default"]}},
}


class ScreenReader:
    """Orca and speech-dispatcher for one environment (DISPLAY, session bus with
    the accessibility bus, HOME); `folder` holds their files and the logs."""

    def __init__(self, env, folder):
        self.folder = folder
        self.spoken_log = os.path.join(folder, "spoken.log")
        self.debug_log = os.path.join(folder, "orca-debug.log")
        self.env = dict(env)
        self.env.update(LOCPATH=japanese_locale(), LANG=LOCALE, LANGUAGE="ja", LC_ALL=LOCALE,
                        XDG_CONFIG_HOME=os.path.join(folder, "config"),
                        XDG_RUNTIME_DIR=os.path.join(folder, "run"),
                        SPEECHD_ADDRESS="unix_socket:" + os.path.join(folder, "speechd.sock"))
        self.env.pop("NO_AT_BRIDGE", None)
        self._procs = []
        self._files = []
        self._mark = 0

    def _err(self, name):
        f = open(os.path.join(self.folder, name), "w")
        self._files.append(f)
        return f

    def start(self, timeout=60):
        conf = os.path.join(self.env["XDG_CONFIG_HOME"], "speech-dispatcher")
        prefs = os.path.join(self.folder, "orca")
        for d in (os.path.join(conf, "modules"), prefs, self.env["XDG_RUNTIME_DIR"]):
            os.makedirs(d, exist_ok=True)
        os.chmod(self.env["XDG_RUNTIME_DIR"], 0o700)
        open(self.spoken_log, "w").close()
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(_SPEECHD)
        with open(os.path.join(conf, "modules", "log-generic.conf"), "w") as f:
            f.write(_MODULE.format(log=shlex.quote(self.spoken_log)))
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump(_ORCA_SETTINGS, f)
        socket = self.env["SPEECHD_ADDRESS"].split(":", 1)[1]
        self._procs.append(subprocess.Popen(
            ["speech-dispatcher", "--run-single", "-t", "0", "-C", conf, "-c", "unix_socket", "-S", socket,
             "-P", os.path.join(self.folder, "speechd.pid"), "-L", self.folder],
            env=self.env, stdout=subprocess.DEVNULL, stderr=self._err("speechd.err")))
        deadline = time.monotonic() + timeout
        while not os.path.exists(socket):
            if time.monotonic() > deadline or self._procs[0].poll() is not None:
                raise RuntimeError(f"speech-dispatcher did not start: {self._tail('speechd.err')}")
            time.sleep(0.1)
        self._procs.append(subprocess.Popen(
            ["orca", "--replace", "-u", prefs, "--debug-file", self.debug_log],
            env=self.env, stdout=subprocess.DEVNULL, stderr=self._err("orca.err")))
        # Orca says its welcome once it listens.
        self.wait_said("", timeout=timeout, what="Orca's first words")
        return self

    def close(self):
        stop_processes(self._procs)
        self._procs = []
        for f in self._files:
            f.close()
        self._files = []

    def _tail(self, name, size=3000):
        try:
            with open(os.path.join(self.folder, name), errors="replace") as f:
                return f.read()[-size:]
        except OSError:
            return "(none)"

    def lines(self):
        """Everything spoken so far, a line each."""
        with open(self.spoken_log, encoding="utf-8", errors="replace") as f:
            return [line.rstrip("\n") for line in f if line.strip()]

    def mark(self):
        """From now on `said` and `wait_said` look only at what is spoken next."""
        self._mark = len(self.lines())

    def said(self):
        return self.lines()[self._mark:]

    def wait_said(self, text, timeout=30, what=None):
        """Waits until a line spoken since the mark holds `text`; answers it."""
        deadline = time.monotonic() + timeout
        while True:
            for line in self.said():
                if text in line:
                    return line
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out after {timeout} s waiting for {what or repr(text)} to be "
                                     f"spoken; said since the mark: {self.said()!r}\norca: {self._tail('orca.err')}")
            time.sleep(0.2)

    def wait_quiet(self, still=1.5, timeout=30):
        """Waits until nothing new has been spoken for `still` seconds."""
        deadline = time.monotonic() + timeout
        count, since = len(self.lines()), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.2)
            now = len(self.lines())
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= still:
                return
        raise AssertionError("the screen reader never fell quiet")


class SpeakingProgram(AccessibleProgram):
    """The program with Orca listening from its start; `reader` is its ScreenReader."""

    def __enter__(self):
        super().__enter__()
        try:
            self.reader = ScreenReader(self.env, os.path.join(self.home, ".screen-reader")).start()
        except BaseException:
            self.close()
            raise
        return self

    def close(self):
        reader = getattr(self, "reader", None)
        if reader:
            reader.close()
        super().close()
