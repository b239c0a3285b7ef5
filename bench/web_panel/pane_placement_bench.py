"""Benchmark: from entering AI mode to the browser pane standing at its final
rectangle, in the real program under Xvfb. Prints figures.

    TESSARINDO_BIN=build/src/shell/tessarindo python3 bench/web_panel/pane_placement_bench.py [rounds]

The pane shows a page served on 127.0.0.1 whose background is one colour; the
pane counts as placed once the X server shows that colour just inside the
corners of the view's pane area and not just outside its top edge. The first
entry creates the pane and loads the page; later entries re-place the hidden
pane."""
import ctypes
import ctypes.util
import os
import statistics
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from program import Program  # noqa: E402

COLOUR = 0x00C853
PAGE = (b"<!doctype html><style>html,body{margin:0;height:100%;background:#00c853}</style>"
        b"<title>bench</title>")


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(PAGE)))
        self.end_headers()
        self.wfile.write(PAGE)


class Pixels:
    """Reads single pixels of a window straight from the X server."""

    def __init__(self, display, window):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetPixel.restype = ctypes.c_ulong
        self.x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(display.encode())
        self.window = window

    def at(self, x, y):
        image = self.x11.XGetImage(self.display, self.window, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        pixel = self.x11.XGetPixel(image, 0, 0) & 0xFFFFFF
        self.x11.XDestroyImage(image)
        return pixel


def placed(pixels, rect):
    x, y, w, h = (round(v) for v in rect)
    return (pixels.at(x + 3, y + 3) == COLOUR and pixels.at(x + w - 4, y + h - 4) == COLOUR
            and pixels.at(x + 3, y - 3) != COLOUR)


def hidden(pixels, rect):
    x, y, _, _ = (round(v) for v in rect)
    return pixels.at(x + 3, y + 3) != COLOUR


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    page = f"http://127.0.0.1:{server.server_address[1]}/bench"
    with Program(config={"autoCollapse": False, "mode": "board"}) as p:
        p.switch("main")
        p.find(".title-bar", timeout=60)
        p.script("const f = document.querySelector('.ab-address'); f.value = arguments[0];"
                 "f.dispatchEvent(new Event('input', {bubbles: true}));", page)
        pixels = Pixels(p.env["DISPLAY"], int(p.window_id("main")))
        marker = ".pen-tray button[aria-label='{}']"
        click = "document.querySelector(arguments[0]).click()"
        # The area's final rectangle: where it stands once the AI section is shown.
        rect_js = ("const r = document.querySelector('.browser-view').getBoundingClientRect();"
                   "return [r.left, r.top, r.width, r.height];")
        times = []
        rect = None
        for round_ in range(rounds + 1):
            start = time.monotonic()
            p.script(click, marker.format("AIモード"))
            if rect is None:
                p.wait(lambda: p.script("return getComputedStyle(document.querySelector('.ai-section'))"
                                        ".transform === 'none'"), timeout=30, what="the AI section shown")
                rect = p.script(rect_js)
            p.wait(lambda: placed(pixels, rect), timeout=60, interval=0.002, what="the pane placed")
            times.append((time.monotonic() - start) * 1000)
            p.script(click, marker.format("タスクリスト"))
            p.wait(lambda: hidden(pixels, rect), timeout=30, interval=0.01, what="the pane hidden")
            time.sleep(0.3)
        later = times[1:]
        print(f"pane area {rect[2]:.0f} x {rect[3]:.0f} at ({rect[0]:.0f}, {rect[1]:.0f})")
        print(f"first entry into AI mode (pane created, page loaded) -> placed: {times[0]:.0f} ms")
        print(f"later entries ({len(later)}) -> placed: median {statistics.median(later):.0f} ms, "
              f"min {min(later):.0f} ms, max {max(later):.0f} ms")
    server.shutdown()


if __name__ == "__main__":
    main()
