"""The AI mode's browser pane in the real program, pointed at pages this test
serves on 127.0.0.1: loading by typed address, back / forward / reload, the
navigation filter (main frame and frames), what a page can reach, hiding and
showing with the mode and the settings card (a late show never wins over a
hide), the browser:url event, the error page of a failed load, new windows
opening in the user's browser, downloads, auto-collapse with the pointer and
the focus in the pane, and the AI sites' windows.

The test runs in a network namespace of its own where only the loopback
interface exists, so no page it opens can reach any other address."""
import ctypes
import ctypes.util
import json
import re
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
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

from program import Program, SharedProgram  # noqa: E402

PANE_COLOUR = (0, 200, 83)  # the test pages' background, found on screen where the pane shows
ERROR_PAGE_COLOUR = (0x16, 0x18, 0x1D)  # the background of the program's own page for a failed load

# A link to a new window, a window.open button and a target=_blank mailto:
# link, as blocks at fixed places in the pane.
NEW_WINDOWS = """<!doctype html><html><head><meta charset="utf-8"><title>windows</title>
<style>html, body {{ margin: 0; height: 100%; background: rgb(0, 200, 83); }}
a, button {{ position: absolute; left: 10px; width: 120px; height: 40px; display: block; }}</style></head>
<body><a id="blank" style="top: 10px" href="{blank}" target="_blank">blank</a>
<button id="open" style="top: 60px" onclick="window.open('{opened}')">open</button>
<a id="mail" style="top: 110px" href="mailto:someone@example.com" target="_blank">mail</a>
<button id="file" style="top: 160px" onclick="window.open('file:///etc/passwd')">file</button></body></html>"""

# Frames of the kinds sign-in and captcha widgets use; each reports itself.
FRAMES = """<!doctype html><html><head><meta charset="utf-8"><title>frames</title></head>
<body style="margin: 0; background: rgb(0, 200, 83)"><script>
const reporter = (kind) => `<script>fetch('{report}', {{method: 'POST', body: JSON.stringify('${{kind}}')}})</` + `script>`;
const frame = (set) => {{ const f = document.createElement('iframe'); set(f); document.body.append(f); }};
frame((f) => {{ f.srcdoc = reporter('srcdoc'); }});
frame((f) => {{ f.src = 'data:text/html,' + encodeURIComponent(reporter('data')); }});
frame((f) => {{ f.src = URL.createObjectURL(new Blob([reporter('blob')], {{type: 'text/html'}})); }});
setTimeout(() => {{ location.href = 'data:text/html,<p>top</p>'; }}, 1000);
setTimeout(() => fetch('/frames-stayed', {{method: 'POST', body: JSON.stringify({{href: location.href}})}}), 2500);
</script></body></html>"""

# A field at a fixed place; Enter sends what was typed to /typed.
INPUT = """<!doctype html><html><head><meta charset="utf-8"><title>input</title>
<style>html, body { margin: 0; height: 100%; background: rgb(0, 200, 83); }
input { position: absolute; left: 10px; top: 10px; width: 150px; height: 30px; }</style></head>
<body><form action="/typed"><input name="q" autocomplete="off"></form></body></html>"""

DOWNLOAD = b"downloaded bytes\n" * 1000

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
        url = self.server.url
        headers = {"Content-Type": "text/html; charset=utf-8"}
        if name in ("page1", "page2"):
            body = PAGE.format(name=name, probe="true" if name == "page1" else "false")
        elif name == "windows":
            body = NEW_WINDOWS.format(blank=url("/blank-target"), opened=url("/opened"))
        elif name == "frames":
            body = FRAMES.format(report=url("/frame"))
        elif name in ("input", "typed"):
            body = INPUT
        elif name == "report.txt":
            body = DOWNLOAD
            headers = {"Content-Type": "application/octet-stream",
                       "Content-Disposition": 'attachment; filename="report.txt"'}
        else:
            self.send_error(404)
            return
        body = body.encode() if isinstance(body, str) else body
        self.send_response(200)
        for key, value in headers.items():
            self.send_header(key, value)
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


