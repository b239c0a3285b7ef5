"""The AI mode's browser pane in the real program, pointed at pages this test
serves on 127.0.0.1: loading by typed address, back / forward / reload, the
navigation filter, what a page can reach, hiding and showing with the mode
and the settings card, the browser:url event, and the AI sites' windows.

The test runs in a network namespace of its own where only the loopback
interface exists, so no page it opens can reach any other address."""
import ctypes
import ctypes.util
import json
import re
import os
import shutil
import subprocess
import sys
import threading
import unittest
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

if os.environ.get("TS_PRIVATE_NET") != "1" and shutil.which("unshare"):
    # Re-run inside a private network namespace with loopback up; if that is
    # not allowed the tests that would open internet addresses are skipped.
    probe = subprocess.run(["unshare", "--net", "true"], capture_output=True)
    if probe.returncode == 0:
        os.execvp("unshare", ["unshare", "--net", "sh", "-c",
                              'ip link set lo up && TS_PRIVATE_NET=1 exec "$0" "$@"',
                              sys.executable, os.path.abspath(__file__), *sys.argv[1:]])
PRIVATE_NET = os.environ.get("TS_PRIVATE_NET") == "1"

from program import Program  # noqa: E402

PANE_COLOUR = (0, 200, 83)  # the test pages' background, found on screen where the pane shows

PAGE = """<!doctype html><html><head><meta charset="utf-8"><title>{name}</title>
<style>html, body {{ margin: 0; height: 100%; background: rgb(0, 200, 83); }}</style></head>
<body><a id="mail" href="mailto:someone@example.com">mail</a>
<a id="own" href="tessarindo://app/index.html">own</a>
<script>
const report = (path, value) =>
  fetch(path, {{method: 'POST', body: JSON.stringify(value)}}).catch(() => {{}});
addEventListener('pageshow', (e) => report('/shown', {{page: '{name}', persisted: e.persisted}}));
if ({probe}) (async () => {{
  const found = {{
    webkit: typeof window.webkit,
    bridge: typeof window.__tessarindo,
    handlers: (() => {{
      try {{ return Object.getOwnPropertyNames(window.webkit.messageHandlers); }} catch (e) {{ return null; }}
    }})(),
  }};
  try {{
    await window.webkit.messageHandlers.tessarindo.postMessage(
      JSON.stringify({{id: 1, cmd: 'get_data_dir', args: {{}}}}));
    found.call = 'answered';
  }} catch (e) {{
    found.call = 'failed: ' + e;
  }}
  try {{
    await fetch('tessarindo://app/index.html');
    found.ownScheme = 'loaded';
  }} catch (e) {{
    found.ownScheme = 'failed';
  }}
  document.cookie = 'signedIn=yes; max-age=86400; path=/';
  localStorage.setItem('signedIn', 'yes');
  await report('/found', found);
  document.getElementById('mail').click();
  await new Promise((r) => setTimeout(r, 300));
  document.getElementById('own').click();
  await new Promise((r) => setTimeout(r, 1500));
  report('/stayed', {{href: location.href}});
}})();
</script></body></html>"""


class Pages(ThreadingHTTPServer):
    """The test's web server: serves /page1 and /page2, records every request
    and every report the pages send."""

    daemon_threads = True

    def __init__(self):
        self.lock = threading.Lock()
        self.gets = []
        self.reports = []
        super().__init__(("127.0.0.1", 0), Handler)

    def url(self, path):
        return f"http://127.0.0.1:{self.server_address[1]}{path}"

    def got(self, path):
        with self.lock:
            return [g for g in self.gets if urllib.parse.urlsplit(g).path == path]

    def reported(self, kind):
        with self.lock:
            return [value for k, value in self.reports if k == kind]


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        with self.server.lock:
            self.server.gets.append(self.path)
        name = urllib.parse.urlsplit(self.path).path.strip("/")
        if name not in ("page1", "page2"):
            self.send_error(404)
            return
        body = PAGE.format(name=name, probe="true" if name == "page1" else "false").encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        value = json.loads(self.rfile.read(length) or b"null")
        with self.server.lock:
            self.server.reports.append((self.path.strip("/"), value))
        self.send_response(204)
        self.end_headers()


