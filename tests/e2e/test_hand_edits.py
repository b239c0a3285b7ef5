"""Data files edited by hand or by other tools, in the real program with
auto-collapse on: one unreadable document leaves the others working and is
never written until it reads again; malformed entries are read as well as
they can be and kept on the next save; a page that is not UTF-8 opens
read-only and converts from Shift_JIS; photos with any plain file name show;
settings out of range show what is in force; many folders stay usable."""
import json
import os
import struct
import time
import unittest
import zlib

import yaml

from program import Program, SharedProgram

TAB_TASKS = "- id: a\n\ttitle: タブで字下げ\n\tdone: false\n"
SHIFT_JIS_PAGE = "買い物\n牛乳と卵".encode("cp932")


def tiny_png():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\x00\xff\x00\x00"))
            + chunk(b"IEND", b""))


def index_with_folders(count):
    # Two folders share id 1 (a copy made on two machines); the rest are distinct.
    folders = [{"id": 1, "name": "仕事"}, {"id": 1, "name": "家"}]
    folders += [{"id": i, "name": f"フォルダ{i}"} for i in range(2, count)]
    return {"folders": folders, "activeFolderId": 1, "activeMemoId": 1,
            "memos": [{"id": 1, "name": "本文", "folderId": 1, "order": 1},
                      {"id": 2, "name": "古いメモ", "folderId": 1, "order": 2}]}


# A file manager that writes down what it was asked to open.
FILE_MANAGER = ("[Desktop Entry]\nType=Application\nName=Record\nMimeType=inode/directory;\n"
                "Exec=sh -c 'printf %s \"$1\" > \"$HOME/opened.txt\"' sh %u\n")

FILES = {
    "tasks.yaml": TAB_TASKS,
    "boards/index.yaml": json.dumps(index_with_folders(200), ensure_ascii=False),
    "boards/board-1.md": "メモの本文",
    "boards/board-2.md": SHIFT_JIS_PAGE,
    "photos/memo-1/1700000000000 (1).png": tiny_png(),
    "photos/memo-1/写真.png": tiny_png(),
    "photos/secret.png": tiny_png(),
    "../applications/record-folder.desktop": FILE_MANAGER,
    "../../../.config/mimeapps.list": "[Default Applications]\ninode/directory=record-folder.desktop\n",
}

CONFIG = ("autoCollapse: true\nopacity: 0\nmode: nonsense\ntheme: blue\n"
          "quickKey: Ctrl++Foo+ほげ\nmine: kept\n")


