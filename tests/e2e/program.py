"""The real program, driven through its own documents.

`Program` starts tessarindo with --automation under WebKitWebDriver, inside a
private X server (Xvfb), a private session bus with an unlocked keyring, and a
temporary HOME with its own XDG folders. Python 3 standard library only: the
WebDriver protocol is plain JSON over HTTP on 127.0.0.1.

    from program import Program
    with Program(config={"autoCollapse": False}, files={"tasks.yaml": "..."}) as p:
        p.switch("main")                           # or "quick"
        p.find("button[aria-label='タスクリスト']").click()
        p.wait(lambda: p.find(".mode-tasks", timeout=0), what="the TASK section")
        p.xdotool("key", "--clearmodifiers", "ctrl+shift+2")
        p.window_geometry("main")                  # (x, y, width, height) on X

Program(config=None, files=None, keyring=True, screen=(1280, 800), automation=True,
        session_timeout=180, env=None, user=None)
    config   dict (written as JSON, which is YAML) or text for config.yaml
    files    {relative path: text or bytes} under the base folder, e.g.
             "tasks.yaml" or "boards/board-1.md"; written before the start
    The program is found in $TESSARINDO_BIN, the driver in $WEBKIT_DRIVER
    (default /usr/bin/WebKitWebDriver); the CTest helper sets both.
    env      extra environment for the driver and the program (GDK_BACKEND...)
    user     an account name: the session bus, keyring, driver and program run
             as that user (the test itself stays root), in folders it owns
    automation=False starts the program without --automation: no session
    can then be had, and entering raises RuntimeError once session_timeout
    seconds have passed.

Attributes: home, base_dir (XDG data home + "/Tessarindo", where config.yaml
and, unless config names another dataDir, the data live), data_dir, env
(DISPLAY, DBUS_SESSION_BUS_ADDRESS, HOME, XDG_*), pid (the program's),
capabilities (what the session reports, e.g. browserName and browserVersion).

Looking things up (everything that looks waits; nothing reads once):
    find(css, timeout=10)        first match, waiting until one is present
    find_xpath(xpath, timeout=10)
    find_all(css)                every match now (may be empty)
    gone(css, timeout=10)        waits until nothing matches
    click(css, timeout=10)       waits until the element takes the click
    wait(check, timeout=10, what="...")   polls check() until it returns a
                                 truthy value and returns that value;
                                 WebDriver errors while polling count as "not
                                 yet"; on time-out fails with `what` and the
                                 last value or error
    script(js, *args)            synchronous script; `return` gives the value
    async_script(js, *args)      the last argument is the callback
    screenshot(path)             PNG of the current document's window
    switch(label)                "main" or "quick" (waits for that document)

Elements: click(), type(text) (WebDriver keys: "\\ue007" is Enter), clear(),
text, attr(name), prop(name), rect ({x, y, width, height}), find(css)/
find_all(css) inside the element.

Desktop: xdotool(*args) runs xdotool in the program's X server and returns
its output; window_id(label) waits for the X window whose role is the
label; window_geometry(label) is its (x, y, width, height); is_mapped(label).
read(relpath) / path(relpath) address files under base_dir.
make_read_only(path) / make_writable(path): a folder the program can no
longer write, even when the tests run as root (then through the immutable
attribute, chattr +i); undone at close.

On a failed wait the message ends with the last lines the driver and the
program wrote on standard error.
"""
import base64
import ctypes
import json
import os
import pwd
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import unittest
import time
import urllib.error
import urllib.request

from display import start_xvfb

ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf"


class WebDriverError(Exception):
    """A WebDriver command that failed: `error` is the protocol's error code
    ("no such element", "element not interactable", ...)."""

    def __init__(self, error, message):
        super().__init__(f"{error}: {message}")
        self.error = error


class Element:
    def __init__(self, program, element_id):
        self._p = program
        self.id = element_id

    def _url(self, tail=""):
        return f"/element/{self.id}{tail}"

    def click(self):
        self._p._cmd("POST", self._url("/click"), {})
        return self

    def type(self, text):
        self._p._cmd("POST", self._url("/value"), {"text": text})
        return self

    def clear(self):
        self._p._cmd("POST", self._url("/clear"), {})
        return self

    @property
    def text(self):
        return self._p._cmd("GET", self._url("/text"))

    def attr(self, name):
        return self._p._cmd("GET", self._url(f"/attribute/{name}"))

    def prop(self, name):
        return self._p._cmd("GET", self._url(f"/property/{name}"))

    @property
    def rect(self):
        return self._p._cmd("GET", self._url("/rect"))

    def find(self, css):
        return Element(self._p, self._p._cmd("POST", self._url("/element"),
                                             {"using": "css selector", "value": css})[ELEMENT_KEY])

    def find_all(self, css):
        found = self._p._cmd("POST", self._url("/elements"), {"using": "css selector", "value": css})
        return [Element(self._p, e[ELEMENT_KEY]) for e in found]


