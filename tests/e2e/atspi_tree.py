"""The accessibility tree of the real program, read over AT-SPI the way a
screen reader reads it.

`AccessibleProgram` is a `Program` whose session bus also carries the
accessibility bus: the program, its web process and the reader below all
find it there through the org.a11y.Bus service (at-spi-bus-launcher, which
starts the accessibility bus and its registry); nothing of the developer's
desktop is used. All the program needs is NO_AT_BRIDGE left unset: GTK 3
links its AT-SPI bridge itself (no GTK_MODULES), and WebKit's web process
speaks AT-SPI on its own, its document hanging under the web view's
accessible in the window's tree (no WEBKIT_ variable).

`tree(p)` reads the program's whole tree once and answers it as nested
dicts {role, name, description, states, text, children} (roles and states as pyatspi
names them: "push button", "multi line"); `wait_tree(p, check, what)` reads
it again until check holds; `find(node, match)` and `find_all(node, match)`
look through such a tree.

The reading runs in a child process under the program's environment:
pyatspi binds itself to the first accessibility bus it meets for the life of
a process, while each Program has a bus of its own; and pyatspi is Debian's
package for Debian's python3.
"""
import json
import subprocess
import sys
import time

from program import Program

READER_PYTHON = "/usr/bin/python3"

_TWO_PAGES_INDEX = {"folders": [{"id": 1, "name": "メモ"}],
                    "memos": [{"id": 1, "name": "買い物", "folderId": 1, "order": 1},
                              {"id": 2, "name": "会議", "folderId": 1, "order": 2}],
                    "activeMemoId": 1, "activeFolderId": 1}
# The board the accessibility tests read and walk: one folder, two pages, the first open.
TWO_PAGES = {
    "boards/board-1.md": "卵\nパン",
    "boards/board-2.md": "議事録",
    "boards/index.yaml": json.dumps(_TWO_PAGES_INDEX, ensure_ascii=False),
}


class AccessibleProgram(Program):
    """The program with its accessibility bridge on: GTK reads NO_AT_BRIDGE
    at start and then never talks to the accessibility bus."""

    def _start_bus(self):
        self.env.pop("NO_AT_BRIDGE", None)
        self.env.pop("AT_SPI_BUS_ADDRESS", None)
        super()._start_bus()
        # Start the accessibility bus before the program does, so that the
        # program's first request for its address is answered at once.
        out = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, text=True, timeout=60)
        if out.returncode != 0 or "unix:" not in out.stdout:
            raise RuntimeError(f"no accessibility bus: {out.stderr.strip() or out.stdout.strip()}")


def tree(p, timeout=60):
    """The accessibility tree of the program `p` (the application whose
    process is p.pid, its web process's document included), or None while
    the program has not registered."""
    out = subprocess.run([READER_PYTHON, __file__, str(p.pid)], env=p.env, capture_output=True,
                         text=True, timeout=timeout)
    if out.returncode != 0:
        raise RuntimeError(f"reading the accessibility tree failed:\n{out.stderr[-3000:]}")
    return json.loads(out.stdout)


def wait_tree(p, check, what, timeout=60, interval=0.3):
    """Reads the tree again and again until check(tree) gives a truthy value,
    and answers that value; on time-out fails with the last tree's outline.
    A reading that fails (an application busy or going away in the middle)
    counts as "not yet"."""
    deadline = time.monotonic() + timeout
    last, error = None, None
    while True:
        try:
            last, error = tree(p, timeout=max(5, min(60, deadline - time.monotonic()))), None
            found = check(last) if last else None
            if found:
                return found
        except (RuntimeError, subprocess.TimeoutExpired) as e:
            error = e
        if time.monotonic() >= deadline:
            shown = outline(last) if last else "(the program has not registered)"
            raise AssertionError(f"timed out after {timeout} s waiting for {what}; the tree was:\n{shown}"
                                 + (f"\nthe last reading failed: {error}" if error else ""))
        time.sleep(interval)


def walk(node):
    yield node
    for child in node["children"]:
        yield from walk(child)


def find_all(node, match):
    return [n for n in walk(node) if match(n)] if node else []


def find(node, match):
    found = find_all(node, match)
    return found[0] if found else None


def named(role, name):
    """A matcher: the role (a pyatspi role name such as "push button", or a
    set of them) and the exact name."""
    roles = {role} if isinstance(role, str) else set(role)
    return lambda n: n["role"] in roles and n["name"] == name


def outline(node, depth=0, limit=400):
    """The tree as indented lines, for failure messages."""
    lines = []

    def add(n, d):
        if len(lines) >= limit:
            return
        extra = f" text={n['text']!r}" if n.get("text") else ""
        lines.append(f"{'  ' * d}{n['role']} {n['name']!r} [{' '.join(n['states'])}]{extra}")
        for c in n["children"]:
            add(c, d + 1)

    if node:
        add(node, depth)
    return "\n".join(lines)


# The reader (runs as a child process) ---------------------------------------

def _read(pid):
    import gi
    gi.require_version("Atspi", "2.0")
    import pyatspi

    # A document nests a few dozen levels deep; deeper than this is a cycle.
    max_depth = 80

    def node(acc, depth):
        try:
            role = acc.getRoleName()
            name = acc.name or ""
            description = acc.description or ""
            states = sorted(pyatspi.stateToString(s) for s in acc.getState().getStates())
        except Exception:  # the object went away while being read
            return None
        entry = {"role": role, "name": name, "description": description, "states": states, "text": None,
                 "children": []}
        try:
            text = acc.queryText()
            entry["text"] = text.getText(0, min(text.characterCount, 2000))
        except Exception:  # no text interface, or gone meanwhile
            pass
        if depth < max_depth:
            try:
                count = acc.childCount
            except Exception:
                count = 0
            for i in range(count):
                try:
                    child = acc.getChildAtIndex(i)
                except Exception:
                    continue
                if child is not None:
                    c = node(child, depth + 1)
                    if c:
                        entry["children"].append(c)
        return entry

    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return node(app, 0)
        except Exception:
            continue
    return None


if __name__ == "__main__":
    json.dump(_read(int(sys.argv[1])), sys.stdout, ensure_ascii=False)
