"""The memo board in the real program, driven through its own document.

Typed text reaches the page file after the page delay; images pasted into the
real web engine are converted by it and stored; a removed photo moves to the
trash folder; a new folder and page reach the memo index, and the page made
by a click on ＋メモ takes the typing that follows.

One program serves the whole class; the tests run in the order of their
names and each builds on the page the earlier ones left.
"""
import base64
import os
import re
import subprocess
import tempfile
import unittest

import hand
from program import Program

CONFIG = {"autoCollapse": False}
CONVERT = "/usr/bin/convert"

# Fires a paste carrying one image file at the editor, the way the engine's
# own clipboard would. Where the engine cannot build clipboard data with a
# file by script, an event carrying the same file stands in for it.
PASTE = """
const [data, name, type] = arguments;
const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
const file = new File([bytes], name, { type });
let event = null;
try {
  const transfer = new DataTransfer();
  transfer.items.add(file);
  event = new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true, cancelable: true });
  if (!event.clipboardData || event.clipboardData.files.length !== 1) event = null;
} catch (e) {
  event = null;
}
if (!event) {
  event = new Event('paste', { bubbles: true, cancelable: true });
  Object.defineProperty(event, 'clipboardData', { value: { files: [file], items: [], types: ['Files'] } });
}
document.querySelector('.cm-content').dispatchEvent(event);
return event.defaultPrevented;
"""


def fixture(folder, name, *draw):
    """Draws an image file with ImageMagick; answers its path."""
    path = os.path.join(folder, name)
    subprocess.run([CONVERT, *draw, path], check=True)
    return path


def identify(path):
    out = subprocess.run(["identify", "-format", "%w %h %m", path], check=True, capture_output=True, text=True)
    width, height, kind = out.stdout.split()
    return int(width), int(height), kind


def pixel(path, x, y):
    """The colour at (x, y) as an (r, g, b) tuple of 0..255."""
    out = subprocess.run(
        [CONVERT, path, "-depth", "8", "-crop", f"1x1+{x}+{y}", "+repage", "-format", "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"],
        check=True, capture_output=True, text=True)
    return tuple(int(v) for v in out.stdout.split())