def free_port():
    """A port on 127.0.0.1 that nothing listens on (connections are refused)."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_tls_server(folder):
    """An HTTPS server on 127.0.0.1 whose certificate nobody trusts; returns its port."""
    key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "1", "-subj", "/CN=127.0.0.1"], check=True, capture_output=True)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def invoke(program, command, args=None):
    """Invokes a command from the current document: ("ok", value) or ("error", message)."""
    return tuple(program.async_script(
        "const done = arguments[arguments.length - 1];"
        "window.__tessarindo.invoke(arguments[0], arguments[1]).then("
        "(v) => done(['ok', v]), (m) => done(['error', String(m)]));", command, args or {}))


def always(program, check, seconds, what):
    """Fails unless check() holds every time it is looked at for `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not check():
            raise AssertionError(f"{what} stopped holding\n{program.log_tail()}")
        time.sleep(0.1)


def pane_point(program, dx=0.5, dy=0.5):
    """A point of the pane on the screen, as fractions of its width and height."""
    x, y, _, _ = program.window_geometry("main")
    r = program.find(".browser-view").rect
    return (str(int(x + r["x"] + r["width"] * dx)), str(int(y + r["y"] + r["height"] * dy)))


def pane_offset(program, ox, oy):
    """The point (ox, oy) CSS pixels from the pane's top-left corner, on the screen."""
    x, y, _, _ = program.window_geometry("main")
    r = program.find(".browser-view").rect
    return (str(int(x + r["x"] + ox)), str(int(y + r["y"] + oy)))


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


def install_fake_browser(program):
    """Makes a recorder the desktop's handler for http and https: what it is
    asked to open goes into a file, whose path is returned."""
    log = os.path.join(program.root, "opened.txt")
    tool = os.path.join(program.root, "record-open")
    with open(tool, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{log}"\n')
    os.chmod(tool, 0o755)
    apps = os.path.join(program.env["XDG_DATA_HOME"], "applications")
    os.makedirs(apps, exist_ok=True)
    with open(os.path.join(apps, "recorder.desktop"), "w") as f:
        f.write(f"[Desktop Entry]\nType=Application\nName=Recorder\nExec={tool} %u\n"
                "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n")
    with open(os.path.join(program.env["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\nx-scheme-handler/http=recorder.desktop\n"
                "x-scheme-handler/https=recorder.desktop\n")
    return log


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
        cls.p = Program(config={"autoCollapse": False, "mode": "board"},
                        files={"boards/board-1.md": "メモ本文"}).__enter__()
        p = cls.p
        cls.opened_log = install_fake_browser(p)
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
        return invoke(self.p, command, args)

    def navigate(self, url):
        """Loads `url` in the pane once there is one; answers the address loaded."""
        return self.p.wait(lambda: self.call("browser_navigate", {"url": url})[0] == "ok" and
                           self.call("browser_current_url")[1], timeout=60, what=f"the pane asked for {url}")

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

    def pane_rows(self):
        """The first and last rows of the window where the pane's colour shows,
        down the middle of the pane."""
        p = self.p
        ppm = subprocess.run(["import", "-window", p.window_id("main"), "-depth", "8", "ppm:-"], env=p.env,
                             capture_output=True, check=True).stdout
        header = ppm.split(b"\n", 3)
        width, height = map(int, header[1].split())
        pixels = header[3]
        column = int(p.script("const r = document.querySelector('.browser-view').getBoundingClientRect();"
                              "return r.left + r.width / 2"))
        rows = [y for y in range(height)
                if pixels[(y * width + column) * 3:(y * width + column) * 3 + 3] == bytes(PANE_COLOUR)]
        return (rows[0], rows[-1] + 1) if rows else None

    def area_rows(self):
        return tuple(round(v) for v in self.p.script(
            "const r = document.querySelector('.browser-view').getBoundingClientRect(); return [r.top, r.bottom]"))

    def test_4b_the_pane_follows_its_area_when_the_note_line_appears(self):
        p = self.p
        self.pane_shows(True, "the pane in AI mode")
        p.wait(lambda: self.pane_rows() == self.area_rows(), timeout=30, what="the pane over its area")
        before = self.area_rows()
        p.click(".ab-copy")
        p.find(".ab-note", timeout=30)
        p.wait(lambda: self.area_rows() != before and self.pane_rows() == self.area_rows(), timeout=30,
               what="the pane over its smaller area, clear of the pen tray")

    def test_5_a_show_overtaken_by_a_hide_does_not_bring_the_pane_back(self):
        p = self.p
        p.click(".pen-tray button[aria-label='タスクリスト']")
        self.pane_shows(False, "the pane hidden in TASK mode")
        # The show runs in the background and lands after the hide that the
        # document asked for next.
        bounds = {"x": 20, "y": 120, "width": 300, "height": 300}
        answers = p.async_script(
            "const done = arguments[arguments.length - 1];"
            "const t = window.__tessarindo;"
            "Promise.all([t.invoke('browser_show', {bounds: arguments[0]}), t.invoke('browser_hide')])"
            ".then(done, (m) => done(String(m)));", bounds)
        self.assertEqual(answers, [None, None])
        always(p, lambda: colour_share(p, "main", PANE_COLOUR) < 0.02, 1.5, "the pane staying hidden")
        p.click(".pen-tray button[aria-label='AIモード']")
        self.pane_shows(True, "the pane back in AI mode")

    def test_6_a_view_built_under_the_settings_card_keeps_the_pane_hidden_and_its_page(self):
        p = self.p
        self.pane_shows(True, "the pane in AI mode")
        page = self.call("browser_current_url")
        p.click("button[aria-label='設定']")
        self.pane_shows(False, "the pane hidden under the settings card")
        # Locked and unlocked with the card up: the AI view is built anew.
        for _ in range(2):
            locked = bool(p.find_all(".lock-panel"))
            p.xdotool("key", "--clearmodifiers", "ctrl+shift+l")
            p.wait(lambda: bool(p.find_all(".lock-panel")) != locked, what="the lock toggled")
        p.find_xpath("//*[contains(@class, 'browser-view')][contains(., '設定を閉じると戻ります')]", timeout=30)
        always(p, lambda: colour_share(p, "main", PANE_COLOUR) < 0.02, 2, "the pane hidden under the card")
        p.click("button[aria-label='設定']")
        self.pane_shows(True, "the pane back after the settings card")
        # The rebuilt view shows the pane's page and does not send it elsewhere.
        p.wait(lambda: self.field().prop("value") == page[1], timeout=30, what="the pane's page in the field")
        always(p, lambda: self.call("browser_current_url") == page and colour_share(p, "main", PANE_COLOUR) > 0.2,
               2, "the pane staying on its page")

    def test_7_frames_may_hold_inline_documents_the_page_may_not(self):
        p, pages = self.p, self.pages
        self.navigate(pages.url("/frames"))
        p.wait(lambda: sorted(pages.reported("frame")) == ["blob", "data", "srcdoc"], timeout=60,
               what="the srcdoc, data: and blob: frames loaded")
        stayed = p.wait(lambda: pages.reported("frames-stayed"), timeout=60,
                        what="the page after its data: navigation")
        self.assertEqual(stayed[-1]["href"], pages.url("/frames"))

    def wait_for_page(self, colour, what):
        self.p.wait(lambda: colour_share(self.p, "main", colour) > 0.2, timeout=60, what=what)

    def fail_at(self, address):
        """Goes to `address` from a page of another colour, so that the error
        page seen is the one for `address`, not the one before it."""
        self.navigate(self.pages.url("/page2"))
        self.wait_for_page(PANE_COLOUR, "a page before the failing one")
        self.navigate(address)
        self.wait_for_page(ERROR_PAGE_COLOUR, f"the error page for {address}")
        self.p.wait(lambda: self.field().prop("value") == address, timeout=30, what="the address kept in the field")

    def test_8_a_failed_load_shows_the_cause_and_retries(self):
        p = self.p
        tls = start_tls_server(tempfile.mkdtemp(prefix="ts-tls-"))
        try:
            untrusted = f"https://127.0.0.1:{tls.server_address[1]}/page2"
            for address in ("http://nothing.invalid/", untrusted):
                with self.subTest(address=address):
                    self.fail_at(address)
                    self.assertEqual(self.call("browser_current_url"), ("ok", address))
        finally:
            tls.shutdown()
            tls.server_close()

        # Nothing listens yet; then the page is there, and the page's button
        # (the only thing on it that takes the focus) loads it: reached with
        # Tab after a click into the page, and with Tab alone from the panel.
        for way in ("click into the page", "tab from the panel"):
            with self.subTest(way=way):
                port = free_port()
                address = f"http://127.0.0.1:{port}/page2"
                self.fail_at(address)
                late = ThreadingHTTPServer(("127.0.0.1", port), Handler)
                late.lock, late.gets, late.reports = threading.Lock(), [], []
                late.url = lambda path: f"http://127.0.0.1:{port}{path}"
                threading.Thread(target=late.serve_forever, daemon=True).start()
                try:
                    if way == "click into the page":
                        p.xdotool("mousemove", *pane_point(p, 0.5, 0.9))
                        p.xdotool("click", "1")
                        p.xdotool("key", "Tab")
                    else:
                        self.tab_into_the_pane()
                    p.xdotool("key", "Return")
                    p.wait(lambda: late.gets, timeout=60, what="the retry reaching the server")
                    self.wait_for_page(PANE_COLOUR, "the page after the retry")
                finally:
                    late.shutdown()
                    late.server_close()

    def tab_into_the_pane(self):
        """From the address field, Tab alone until the pane's page has the focus."""
        p = self.p
        p.xdotool("key", "--clearmodifiers", "ctrl+shift+3")
        p.wait(lambda: p.script("return document.hasFocus() && document.activeElement.matches('.ab-address')"),
               what="the address field focused")
        for _ in range(20):
            last = p.script("return document.activeElement")
            p.xdotool("key", "Tab")
            moved = p.wait(lambda: not p.script("return document.hasFocus()") and "pane"
                           or p.script("return document.activeElement") != last, what="the focus moved on")
            if moved == "pane":
                return
        self.fail("Tab never reached the pane's page")

    def test_8b_a_newer_navigation_wins_over_an_older_load_failing_meanwhile(self):
        """The user goes elsewhere while a page is failing: the failure of the
        older load must not put its error page over the newer one. Each round
        asks for the failing page, then for the next after a growing pause,
        so that some round lands while the failure is on its way."""
        p, pages = self.p, self.pages
        field = self.field()
        tls = start_tls_server(tempfile.mkdtemp(prefix="ts-tls-"))
        try:
            untrusted = f"https://127.0.0.1:{tls.server_address[1]}/page2"
            for pause in range(0, 80, 4):
                with self.subTest(pause_ms=pause):
                    target = pages.url(f"/page2?round={pause}")
                    self.assertEqual(p.async_script(
                        "const [first, next, pause, done] = arguments;"
                        "const t = window.__tessarindo;"
                        "t.invoke('browser_navigate', {url: first})"
                        ".then(() => new Promise((r) => setTimeout(r, pause)))"
                        ".then(() => t.invoke('browser_navigate', {url: next}))"
                        ".then(() => done('ok'), (m) => done(String(m)));", untrusted, target, pause), "ok")
                    p.wait(lambda: self.call("browser_current_url") == ("ok", target) and
                           field.prop("value") == target, timeout=30, what=f"the pane on {target}")
                    self.wait_for_page(PANE_COLOUR, f"{target} shown")
                    always(p, lambda: self.call("browser_current_url") == ("ok", target) and
                           field.prop("value") == target, 0.5, f"the pane staying on {target}")
        finally:
            tls.shutdown()
            tls.server_close()

    def test_9_new_windows_open_in_the_users_browser(self):
        p, pages = self.p, self.pages
        self.navigate(pages.url("/windows"))
        self.wait_for_page(PANE_COLOUR, "the page with links to new windows")
        p.wait(lambda: self.call("browser_current_url") == ("ok", pages.url("/windows")), timeout=30,
               what="the pane on /windows")
        toplevels = p._x("xdotool", "search", "--onlyvisible", "--name", ".").split()
        for oy in (30, 180, 130, 80):  # the file: and mailto: requests first: they must open nothing
            p.xdotool("mousemove", *pane_offset(p, 60, oy))
            p.xdotool("click", "1")
        expected = [pages.url("/blank-target"), pages.url("/opened")]
        p.wait(lambda: sorted(self.opened()) == expected, timeout=30, what="both addresses handed to the browser")
        always(p, lambda: sorted(self.opened()) == expected, 1, "nothing else opened")
        self.assertEqual(self.call("browser_current_url"), ("ok", pages.url("/windows")))
        self.assertEqual(p._x("xdotool", "search", "--onlyvisible", "--name", ".").split(), toplevels)
        self.assertEqual(pages.got("/blank-target") + pages.got("/opened"), [])

    def opened(self):
        try:
            with open(self.opened_log, encoding="utf-8") as f:
                return f.read().split()
        except FileNotFoundError:
            return []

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


class PaneAndAutoCollapse(SharedProgram):
    """Auto-collapse on, as users have it: the pointer and the focus in the
    pane belong to the panel; leaving the whole window still folds it."""

    config = {"autoCollapse": True, "mode": "ai"}

    @classmethod
    def setUpClass(cls):
        cls.pages = Pages()
        threading.Thread(target=cls.pages.serve_forever, daemon=True).start()
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.pages.shutdown()

    def setUp(self):
        # The panel folds by itself between tests (no title bar then); each
        # test opens it when it needs it.
        self.p.switch("main")
        self.p.find(".window", timeout=60)

    def folded(self):
        return self.p.window_geometry("main")[2:] == (58, 58)

    def expand(self):
        p = self.p
        p.wait(self.folded, timeout=30, what="the panel folded")
        x, y, w, h = p.window_geometry("main")
        p.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        p.xdotool("click", "1")
        p.wait(lambda: p.window_geometry("main")[2:] == (342, 480), timeout=30, what="the panel expanded")
        p.find(".window.motion-idle .browser-view", timeout=30)

    def load_in_pane(self, url):
        p = self.p
        p.wait(lambda: p.script("return !!window.__tessarindo"), what="the bridge")
        p.wait(lambda: invoke(p, "browser_navigate", {"url": url})[0] == "ok", timeout=30,
               what=f"the pane asked for {url}")

    def chooser(self):
        return self.p._x("xdotool", "search", "--onlyvisible", "--name", "^ダウンロードを保存$").split()

    def chooser_geometry(self, window):
        """(x, y, width, height) of an X window."""
        text = self.p.xdotool("getwindowgeometry", window)
        place = re.search(r"Position: (-?\d+),(-?\d+)", text)
        size = re.search(r"Geometry: (\d+)x(\d+)", text)
        return int(place[1]), int(place[2]), int(size[1]), int(size[2])

    def open_input_page(self):
        """Expands the panel (it folds by itself once left alone) and puts the
        page with a field in the pane."""
        p = self.p
        self.expand()
        self.load_in_pane(self.pages.url("/input"))
        p.wait(lambda: colour_share(p, "main", PANE_COLOUR) > 0.2, timeout=60, what="the page in the pane")

    def test_pointer_clicks_and_typing_in_the_pane_never_fold_the_panel(self):
        p, pages = self.p, self.pages
        self.open_input_page()

        # From the document into the pane, as a hand moves.
        x, y, w, _ = p.window_geometry("main")
        p.xdotool("mousemove", str(x + w // 2), str(y + 60))
        p.wait(lambda: p.script("return document.querySelector('.window').matches(':hover')"),
               what="the pointer over the document")
        for fy in (0.1, 0.3, 0.5):
            p.xdotool("mousemove", *pane_point(p, 0.5, fy))
        always(p, lambda: not self.folded(), 2, "the panel open with the pointer in the pane")

        # Out of the whole window from the pane: it folds.
        p.xdotool("mousemove", str(x + w + 300), str(y + 100))
        p.wait(self.folded, timeout=30, what="the panel folded after the pointer left it")

        # Back: the view is built anew, and the pane is still on the page
        # the user left. Then a click into the page's field and typing there.
        self.expand()
        p.wait(lambda: p.find(".ab-address").prop("value") == pages.url("/input"), timeout=30,
               what="the page the user left in the field")
        always(p, lambda: invoke(p, "browser_current_url") == ("ok", pages.url("/input")) and colour_share(p, "main", PANE_COLOUR) > 0.2,
               2, "the pane staying on the page the user left")
        p.xdotool("mousemove", *pane_point(p, 0.5, 0.5))
        p.xdotool("mousemove", *pane_offset(p, 60, 25))
        p.xdotool("click", "1")
        p.xdotool("type", "--delay", "50", "abc")
        p.xdotool("key", "Return")
        p.wait(lambda: any("q=abc" in g for g in pages.got("/typed")), timeout=30, what="the typed text sent")
        always(p, lambda: not self.folded(), 2, "the panel open while the page has the focus")

        # The window loses the keyboard focus (the user went elsewhere): it folds.
        root = re.search(r"Window id: (0x[0-9a-f]+)", p._x("xwininfo", "-root")).group(1)
        p.xdotool("mousemove", str(x + w + 300), str(y + 100))
        p.xdotool("windowfocus", root)
        p.wait(self.folded, timeout=30, what="the panel folded after the window lost the focus")


    def test_every_download_asks_where_and_the_chooser_keeps_the_panel_open(self):
        """A cancelled download, then one saved: each asks with the file
        chooser, and the panel stays open under it with the pointer away,
        since a dialog of the program's own holds the user's attention. Once
        the chooser has gone, the panel folds again when the focus leaves."""
        p, pages = self.p, self.pages
        downloads = os.path.join(p.home, "Downloads")
        os.makedirs(downloads, exist_ok=True)
        for key, saved in (("Escape", False), ("Return", True)):
            with self.subTest(key=key):
                self.expand()
                self.load_in_pane(pages.url("/report.txt"))
                dialog = p.wait(self.chooser, timeout=60, what="the file chooser")[0]
                # The pointer onto the chooser, clear of the panel.
                x, y, w, h = p.window_geometry("main")
                cx, cy, cw, ch = self.chooser_geometry(dialog)
                away = [(px, py) for px in (cx + 20, cx + cw - 20) for py in (cy + 20, cy + ch - 20)
                        if not (x <= px < x + w and y <= py < y + h)]
                self.assertTrue(away, "the chooser reaches beyond the panel somewhere")
                p.xdotool("mousemove", *map(str, away[0]))
                always(p, lambda: not self.folded() and self.chooser() == [dialog], 2,
                       "the panel open under the chooser")
                # The real keyboard (XTEST), so the key's release reaches the
                # server too: a press and release sent to the chooser by
                # window, once it has gone, would leave the key held down
                # and repeating into whatever has the focus next.
                p.xdotool("windowfocus", "--sync", dialog)
                p.xdotool("key", key)
                p.wait(lambda: not self.chooser(), timeout=30, what="the chooser closed")
                if saved:
                    target = os.path.join(downloads, "report.txt")
                    p.wait(lambda: os.path.exists(target), timeout=60, what="the file in Downloads")
                    with open(target, "rb") as f:
                        self.assertEqual(f.read(), DOWNLOAD)
                    p.find_xpath("//p[contains(@class, 'ab-note')][. = 'report.txt を保存しました']", timeout=30)
                else:
                    always(p, lambda: os.listdir(downloads) == [], 1.5, "nothing saved")
                    self.assertEqual(p.find_all(".ab-note"), [])
                # The focus came back to the panel with the chooser's going;
                # once the user goes elsewhere, the panel folds.
                root = re.search(r"Window id: (0x[0-9a-f]+)", p._x("xwininfo", "-root")).group(1)
                p.xdotool("windowfocus", root)
                p.wait(self.folded, timeout=30, what="the panel folded once the chooser had gone and the focus left")
        self.assertEqual(os.listdir(downloads), ["report.txt"])


if __name__ == "__main__":
    unittest.main()
