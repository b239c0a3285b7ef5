"""Nothing the user wrote is lost, in the real program: an index edited by
hand with two entries of one page, a script adding tasks to tasks.yaml while
tasks are filed from the quick window, a save that fails until the disk is
writable again or until the session ends, task file entries that make no
task, and the notice of a page kept in two versions."""
import ctypes
import os
import random
import signal
import threading
import time
import unittest
import uuid

import yaml

from program import Program

PAGE_INDEX = """folders:
- id: 1
  name: メモ
memos:
- id: 1
  name: 表紙
  folderId: 1
  order: 1
- id: 5
  name: 元のページ
  folderId: 1
  order: 2
- id: 5
  name: 写しのページ
  folderId: 1
  order: 3
activeMemoId: 1
activeFolderId: 1
"""


def start(test, **kwargs):
    program = Program(**kwargs)
    p = program.__enter__()
    test.addCleanup(program.__exit__, None, None, None)
    p.switch("main")
    p.find(".title-bar", timeout=60)
    return p


def page_files(p):
    boards = os.path.join(p.data_dir, "boards")
    out = {}
    for name in os.listdir(boards):
        if name.startswith("board-") and name.endswith(".md"):
            with open(os.path.join(boards, name), encoding="utf-8") as f:
                out[name] = f.read()
    return out


def open_folder_panel(p):
    p.click(".board-top button[aria-expanded='false']")
    p.find(".memo-list")


def row(p, name):
    return p.find_xpath(f"//li[contains(@class,'memo-row')][.//b[@class='memo-name'][text()='{name}']]")


def row_names(p):
    return [e.text for e in p.find_all(".memo-list .memo-name")]


class DuplicatePageIds(unittest.TestCase):
    def test_deleting_one_of_two_entries_of_a_page_keeps_the_others_text(self):
        p = start(self, config={"autoCollapse": False, "mode": "board"},
                  files={"boards/board-1.md": "表紙", "boards/board-5.md": "消えてはならない文",
                         "boards/index.yaml": PAGE_INDEX})
        open_folder_panel(p)
        p.wait(lambda: row_names(p) == ["表紙", "元のページ", "写しのページ"], what="three rows")
        # The twin got a page file of its own, holding the same text.
        p.wait(lambda: sorted(page_files(p).values()).count("消えてはならない文") == 2, what="the twin's own page file")

        row(p, "元のページ").find("button[aria-label='削除']").click()
        self.assertEqual(len(p.find_all(".memo-row .row-button.danger")), 1, "the question on one row only")
        p.find(".memo-row .row-button.danger").click()
        p.wait(lambda: row_names(p) == ["表紙", "写しのページ"], what="the deleted row gone")
        p.wait(lambda: "board-5.md" not in page_files(p), what="the deleted page's file gone")
        self.assertIn("消えてはならない文", page_files(p).values())

        # Renaming the twin renames it alone, and its text is in the index and its file for good.
        row(p, "写しのページ").click()
        p.wait(lambda: p.editor() == "消えてはならない文", what="the twin's text in the editor")
        index = p.wait(lambda: (lambda i: i if [m["name"] for m in i["memos"]] == ["表紙", "写しのページ"] else None)(
            yaml.safe_load(p.read("boards/index.yaml"))), what="the index without the deleted entry")
        twin = index["memos"][1]["id"]
        self.assertNotEqual(twin, 5)
        self.assertEqual(page_files(p)[f"board-{twin}.md"], "消えてはならない文")


