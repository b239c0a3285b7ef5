"""Memory of a process tree: the kernel's PSS, and PSS counted within the tree.

The kernel's PSS divides each shared page among every process on the machine
that maps it, so the same start measures less while other WebKit programs
(a test run, a browser) happen to map the same libraries, and more when they
have quit: on a busy machine two starts of one build differ by a third.
`tree_split` divides each page only among the processes of the tree (from the
page frame numbers in /proc/PID/pagemap, which only root can read): what the
tree would hold on a machine of its own, whatever else runs.

Both are given per process kind ("program" for the root, "web", "network",
or the command name) and per mapping kind, in KiB:
  anon   private anonymous memory (heaps, JS heap, stacks, relocated data)
  file   file-backed pages (library code, fonts, the executable)
  shmem  shared memory (SysV segments, memfd)
"""
import array
import collections
import os

KINDS = ("anon", "file", "shmem")
_PRESENT = 1 << 63
_FILE_OR_SHARED = 1 << 61
_PFN = (1 << 55) - 1
_CHUNK_PAGES = 1 << 17


def descendants(pid):
    """pid and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def process_kind(pid, root):
    if pid == root:
        return "program"
    try:
        with open(f"/proc/{pid}/comm") as f:
            comm = f.read().strip()
    except OSError:
        return "gone"
    return {"WebKitWebProces": "web", "WebKitNetworkPr": "network"}.get(comm, comm)


def _add(split, kind, values):
    row = split.setdefault(kind, dict.fromkeys(KINDS + ("count",), 0))
    row["count"] += 1
    for k, v in values.items():
        row[k] += v


def kernel_split(root):
    """The kernel's PSS (smaps_rollup) per process kind and mapping kind."""
    split = {}
    for pid in descendants(root):
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                fields = {line.split()[0]: int(line.split()[1]) for line in f if line.startswith("Pss_")}
        except OSError:
            continue
        _add(split, process_kind(pid, root),
             {"anon": fields.get("Pss_Anon:", 0), "file": fields.get("Pss_File:", 0),
              "shmem": fields.get("Pss_Shmem:", 0)})
    return split


def _mappings(pid):
    """(first page, page count, name) of each mapping with resident pages."""
    with open(f"/proc/{pid}/smaps") as f:
        current = None
        for line in f:
            head = line.split(None, 1)[0]
            if not head.endswith(":") and "-" in head:
                parts = line.split(None, 5)
                lo, hi = (int(x, 16) for x in parts[0].split("-"))
                current = [lo // 4096, (hi - lo) // 4096, parts[5].strip() if len(parts) > 5 else ""]
            elif head == "Rss:" and int(line.split()[1]) > 0 and current[2] != "[vsyscall]":
                yield current


def _mapping_kind(name, shared):
    if not shared:
        return "anon"
    if name.startswith("/") and not name.startswith(("/memfd:", "/dev/shm/", "/SYSV")) and "(deleted)" not in name:
        return "file"
    return "shmem"


def _resident_pages(pid, label=None):
    """(page frame, label) of each resident page of pid; the label is the
    mapping kind, or label(name, kind) when given."""
    pages = []
    with open(f"/proc/{pid}/pagemap", "rb", buffering=0) as pagemap:
        for first, count, name in _mappings(pid):
            done = 0
            while done < count:
                step = min(count - done, _CHUNK_PAGES)
                pagemap.seek((first + done) * 8)
                raw = pagemap.read(step * 8)
                done += step
                if not raw.strip(b"\0"):
                    continue
                for entry in array.array("Q", raw):
                    if entry & _PRESENT:
                        kind = _mapping_kind(name, bool(entry & _FILE_OR_SHARED))
                        pages.append((entry & _PFN, label(name, kind) if label else kind))
    return pages


def tree_split(root):
    """PSS counted within the tree, per process kind and mapping kind; None
    when the page frames cannot be read (not root)."""
    pages = {}
    for pid in descendants(root):
        try:
            pages[pid] = _resident_pages(pid)
        except OSError:
            continue
    if any(frame == 0 for listed in pages.values() for frame, _ in listed[:64]):
        return None
    maps = collections.Counter(frame for listed in pages.values() for frame, _ in listed)
    split = {}
    for pid, listed in pages.items():
        values = dict.fromkeys(KINDS, 0.0)
        for frame, kind in listed:
            values[kind] += 4.0 / maps[frame]
        _add(split, process_kind(pid, root), values)
    return split


def tree_by_mapping(root):
    """KiB of the tree's distinct pages per mapping: a file's pages under its
    path, a library's private (relocated) pages and anonymous memory under the
    process kind. Each page counts once, so the values add up to the tree's
    total; None when the page frames cannot be read."""
    owners = {}
    for pid in descendants(root):
        kind = process_kind(pid, root)

        def label(name, mapping, kind=kind):
            if mapping == "file":
                return name
            if mapping == "anon" and name.startswith("/"):
                return f"[{kind}] private {os.path.basename(name)}"
            return f"[{kind}] {name or mapping}"

        try:
            for frame, where in _resident_pages(pid, label):
                owners.setdefault(frame, where)
        except OSError:
            continue
    if 0 in owners:
        return None
    return {where: pages * 4 for where, pages in collections.Counter(owners.values()).items()}


def total(split):
    return sum(row[k] for row in split.values() for k in KINDS)