def colour_share(program, label, colour):
    """The share of the window's pixels that have `colour`, read from the X
    server (the pane is a native view the documents cannot see)."""
    window = program.window_id(label)
    ppm = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], env=program.env, capture_output=True,
                         check=True).stdout
    # P6 header: magic, width, height, maximum, then RGB bytes.
    fields, at = [], 0
    while len(fields) < 4:
        while ppm[at:at + 1].isspace():
            at += 1
        end = at
        while not ppm[end:end + 1].isspace():
            end += 1
        fields.append(ppm[at:end])
        at = end
    pixels = ppm[at + 1:]
    width, height = int(fields[1]), int(fields[2])
    target = bytes(colour)
    hits = sum(1 for i in range(0, width * height * 3, 3 * 7) if pixels[i:i + 3] == target)
    return hits / (width * height / 7)


def request_close(display, window):
    """Asks the window to close the way a window manager does (WM_DELETE_WINDOW)."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 16)]

    connection = x11.XOpenDisplay(display.encode())
    event = ClientMessage(type=33, window=window, format=32)  # 33: ClientMessage
    event.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    event.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
    x11.XFlush(connection)
    x11.XCloseDisplay(connection)


class WebPanel(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pages = Pages()
        threading.Thread(target=cls.pages.serve_forever, daemon=True).start()
        cls.p = Program(config={"autoCollapse": False, "mode": "board"}).__enter__()
        p = cls.p
        p.switch("main")
        p.find(".title-bar", timeout=60)
        # Both documents note every browser:url they hear.
        for label in ("quick", "main"):
            p.switch(label)
            p.wait(lambda: p.script("return !!window.__tessarindo"), timeout=60, what=f"the bridge in {label}")
            p.script("window.__urls = []; window.__tessarindo.listen('browser:url', (u) => window.__urls.push(u));")
        # The view opens its start page on the first placement; point it at
        # the test's page instead before AI mode is entered.
        p.script("const f = document.querySelector('.ab-address'); f.value = arguments[0];"
                 "f.dispatchEvent(new Event('input', {bubbles: true}));", cls.pages.url("/page1"))
        p.click(".pen-tray button[aria-label='AIモード']")

    @classmethod
    def tearDownClass(cls):
        cls.p.close()
        cls.pages.shutdown()

    def call(self, command, args=None):
        """Invokes a command from the main document: ("ok", value) or ("error", message)."""
        return tuple(self.p.async_script(
            "const done = arguments[arguments.length - 1];"
            "window.__tessarindo.invoke(arguments[0], arguments[1]).then("
            "(v) => done(['ok', v]), (m) => done(['error', String(m)]));", command, args or {}))

    def field(self):
        return self.p.find(".ab-address")

    def pane_shows(self, shown, what):
        self.p.wait(lambda: (colour_share(self.p, "main", PANE_COLOUR) > 0.2) == shown, timeout=60, what=what)

    def test_1_the_first_page_loads_and_reaches_nothing_of_the_program(self):
        p, pages = self.p, self.pages
        p.wait(lambda: pages.got("/page1"), timeout=60, what="the pane's request for /page1")
        found = p.wait(lambda: pages.reported("found"), timeout=60, what="the page's report")[0]
        self.assertEqual(found["bridge"], "undefined")
        self.assertIn(found["handlers"], (None, []))
        self.assertTrue(found["call"].startswith("failed"), found)
        self.assertEqual(found["ownScheme"], "failed")

        # The mailto: and tessarindo:// links are dropped; the page stays.
        stayed = p.wait(lambda: pages.reported("stayed"), timeout=60, what="the page still there")[0]
        self.assertEqual(stayed["href"], pages.url("/page1"))
        self.assertEqual(self.call("browser_current_url"), ("ok", pages.url("/page1")))
        for label in ("main", "quick"):
            p.switch(label)
            urls = p.wait(lambda: p.script("return window.__urls.length >= 2 && window.__urls"), timeout=60,
                          what=f"browser:url in {label}")
            self.assertTrue(all(u.startswith("http://127.0.0.1:") for u in urls), urls)
            self.assertIn(pages.url("/page1"), urls)
        p.switch("main")
        self.pane_shows(True, "the pane on screen")

        # Cookies and site storage are kept under the XDG data folder.
        store = os.path.join(p.env["XDG_DATA_HOME"], "app.tessarindo.desktop", "web-pages")
        p.wait(lambda: os.path.exists(os.path.join(store, "cookies.sqlite")), timeout=60,
               what="the cookie store under the data folder")

    def test_2_typed_address_back_forward_reload(self):
        p, pages = self.p, self.pages
        p.wait(lambda: pages.reported("stayed"), timeout=60, what="the first page settled")
        field = self.field()
        field.click()
        # Dot segments resolved: the field then shows the standard form.
        field.type(pages.url("/x/../page2") + "\ue007")
        p.wait(lambda: pages.got("/page2"), timeout=60, what="the request for /page2")
        p.wait(lambda: field.prop("value") == pages.url("/page2"), timeout=30, what="the standard form in the field")

        def reached(page):
            # Requests, plus pages shown from the back-forward cache (which say so).
            shown = [r for r in pages.reported("shown") if r["page"] == page.strip("/") and r["persisted"]]
            return len(pages.got(page)) + len(shown)

        for button, page in (("戻る", "/page1"), ("進む", "/page2"), ("再読み込み", "/page2")):
            with self.subTest(button=button):
                before = reached(page)
                p.click(f".ab-bar button[aria-label='{button}']")
                p.wait(lambda: reached(page) > before, timeout=60, what=f"{button} reaching the server")
                p.wait(lambda: self.call("browser_current_url") == ("ok", pages.url(page)), timeout=60,
                       what=f"the pane on {page}")

    def test_3_mode_and_settings_hide_the_pane_and_keep_its_page(self):
        p = self.p
        p.wait(lambda: self.call("browser_current_url")[0] == "ok", timeout=60, what="a pane")
        page = self.call("browser_current_url")
        self.pane_shows(True, "the pane in AI mode")
        p.click(".pen-tray button[aria-label='タスクリスト']")
        self.pane_shows(False, "the pane hidden in TASK mode")
        p.click(".pen-tray button[aria-label='AIモード']")
        self.pane_shows(True, "the pane back in AI mode")
        self.assertEqual(self.call("browser_current_url"), page)

        p.click("button[aria-label='設定']")
        self.pane_shows(False, "the pane hidden under the settings card")
        p.find_xpath("//*[contains(@class, 'browser-view')][contains(., '設定を閉じると戻ります')]", timeout=30)
        p.click("button[aria-label='設定']")
        self.pane_shows(True, "the pane back after the settings card")
        self.assertEqual(self.call("browser_current_url"), page)

    def ai_windows(self):
        """The X windows whose role is "aiweb-claude"."""
        def run(*args):
            return subprocess.run(args, env=self.p.env, capture_output=True, text=True).stdout
        return [w for w in run("xdotool", "search", "--name", "Tessarindo$").split()
                if '"aiweb-claude"' in run("xprop", "-id", w, "WM_WINDOW_ROLE")]

    def window_info(self, window):
        return subprocess.run(["xwininfo", "-id", window], env=self.p.env, capture_output=True, text=True).stdout

    @unittest.skipUnless(PRIVATE_NET, "the AI sites' pages may only open where nothing but loopback exists")
    def test_4_open_ai_web_twice_gives_one_window(self):
        p = self.p
        self.assertEqual(self.call("open_ai_web", {"site": "Claude"}), ("error", "未対応のサイトです"))
        self.assertEqual(self.call("open_ai_web", {"site": "claude"}), ("ok", None))
        window = p.wait(lambda: self.ai_windows(), timeout=60, what="the Claude window")[0]
        self.assertEqual(p.xdotool("getwindowname", window).strip(), "Claude - Tessarindo")
        size = re.search(r"Width: (\d+)\s+Height: (\d+)", self.window_info(window))
        self.assertEqual((int(size[1]), int(size[2])), (480, 760))

        # Asked for again while open, and again after a close request (which
        # only hides it): always the same window.
        self.assertEqual(self.call("open_ai_web", {"site": "claude"}), ("ok", None))
        request_close(p.env["DISPLAY"], int(window))
        p.wait(lambda: "IsUnMapped" in self.window_info(window), timeout=30, what="the window hidden by the close request")
        self.assertEqual(self.call("open_ai_web", {"site": "claude"}), ("ok", None))
        p.wait(lambda: "IsViewable" in self.window_info(window), timeout=30, what="the window shown again")
        self.assertEqual(self.ai_windows(), [window])


if __name__ == "__main__":
    unittest.main()