class ExternalAppends(threading.Thread):
    """Another program adding a task to tasks.yaml every 70–150 ms, each
    time through a temporary file swapped in for the old one, never over a
    file it has not read."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path = path
        self.added = []
        self.stop = threading.Event()

    def run(self):
        n = 0
        while not self.stop.is_set():
            n += 1
            title = f"外部 {n}"
            while not self._append(title, n):
                pass
            self.added.append(title)
            self.stop.wait(random.uniform(0.07, 0.15))

    def _append(self, title, n):
        """One careful write: the new file is swapped in, and swapped back
        when the file it displaced is not the one that was read. The read
        file stays open so its inode number cannot pass to a newer file."""
        with open(self.path, encoding="utf-8") as f:
            read = os.fstat(f.fileno())
            tasks = yaml.safe_load(f) or []
            tasks.append({"id": str(uuid.uuid4()), "title": title, "done": False, "order": 1000 + n})
            temp = os.path.join(os.path.dirname(self.path), f".tasks.yaml.ext{n}.tmp")
            with open(temp, "w", encoding="utf-8") as out:
                yaml.safe_dump(tasks, out, allow_unicode=True)
            exchange(temp, self.path)
            displaced = os.stat(temp)
            if (displaced.st_dev, displaced.st_ino) != (read.st_dev, read.st_ino):
                exchange(temp, self.path)
                os.unlink(temp)
                return False
            os.unlink(temp)
            return True


_libc = ctypes.CDLL(None, use_errno=True)
RENAME_EXCHANGE = 2


def exchange(a, b):
    if _libc.renameat2(-100, os.fsencode(a), -100, os.fsencode(b), RENAME_EXCHANGE) != 0:
        err = ctypes.get_errno()
        raise OSError(err, os.strerror(err), a)


class QuickFilingRace(unittest.TestCase):
    def test_quick_filings_never_write_over_a_task_another_program_just_added(self):
        p = start(self, config={"autoCollapse": False, "mode": "tasks"},
                  files={"tasks.yaml": "- id: 11111111-1111-4111-8111-111111111111\n  title: 既存\n  done: false\n  order: 1\n"})
        tasks_file = os.path.join(p.data_dir, "tasks.yaml")
        appends = ExternalAppends(tasks_file)
        appends.start()
        filed = []
        try:
            for i in range(12):
                title = f"クイック {i}"
                p.xdotool("key", "ctrl+shift+n")
                p.wait(lambda: p.is_mapped("quick"), what="the quick window to show")
                p.switch("quick")
                field = p.find(".quick-input")
                p.wait(lambda: field.prop("value") == "", what="an empty quick input")
                field.type(title + "\ue007")
                p.wait(lambda: not p.is_mapped("quick"), timeout=15, what="the quick window to hide")
                filed.append(title)
        finally:
            appends.stop.set()
            appends.join()

        def titles():
            with open(tasks_file, encoding="utf-8") as f:
                return {t["title"] for t in yaml.safe_load(f) or []}

        expected = set(appends.added) | set(filed) | {"既存"}
        # Wait until the main window's merges have settled.
        p.wait(lambda: expected <= titles(), timeout=30,
               what=f"every task in tasks.yaml (missing: {sorted(expected - titles())})")
        time.sleep(2)
        self.assertEqual(sorted(expected - titles()), [], "tasks lost")
        print(f"\n{len(appends.added)} external appends, {len(filed)} quick filings, "
              f"{len(expected - titles())} lost", flush=True)


class FailedSaves(unittest.TestCase):
    def test_a_failed_save_is_tried_again_by_itself_once_the_folder_is_writable(self):
        p = start(self, config={"autoCollapse": False, "mode": "board"}, files={"boards/board-1.md": "元の文"})
        p.wait(lambda: p.editor() == "元の文", what="the page in the editor")
        boards = os.path.join(p.data_dir, "boards")
        p.make_read_only(boards)
        p.set_editor_text("元の文\n書き足した文")
        p.find(".storage-alert", timeout=15)
        p.make_writable(boards)
        # No keystroke: the retry writes it.
        p.wait(lambda: p.read("boards/board-1.md") == "元の文\n書き足した文", timeout=30, what="the text saved by a retry")
        p.gone(".storage-alert", timeout=15)

    def test_text_that_cannot_be_saved_at_logout_comes_back_at_the_next_start(self):
        files = {"boards/board-1.md": "元の文", "boards/index.yaml":
                 "folders:\n- id: 1\n  name: メモ\nmemos:\n- id: 1\n  name: 日記\n  folderId: 1\n  order: 1\n"
                 "activeMemoId: 1\nactiveFolderId: 1\n"}
        p = start(self, config={"autoCollapse": False, "mode": "board"}, files=files)
        p.wait(lambda: p.editor() == "元の文", what="the page in the editor")
        boards = os.path.join(p.data_dir, "boards")
        p.make_read_only(boards)
        p.set_editor_text("元の文\n消えては困る文")
        p.find(".storage-alert", timeout=15)
        recovery = os.path.join(p.home, ".local", "state", "Tessarindo", "recovery")
        os.kill(p.pid, signal.SIGTERM)
        p.wait(lambda: (p.read(f"/proc/{p.pid}/stat") or "- - Z").split()[2] == "Z", timeout=15, what="the program to end")
        p.make_writable(boards)
        saved = {name: p.read(os.path.join(recovery, name)) for name in os.listdir(recovery)}
        self.assertEqual(list(saved.values()), ["元の文\n消えては困る文"])
        self.assertEqual(p.read("boards/board-1.md"), "元の文")

        # The next start, with the same files.
        again = start(self, config={"autoCollapse": False, "mode": "board"},
                      files={**files, **{f"../../state/Tessarindo/recovery/{n}": t for n, t in saved.items()}})
        again.wait(lambda: again.editor() == "元の文\n消えては困る文", what="the restored text in the editor")
        notice = again.find(".board-notice-text", timeout=15)
        self.assertEqual(notice.text, "保存できなかったメモを復元しました: 日記 (復元)")
        again.wait(lambda: "元の文\n消えては困る文" in page_files(again).values(), what="the restored page saved")
        again.wait(lambda: not os.listdir(os.path.join(again.home, ".local", "state", "Tessarindo", "recovery")),
                   what="the recovery file taken back")
        again.find(".board-notice-close").click()
        again.gone(".board-notice")


class EntriesThatMakeNoTask(unittest.TestCase):
    def test_stay_in_tasks_yaml_when_a_task_is_added(self):
        tasks = "- true\n- id: a\n  title: 一つ目\n  done: false\n  order: 1\n- [1, 2]\n"
        p = start(self, config={"autoCollapse": False, "mode": "tasks"}, files={"tasks.yaml": tasks})
        p.find(".tasks-view .task-input input", timeout=30).type("追加した\ue007")
        p.wait(lambda: "追加した" in p.read("tasks.yaml"), what="the new task saved")
        stored = yaml.safe_load(p.read("tasks.yaml"))
        self.assertEqual(stored[0], True)
        self.assertEqual(stored[2], [1, 2])
        self.assertEqual([t["title"] for t in stored if isinstance(t, dict)], ["一つ目", "追加した"])


class ConflictNotice(unittest.TestCase):
    def test_can_be_closed_and_goes_with_its_page(self):
        p = start(self, config={"autoCollapse": False, "mode": "board"}, files={"boards/board-1.md": "一行目\n二行目"})
        p.wait(lambda: p.editor() == "一行目\n二行目", what="the page in the editor")

        def collide(round):
            # Typing not yet saved, and another program changes the same line.
            p.set_editor_text(f"一行目\nこちらの二行目 {round}")
            with open(os.path.join(p.data_dir, "boards", ".board-1.md.x.tmp"), "w", encoding="utf-8") as f:
                f.write(f"一行目\nあちらの二行目 {round}")
            os.rename(os.path.join(p.data_dir, "boards", ".board-1.md.x.tmp"), p.path("boards/board-1.md"))
            return p.find(".board-notice", timeout=15)

        collide(1)
        p.find(".board-notice-close").click()
        p.gone(".board-notice")
        p.wait(lambda: p.read("boards/board-1.md") == "一行目\nこちらの二行目 1", what="our version saved")

        collide(2)
        open_folder_panel(p)

        def delete_copy(round):
            # Both copies have one name; the older one is listed first.
            copies = p.wait(lambda: [r for r in p.find_all(".memo-row") if r.find(".memo-name").text.endswith("(競合)")],
                            what="the (競合) pages")
            self.assertEqual(len(copies), 3 - round)
            copies[0].find("button[aria-label='削除']").click()
            p.find(".memo-row .row-button.danger").click()
            p.wait(lambda: not p.find_all(".memo-row .row-button.danger"), what="the row deleted")

        # Another page of the same name is not the notice's page.
        delete_copy(1)
        self.assertTrue(p.find_all(".board-notice"))
        delete_copy(2)
        p.gone(".board-notice", timeout=15)


if __name__ == "__main__":
    unittest.main(verbosity=2)