def _die_with_parent():
    """In the child: end when the test process ends, however it ends."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def stop_processes(procs):
    """Ends the processes, the last started first: politely, then for sure."""
    for proc in reversed(procs):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


_MAP_KEYSYMS = r"""
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
d = x.XOpenDisplay(None)
lo, hi, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
x.XDisplayKeycodes(d, ctypes.byref(lo), ctypes.byref(hi))
syms = x.XGetKeyboardMapping(d, lo.value, hi.value - lo.value + 1, ctypes.byref(per))
free = [lo.value + i for i in range(hi.value - lo.value + 1)
        if all(syms[i * per.value + j] == 0 for j in range(per.value))]
chars = sorted({c for c in sys.argv[1] if ord(c) > 0x7f})
if len(chars) > len(free):
    sys.exit("not enough spare key codes")
for code, c in zip(free, chars):
    one = (ctypes.c_ulong * 1)(0x1000000 + ord(c))
    x.XChangeKeyboardMapping(d, code, 1, one, 1)
x.XSync(d, 0)
"""


class Program:
    def __init__(self, config=None, files=None, keyring=True, screen=(1280, 800), automation=True,
                 session_timeout=180, typed="", env=None, user=None):
        self.program = os.environ.get("TESSARINDO_BIN", "")
        self.driver_bin = os.environ.get("WEBKIT_DRIVER", "/usr/bin/WebKitWebDriver")
        if not os.access(self.program, os.X_OK):
            raise RuntimeError("TESSARINDO_BIN must name the built tessarindo program")
        self.config = config
        self.files = files or {}
        self.keyring = keyring
        self.screen = screen
        self.automation = automation
        self.session_timeout = session_timeout
        self.typed = typed
        self.extra_env = env or {}
        self.user = user
        self.pid = None
        self._procs = []
        self._logs = []
        self._session = None
        self._handles = {}
        self._read_only = []

    # Life ------------------------------------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start(self):
        self.root = tempfile.mkdtemp(prefix="ts-e2e-")
        self.home = os.path.join(self.root, "home")
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("XDG_", "DBUS_", "WAYLAND", "GDK_", "GTK_", "WEBKIT_"))}
        self.env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "run"),
            "NO_AT_BRIDGE": "1",
            "LANG": "C.UTF-8",
            # GTK's own input method, whatever else is installed (with IBus's
            # module present GTK would pick IBus, and no IBus runs here).
            "GTK_IM_MODULE": "gtk-im-context-simple",
        })
        self.env.update(self.extra_env)
        for key in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
            os.makedirs(self.env[key], mode=0o700, exist_ok=True)
        self.base_dir = os.path.join(self.env["XDG_DATA_HOME"], "Tessarindo")
        self.data_dir = self.base_dir
        self._write_files()
        if self.user:
            self._give_to_user()
        self._start_display()
        if self.typed:
            self._map_typed_characters()
        self._start_bus()
        self._start_driver()
        self._new_session()
        self.pid = int(self.xdotool("getwindowpid", self.window_id("main")).strip())

    def _write_files(self):
        os.makedirs(self.base_dir, exist_ok=True)
        if self.config is not None:
            text = self.config if isinstance(self.config, str) else json.dumps(self.config, ensure_ascii=False)
            with open(self.path("config.yaml"), "w", encoding="utf-8") as f:
                f.write(text)
            if isinstance(self.config, dict) and isinstance(self.config.get("dataDir"), str):
                self.data_dir = self.config["dataDir"]
        for rel, content in self.files.items():
            target = self.path(rel)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(content.encode("utf-8") if isinstance(content, str) else content)

    def _give_to_user(self):
        owner = pwd.getpwnam(self.user)
        for folder, _, names in os.walk(self.root):
            for path in [folder] + [os.path.join(folder, n) for n in names]:
                os.chown(path, owner.pw_uid, owner.pw_gid)

    def as_user(self):
        """Popen arguments that run a child as `user` (none without one)."""
        if not self.user:
            return {}
        owner = pwd.getpwnam(self.user)
        return {"user": owner.pw_uid, "group": owner.pw_gid, "extra_groups": []}

    def _log(self, name):
        f = open(os.path.join(self.root, name), "w+", encoding="utf-8", errors="replace")
        self._logs.append(f)
        return f

    def _start_display(self):
        xvfb, self.env["DISPLAY"] = start_xvfb(*self.screen, preexec_fn=_die_with_parent)
        self._procs.append(xvfb)

    def _start_bus(self):
        if "DBUS_SESSION_BUS_ADDRESS" not in self.env:  # a desktop session brings its own
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], env=self.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                   preexec_fn=_die_with_parent, **self.as_user())
            self._procs.append(bus)
            self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
            bus.stdout.close()
        if self.keyring:
            # A non-empty password creates an unlocked login keyring, no prompt.
            out = subprocess.run(["gnome-keyring-daemon", "--unlock", "--components=secrets"], input="test",
                                 env=self.env, capture_output=True, text=True, timeout=60,
                                 **self.as_user()).stdout
            self._keyring_pid = next((int(m) for m in re.findall(r"GNOME_KEYRING_PID=(\d+)", out)), None)

    def _start_driver(self):
        log = self._log("driver.txt")
        for _ in range(5):
            port = _free_port()
            driver = subprocess.Popen([self.driver_bin, f"--port={port}"], env=self.env,
                                      stdout=log, stderr=subprocess.STDOUT, preexec_fn=_die_with_parent,
                                      **self.as_user())
            self._base = f"http://127.0.0.1:{port}"
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline and driver.poll() is None:
                try:
                    if self._http("GET", "/status", timeout=5)["value"].get("ready"):
                        self._procs.append(driver)
                        return
                except OSError:
                    pass
                time.sleep(0.1)
            driver.kill()
            driver.wait()  # the port was taken in between: try another
        raise RuntimeError("WebKitWebDriver did not start\n" + self.log_tail())

    def _new_session(self):
        caps = {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": self.program,
                                         "args": ["--automation"] if self.automation else []}}}}
        try:
            reply = self._http("POST", "/session", caps, timeout=self.session_timeout)
        except OSError as error:
            raise RuntimeError(f"no WebDriver session: {error}\n{self.log_tail()}") from None
        if "error" in reply.get("value", {}):
            raise RuntimeError(f"no WebDriver session: {reply['value']}\n{self.log_tail()}")
        self._session = reply["value"]["sessionId"]
        self.capabilities = reply["value"].get("capabilities", {})
        self.switch("main")

    def close(self):
        """Ends the session, the program, the driver and the desktop; removes
        the temporary folders."""
        if self._session:
            try:
                self._http("DELETE", f"/session/{self._session}", timeout=30)
            except OSError:
                pass
            self._session = None
        if self.pid:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if getattr(self, "_keyring_pid", None):
            try:
                os.kill(self._keyring_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        stop_processes(self._procs)
        self._procs = []
        for f in self._logs:
            f.close()
        self._logs = []
        for path in list(self._read_only):
            self.make_writable(path)
        if getattr(self, "root", None):
            shutil.rmtree(self.root, ignore_errors=True)

    def log_tail(self, lines=15):
        """The last lines of the driver's log, which carries the program's
        standard error too."""
        out = []
        for f in self._logs:
            f.flush()
            f.seek(0)
            out += f.read().splitlines()[-lines:]
        return "\n".join(out)

    # Protocol ----------------------------------------------------------------

    def _http(self, method, path, body=None, timeout=60):
        data = None if body is None else json.dumps(body).encode("utf-8")
        request = urllib.request.Request(self._base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json; charset=utf-8"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as reply:
                return json.loads(reply.read().decode("utf-8") or "{}")
        except urllib.error.HTTPError as error:
            return json.loads(error.read().decode("utf-8") or "{}")

    def _cmd(self, method, path, body=None, timeout=60):
        reply = self._http(method, f"/session/{self._session}{path}", body, timeout)
        value = reply.get("value")
        if isinstance(value, dict) and "error" in value:
            raise WebDriverError(value["error"], value.get("message", ""))
        return value

    # Documents ---------------------------------------------------------------

    def switch(self, label, timeout=30):
        """Makes the document of the window `label` the current one."""
        def handle():
            if label in self._handles:
                return self._handles[label]
            for h in self._cmd("GET", "/window/handles"):
                if h in self._handles.values():
                    continue
                self._cmd("POST", "/window", {"handle": h})
                seen = self._cmd("POST", "/execute/sync", {
                    "script": "return window.__tessarindo ? window.__tessarindo.label : null", "args": []})
                if seen:
                    self._handles[seen] = h
            return self._handles.get(label)
        self._cmd("POST", "/window", {"handle": self.wait(handle, timeout, f"the {label} document")})
        self.current = label

    def script(self, js, *args):
        return self._cmd("POST", "/execute/sync", {"script": js, "args": list(args)})

    def editor(self, js="return view.state.doc.toString();", *args):
        """Runs `js` with `view` bound to the memo editor's view, the one the editor library keeps
        on its content element; by default gives the open page's text. A change dispatched on
        the view goes through the editor's own update path and reaches the store like typing."""
        return self.script("const view = document.querySelector('.cm-content').cmTile.root.view;\n" + js, *args)

    def set_editor_text(self, text):
        """Replaces the open page's whole text as typing would."""
        self.editor("view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: arguments[0] } });", text)

    def async_script(self, js, *args, timeout=30):
        return self._cmd("POST", "/execute/async", {"script": js, "args": list(args)}, timeout=timeout + 10)

    def find(self, css, timeout=10):
        return self._find("css selector", css, timeout)

    def find_xpath(self, xpath, timeout=10):
        return self._find("xpath", xpath, timeout)

    def _find(self, using, value, timeout):
        def look():
            return self._cmd("POST", "/element", {"using": using, "value": value})[ELEMENT_KEY]
        if timeout <= 0:
            return Element(self, look())
        return Element(self, self.wait(look, timeout, f"an element {value!r}"))

    def find_all(self, css):
        found = self._cmd("POST", "/elements", {"using": "css selector", "value": css})
        return [Element(self, e[ELEMENT_KEY]) for e in found]

    def gone(self, css, timeout=10):
        self.wait(lambda: not self.find_all(css), timeout, f"no element {css!r}")

    def click(self, css, timeout=10):
        """Clicks the element once it is there and takes the click (it may be
        fading in or covered for a moment)."""
        def attempt():
            self.find(css, timeout=0).click()
            return True
        self.wait(attempt, timeout, f"a click on {css!r}")

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self._cmd("GET", "/screenshot")))

    def wait(self, check, timeout=10, what="the condition", interval=0.05):
        deadline = time.monotonic() + timeout
        last = None
        while True:
            try:
                last = check()
                if last:
                    return last
            except WebDriverError as error:
                last = error
            if time.monotonic() >= deadline:
                raise AssertionError(f"timed out after {timeout} s waiting for {what} (last: {last!r})\n"
                                     f"--- driver and program log ---\n{self.log_tail()}")
            time.sleep(interval)

    # Desktop -----------------------------------------------------------------

    def _map_typed_characters(self):
        """Puts every character of `typed` on a spare key code before the
        program starts. Without it xdotool re-maps one scratch key for each
        character it types, and a client that reads the key map a moment late
        gets the next character instead (xdotool's race, not the program's)."""
        subprocess.run([sys.executable, "-c", _MAP_KEYSYMS, self.typed], env=self.env, check=True,
                       timeout=30)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True,
                              text=True, timeout=30).stdout

    def _x(self, *args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=30).stdout

    def window_id(self, label, timeout=30):
        """The X window of the program's window `label` (its window role)."""
        def find():
            for wid in self._x("xdotool", "search", "--name", "^Tessarindo").split():
                if f'"{label}"' in self._x("xprop", "-id", wid, "WM_WINDOW_ROLE"):
                    return wid
            return None
        return self.wait(find, timeout, f"the X window {label!r}")

    def _info(self, label):
        return self._x("xwininfo", "-id", self.window_id(label))

    def window_geometry(self, label):
        info = self._info(label)
        value = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))

    def is_mapped(self, label):
        return "IsViewable" in self._info(label)

    # Files -------------------------------------------------------------------

    def path(self, rel):
        return os.path.join(self.base_dir, rel)

    def read(self, rel):
        """The text of a file under base_dir, or None while it is missing."""
        try:
            with open(self.path(rel), encoding="utf-8") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def make_read_only(self, path):
        if os.geteuid() == 0:  # root writes through permission bits
            subprocess.run(["chattr", "+i", path], check=True, capture_output=True)
        else:
            os.chmod(path, 0o555)
        self._read_only.append(path)

    def make_writable(self, path):
        if os.geteuid() == 0:
            subprocess.run(["chattr", "-i", path], check=False, capture_output=True)
        else:
            os.chmod(path, 0o755)
        if path in self._read_only:
            self._read_only.remove(path)


class SharedProgram(unittest.TestCase):
    """One running program for all the tests of a class, started with the
    class's `config`, `files` and `typed` (by `program`, Program or a kind of
    it); each test starts in the main document's frame."""

    config = {"autoCollapse": False}
    files = None
    typed = ""
    program = Program

    @classmethod
    def setUpClass(cls):
        cls.p = cls.program(config=cls.config, files=cls.files, typed=cls.typed).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.p.close()

    def setUp(self):
        self.p.switch("main")
        self.p.find(".title-bar", timeout=60)
