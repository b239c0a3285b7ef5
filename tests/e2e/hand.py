"""The user's hand on the real program through xdotool: the pointer resting
on a window, so auto-collapse (the user's default) keeps it open, and clicks
and drags at points of the document's elements."""


def screen_point(p, element, dx=None, dy=None, label="main"):
    """The screen point `dx`, `dy` CSS pixels into `element` (an element or
    a CSS selector; default: its centre); the windows run at scale 1."""
    x, y, _, _ = p.window_geometry(label)
    r = element.rect if not isinstance(element, str) else p.script(
        "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
        "return {x: r.x, y: r.y, width: r.width, height: r.height}", element)
    return (round(x + r["x"] + (r["width"] / 2 if dx is None else dx)),
            round(y + r["y"] + (r["height"] / 2 if dy is None else dy)))


def rest_on(p, label="main"):
    """Puts the pointer over the window and gives it the keyboard focus; a
    folded main window is opened with a click on its launcher first."""
    def centre():
        x, y, w, h = p.window_geometry(label)
        return str(x + w // 2), str(y + h // 2)

    p.xdotool("mousemove", *centre())
    if label == "main":
        def opened():
            # It may be folding right now: a launcher that shows is clicked.
            if p.find_all(".window.is-collapsed.motion-idle .compact-launcher"):
                p.xdotool("mousemove", *centre())
                p.xdotool("click", "1")
            return p.find_all(".window.motion-idle .title-bar") and p.window_geometry("main")[2] > 58
        p.wait(opened, timeout=20, interval=0.3, what="the main window open")
        p.xdotool("mousemove", *centre())
    p.xdotool("windowfocus", "--sync", p.window_id(label))


def click(p, element, dx=None, dy=None, label="main"):
    p.xdotool("mousemove", *map(str, screen_point(p, element, dx, dy, label)))
    p.xdotool("click", "1")


def drag(p, start, end, steps=12, release=True):
    """Presses at `start` and moves in steps to `end` (screen points), with
    the pauses of a hand, then releases there (or leaves the button down)."""
    moves = []
    for i in range(1, steps + 1):
        moves += ["mousemove", str(start[0] + (end[0] - start[0]) * i // steps),
                  str(start[1] + (end[1] - start[1]) * i // steps), "sleep", "0.03"]
    p.xdotool("mousemove", *map(str, start), "sleep", "0.1", "mousedown", "1", "sleep", "0.1", *moves,
              *(["mouseup", "1"] if release else []))