class Board(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.fixtures = tempfile.TemporaryDirectory()
        cls.p = Program(config=CONFIG).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.p.close()
        cls.fixtures.cleanup()

    def setUp(self):
        self.p.switch("main")
        self.p.find(".cm-content", timeout=60)

    def photos(self, memo_id=1):
        """The page's stored photos (a save in progress shows as a hidden temporary file: left out)."""
        folder = os.path.join(self.p.data_dir, "photos", f"memo-{memo_id}")
        names = os.listdir(folder) if os.path.isdir(folder) else []
        return sorted(n for n in names if not n.startswith(".") and n.lower().endswith((".jpg", ".png")))

    def holds(self, memo_id, text):
        """Whether the page's file holds exactly the text."""
        try:
            with open(os.path.join(self.p.data_dir, "boards", f"board-{memo_id}.md"), encoding="utf-8") as f:
                return f.read() == text
        except FileNotFoundError:
            return False

    def paste(self, path, kind):
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode()
        self.assertTrue(self.p.script(PASTE, data, os.path.basename(path), kind), "the paste was taken")

    def test_1_typed_text_reaches_the_page_file(self):
        p = self.p
        editor = p.find(".cm-content")
        editor.click()
        editor.type("# 買い物\ue007- 牛乳を買う\ue007日本語")
        p.wait(lambda: self.holds(1, "# 買い物\n- 牛乳を買う\n日本語"), timeout=15, what="the typed text in board-1.md")
        p.wait(lambda: p.find(".board-count").text == "17 字", what="the character count")
        kinds = p.script("return [...document.querySelectorAll('.cm-line')]"
                         ".map((l) => [...l.classList].find((c) => c.startsWith('ln-')))")
        self.assertEqual(kinds, ["ln-heading", "ln-bullet", "ln-plain"])

    def test_2_pasted_images_are_converted_and_stored(self):
        folder = self.fixtures.name
        big = fixture(folder, "big.jpg", "-size", "4000x3000", "xc:#3060c0",
                      "-fill", "#e02020", "-draw", "rectangle 1000,750 3000,2250", "-quality", "92")
        shot = fixture(folder, "shot.png", "-size", "800x600", "xc:#3060c0",
                       "-fill", "#e02020", "-draw", "rectangle 200,150 600,450")
        clear = fixture(folder, "clear.png", "-size", "2000x2000", "xc:none",
                        "-fill", "#e02020", "-draw", "rectangle 500,500 1500,1500")
        self.assertLess(os.path.getsize(shot), 1_048_576)
        p = self.p
        for count, (path, kind) in enumerate(((big, "image/jpeg"), (shot, "image/png"), (clear, "image/png")), 1):
            self.paste(path, kind)
            p.wait(lambda: len(self.photos()) == count, timeout=60, what=f"{path} stored")
        files = [os.path.join(p.data_dir, "photos", "memo-1", n) for n in self.photos()]
        self.assertEqual([os.path.splitext(f)[1] for f in files], [".jpg", ".png", ".jpg"])
        self.assertEqual(identify(files[0]), (1280, 960, "JPEG"))
        with open(shot, "rb") as a, open(files[1], "rb") as b:
            self.assertEqual(a.read(), b.read(), "the small PNG is kept byte for byte")
        self.assertEqual(identify(files[2]), (1280, 1280, "JPEG"))
        self.assertTrue(all(c >= 250 for c in pixel(files[2], 10, 10)), "transparent turned white")
        red = pixel(files[2], 640, 640)
        self.assertTrue(red[0] > 200 and red[1] < 60, f"the middle stays red: {red}")
        p.wait(lambda: len(p.find_all(".photo-cell")) == 3, what="three thumbnails")

    def test_3_removed_photo_moves_to_the_trash(self):
        p = self.p
        before = self.photos()
        self.paste(fixture(self.fixtures.name, "one.png", "-size", "40x30", "xc:#3060c0"), "image/png")
        p.wait(lambda: len(self.photos()) == len(before) + 1, timeout=30, what="the photo stored")
        name = next(n for n in self.photos() if n not in before)
        p.wait(lambda: len(p.find_all(".photo-remove")) == len(before) + 1, what="its thumbnail")
        # The × shows on hover or focus; a script click reaches it either way.
        p.script("document.querySelectorAll('.photo-remove')[arguments[0]].click()", len(before))
        p.find_xpath("//button[normalize-space()='外す']").click()
        trash = os.path.join(p.data_dir, "photos", "_deleted", f"memo-1-{name}")
        p.wait(lambda: os.path.exists(trash), timeout=15, what=f"{name} in _deleted")
        self.assertEqual(self.photos(), before)
        p.wait(lambda: p.find(".photo-note").text == "削除しました（photos/_deleted に残ります）", what="the notice")

    def test_4_new_folder_and_page_reach_the_index(self):
        p = self.p
        p.find_xpath("//button[normalize-space()='フォルダ']").click()
        p.find_xpath("//button[normalize-space()='＋フォルダ']").click()
        # A real click on ＋メモ, then letters and spaces typed: the new page
        # takes them all, and no space presses the button again.
        hand.click(p, p.find_xpath("//div[@class='folder-tools']/button[normalize-space()='＋メモ']"))
        p.gone(".folder-panel")
        p.xdotool("type", "--delay", "20", "one two three")
        index = os.path.join(p.data_dir, "boards", "index.yaml")

        def indexed():
            try:
                with open(index, encoding="utf-8") as f:
                    text = f.read()
            except FileNotFoundError:
                return False
            active = re.search(r"^activeMemoId: (\d+)$", text, re.M)
            # New ids are random (two machines must not pick the same one), never the next count.
            return "フォルダ 2" in text and active and active.group(1) != "1" and active.group(1) != "2" and active.group(1)

        new_id = p.wait(indexed, timeout=15, what="the new folder and page in index.yaml")
        p.wait(lambda: self.holds(new_id, "one two three"), timeout=15, what=f"the typing in board-{new_id}.md")
        self.assertEqual(p.editor(), "one two three")
        with open(index, encoding="utf-8") as f:
            self.assertEqual(f.read().count("folderId:"), 2, "one page added, no more")
        self.assertEqual(p.find(".board-page.on").attr("title"), "メモ 1")


if __name__ == "__main__":
    unittest.main()