class HandEditedFiles(SharedProgram):

    @classmethod
    def setUpClass(cls):
        cls.p = Program(config=CONFIG, files=FILES).__enter__()
        # Loaded with the pointer elsewhere, the frame folds by itself first.
        cls.p.wait(lambda: cls.p.window_geometry("main")[2:] == (58, 58), timeout=60, what="the frame folded")
        # A link that leaves the page's folder is never followed.
        os.symlink("../secret.png", cls.p.path("photos/memo-1/outside.png"))

    def setUp(self):
        self.p.switch("main")
        self.expand()

    def expand(self):
        """Auto-collapse folds the frame once the pointer is elsewhere; a click on
        the launcher opens it and leaves the pointer over it."""
        p = self.p
        p.wait(lambda: p.find_all(".title-bar") or p.find_all(".compact-launcher"), timeout=60,
               what="the frame or its launcher")
        if p.find_all(".title-bar"):
            x, y, w, h = p.window_geometry("main")
            p.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
            return
        p.wait(lambda: p.window_geometry("main")[2:] == (58, 58), what="the launcher at rest")
        x, y, w, h = p.window_geometry("main")
        p.xdotool("mousemove", str(x + w // 2), str(y + h // 2))
        p.xdotool("click", "1")
        p.find(".title-bar", timeout=20)
        p.wait(lambda: p.window_geometry("main")[2:] != (58, 58), what="the frame expanded")
        x, y, w, h = p.window_geometry("main")
        p.xdotool("mousemove", str(x + w // 2), str(y + h // 2))

    def page_text(self):
        # The editor's text, through the view the library keeps on its content element.
        return self.p.script("return document.querySelector('.cm-content').cmTile.root.view.state.doc.toString();")

    def mode(self, name):
        """Switches mode and waits for the section's fade-in to end: until
        then its text reads as empty."""
        self.p.click(f".pen-tray .marker-{name}")
        self.p.wait(lambda: self.p.script(
            "const s = document.querySelector(arguments[0]); return !!s && getComputedStyle(s).opacity === '1'",
            f".{name}-section.is-active"), what=f"the {name} section shown")

    def open_memo(self, name):
        p = self.p
        if p.find(".board-top button[aria-expanded]").attr("aria-expanded") != "true":
            p.click(".board-top button[aria-expanded]")
        p.find_xpath(f"//li[contains(@class,'memo-row')][.//b[text()='{name}']]").click()
        p.gone(".folder-panel")

    def emit_changed(self, kind):
        """What the data-folder watcher sends when a file changed outside the program."""
        self.p.script("window.__tessarindo.invoke('event:emit', {event: 'data:changed', payload: {kind: arguments[0]}})",
                      kind)

    def write(self, rel, text):
        with open(self.p.path(rel), "w", encoding="utf-8") as f:
            f.write(text)

    def stored_tasks(self):
        return yaml.load(self.p.read("tasks.yaml"), Loader=DatesAsText)

    # ------------------------------------------------------------------

    def test_1_an_unreadable_task_file_leaves_everything_else_working(self):
        p = self.p
        # The board, its memo and the settings loaded; the unknown mode fell back to the board.
        p.find(".board-section.is-active")
        p.wait(lambda: self.page_text() == "メモの本文", what="the memo text")
        self.mode("tasks")
        text = p.find(".tasks-view .read-fault-text").text
        self.assertIn("tasks.yaml の 2 行目を読み込めませんでした", text)
        self.assertIn("タブ", text)
        p.click(".read-fault-open")
        opened = p.wait(lambda: open_or_none(os.path.join(p.home, "opened.txt")), what="the data folder opened")
        self.assertEqual(opened.removeprefix("file://"), p.data_dir)
        self.assertEqual(p.read("tasks.yaml"), TAB_TASKS)

        # Fixed by hand: read again at the watcher's word, and written only when the user acts.
        self.write("tasks.yaml", TAB_TASKS.replace("\t", "  "))
        self.emit_changed("tasks")
        p.find_xpath("//span[@class='task-title' and text()='タブで字下げ']")
        self.assertEqual(p.read("tasks.yaml"), TAB_TASKS.replace("\t", "  "))

        # A mapping where the list belongs is refused and left alone, also when entering TASK again.
        self.write("tasks.yaml", "title: 一覧ではない\n")
        self.mode("board")
        self.mode("tasks")
        self.assertIn("リストの形になっていない", p.find(".read-fault-text").text)
        self.assertEqual(p.read("tasks.yaml"), "title: 一覧ではない\n")

    def test_2_malformed_entries_are_read_and_kept(self):
        p = self.p
        self.mode("tasks")
        self.write("tasks.yaml", "\n".join([
            "- 牛乳",
            "- null",
            "- title: IDなし",
            "  done: false",
            "- id: same",
            "  title: 双子の一",
            "  done: false",
            "  order: 1",
            "- id: same",
            "  title: 双子の二",
            "  done: false",
            "  order: 2",
            "- id: odd",
            "  title: 日付が変",
            "  done: 'no'",
            "  due: 2026-13-45",
            "  dueTime: '25:99'",
            "  order: 3",
            "  note: 手で書いたメモ",
            "",
        ]))
        self.emit_changed("tasks")
        for title in ("牛乳", "IDなし", "双子の一", "双子の二", "日付が変"):
            p.find_xpath(f"//li[contains(@class,'task-row')][.//span[@class='task-title' and text()='{title}']]")
        odd = p.find("li.task-row[data-id='odd']")
        self.assertNotIn("25:99", odd.text)
        self.assertNotIn("2/15", odd.text)

        # Ids were given and saved; what the user wrote is still there.
        def saved():
            tasks = self.stored_tasks()
            return tasks if isinstance(tasks, list) and all(isinstance(t, dict) and t.get("id") for t in tasks) else None
        tasks = p.wait(saved, timeout=15, what="the repaired list saved")
        self.assertEqual([t["title"] for t in tasks], ["牛乳", "IDなし", "双子の一", "双子の二", "日付が変"])
        self.assertEqual(len({t["id"] for t in tasks}), 5)
        odd_stored = next(t for t in tasks if t["id"] == "odd")
        self.assertEqual((odd_stored["due"], odd_stored["dueTime"], odd_stored["done"], odd_stored["note"]),
                         ("2026-13-45", "25:99", "no", "手で書いたメモ"))

        # Ticking one twin marks that one only.
        p.find_xpath("//li[contains(@class,'task-row')][.//span[text()='双子の一']]"
                     "//button[@role='checkbox'][@aria-checked='false']").click()
        def done_flags():
            tasks = self.stored_tasks()
            flags = {t["title"]: t["done"] for t in tasks}
            return flags if flags["双子の一"] is True else None
        self.assertIs(p.wait(done_flags, timeout=15, what="one twin done")["双子の二"], False)

    def test_3_settings_show_what_is_in_force(self):
        p = self.p
        # The shell draws the window at the opacity in force (its pixels are
        # read in e2e_window_life); the card shows the value it was given.
        p.click(".title-bar button[aria-label='設定']")
        label = p.wait(lambda: "透明度" in p.find(".settings-card").text and p.find(".settings-card").text,
                       what="the settings card drawn")
        self.assertIn("透明度 50%", label)
        self.assertIn("ライト → ダーク", label)
        refusal = p.wait(lambda: p.find(".settings-card .settings-error").text, what="the refusal under the hotkey row")
        self.assertIn("クイック入力のホットキーを登録できません", refusal)
        p.click(".title-bar button[aria-label='設定']")
        p.gone(".settings-card")

    def test_4_many_and_duplicate_folders(self):
        p = self.p
        self.mode("board")
        p.click(".board-top button[aria-expanded]")
        chips = p.find_all(".folder-chip")
        self.assertEqual(len(chips), 200)
        chips[1].click()
        p.wait(lambda: len(p.find_all(".folder-chip.on")) == 1, what="one chip highlighted")
        chips[0].click()
        # The folder tools and the memo list stay within reach.
        for css in (".folder-tools .board-chip.danger", ".memo-list"):
            reachable = p.script(
                "const e = document.querySelector(arguments[0]); const r = e.getBoundingClientRect();"
                "const hit = document.elementFromPoint(r.left + r.width / 2, r.top + Math.min(r.height / 2, 10));"
                "return r.bottom <= innerHeight + 1 && (hit === e || e.contains(hit));", css)
            self.assertTrue(reachable, css)
        ids = p.wait(lambda: [f["id"] for f in yaml.safe_load(p.read("boards/index.yaml"))["folders"]][:3]
                     if yaml.safe_load(p.read("boards/index.yaml"))["folders"][1]["id"] != 1 else None,
                     timeout=15, what="the index saved with fresh folder ids")
        # The repeated id 1 took a new one in the range of new ids, unlike every other.
        self.assertEqual([ids[0], ids[2]], [1, 2])
        self.assertTrue(2 ** 24 <= ids[1] < 2 ** 32, ids)
        p.click(".board-top button[aria-expanded]")

    def test_5_a_shift_jis_page_opens_read_only_and_converts(self):
        p = self.p
        self.mode("board")
        self.open_memo("古いメモ")
        notice = p.find(".encoding-notice")
        self.assertIn("UTF-8 ではない", notice.text)
        self.assertEqual(p.find(".cm-content").attr("contenteditable"), "false")
        self.assertEqual(self.page_text(), "買い物\n牛乳と卵")
        time.sleep(0.6)  # longer than a page's save delay: nothing may have been written
        with open(p.path("boards/board-2.md"), "rb") as f:
            self.assertEqual(f.read(), SHIFT_JIS_PAGE)
        notice.find("button").click()
        p.gone(".encoding-notice")
        p.wait(lambda: p.read("boards/board-2.md") == "買い物\n牛乳と卵", what="the page rewritten as UTF-8")
        with open(p.path("photos/_deleted/board-2.md"), "rb") as f:
            self.assertEqual(f.read(), SHIFT_JIS_PAGE)
        p.wait(lambda: p.find(".cm-content").attr("contenteditable") == "true", what="the page editable again")

    def test_6_photos_with_hand_copied_names(self):
        p = self.p
        self.mode("board")
        self.open_memo("本文")
        p.wait(lambda: len(p.find_all(".photo-cell")) == 2, what="the two plain photos shown")
        p.wait(lambda: p.find(".photo-note").text == "1枚の写真を読み込めませんでした", what="the unreadable count")

        # A JPEG cut short, pasted.
        p.async_script("""
            const done = arguments[arguments.length - 1];
            const canvas = document.createElement('canvas');
            canvas.width = 64; canvas.height = 64;
            const g = canvas.getContext('2d');
            g.fillStyle = '#c33'; g.fillRect(0, 0, 64, 64);
            canvas.toBlob(async (blob) => {
              const bytes = new Uint8Array(await blob.arrayBuffer());
              const cut = new File([bytes.slice(0, Math.floor(bytes.length * 0.7))], 'cut.jpg', {type: 'image/jpeg'});
              const data = new DataTransfer();
              data.items.add(cut);
              document.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
              done(true);
            }, 'image/jpeg', 0.9);
        """)
        # The engine here decodes nothing of a cut JPEG: it is refused, and the notice says why.
        p.wait(lambda: p.find(".photo-note").text == "写真を追加できませんでした（1枚は一部が欠けた画像です）",
               what="the cut-short notice")
        self.assertEqual(len(p.find_all(".photo-cell")), 2)
        self.assertFalse([n for n in os.listdir(p.path("photos/memo-1")) if n.endswith(".jpg")])

    def test_7_a_view_that_fails_keeps_its_fault_to_itself(self):
        p = self.p
        self.mode("board")

        def rebuild():
            # Folding and opening the frame builds the mode views afresh.
            p.click(".title-bar button[aria-label='パネルを閉じる']")
            p.wait(lambda: p.window_geometry("main")[2:] == (58, 58), what="the frame folded")
            self.expand()

        # A facility the memo editor needs is missing while the views are built.
        p.script("window.__kept = window.MutationObserver; window.MutationObserver = undefined;")
        rebuild()
        fault = p.find(".board-section .view-fault").text
        self.assertTrue(fault.startswith("この画面を表示できませんでした: "), fault)
        self.mode("tasks")
        p.find(".tasks-section.is-active .tasks-view")
        p.script("window.MutationObserver = window.__kept;")
        self.mode("board")
        rebuild()
        p.find(".board-section .cm-content")
        p.gone(".board-section .view-fault")


class DatesAsText(yaml.SafeLoader):
    """Reads dates as the text they are (an impossible date would not load)."""


DatesAsText.yaml_implicit_resolvers = {
    first: [(tag, regexp) for tag, regexp in resolvers if tag != "tag:yaml.org,2002:timestamp"]
    for first, resolvers in yaml.SafeLoader.yaml_implicit_resolvers.items()
}


def open_or_none(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read() or None
    except FileNotFoundError:
        return None


if __name__ == "__main__":
    unittest.main(verbosity=2)
