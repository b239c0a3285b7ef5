"""The memo board in the real program, driven through its own document.

Typed text reaches the page file after the page delay; a new folder and page
reach the memo index; images pasted into the real web engine are converted
by it and stored; a removed photo moves to the trash folder.
"""
import base64
import os
import subprocess
import tempfile
import unittest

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
document.querySelector('.memo-input').dispatchEvent(event);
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


class BoardTest(unittest.TestCase):
    def setUp(self):
        self.fixtures = tempfile.TemporaryDirectory()
        self.addCleanup(self.fixtures.cleanup)

    def start(self):
        program = Program(config=CONFIG)
        p = program.__enter__()
        self.addCleanup(program.__exit__, None, None, None)
        p.switch("main")
        p.find(".memo-input", timeout=30)
        return p

    def photos(self, p, memo_id=1):
        folder = os.path.join(p.data_dir, "photos", f"memo-{memo_id}")
        return sorted(os.listdir(folder)) if os.path.isdir(folder) else []

    def test_typed_text_reaches_the_page_file(self):
        p = self.start()
        editor = p.find(".memo-input")
        editor.click()
        editor.type("# 買い物\ue007- 牛乳を買う\ue007日本語")
        page = os.path.join(p.data_dir, "boards", "board-1.md")

        def written():
            try:
                with open(page, encoding="utf-8") as f:
                    return f.read() == "# 買い物\n- 牛乳を買う\n日本語"
            except FileNotFoundError:
                return False

        p.wait(written, timeout=15, what="the typed text in board-1.md")
        p.wait(lambda: p.find(".board-count").text == "17 字", what="the character count")
        kinds = p.script("return [...document.querySelectorAll('.memo-layer .ln')].map((l) => l.className)")
        self.assertEqual(kinds, ["ln ln-heading", "ln ln-bullet", "ln ln-plain"])

    def test_new_folder_and_page_reach_the_index(self):
        p = self.start()
        p.find_xpath("//button[normalize-space()='フォルダ']").click()
        p.find_xpath("//button[normalize-space()='＋フォルダ']").click()
        p.find_xpath("//button[normalize-space()='＋メモ']").click()
        index = os.path.join(p.data_dir, "boards", "index.yaml")

        def indexed():
            try:
                with open(index, encoding="utf-8") as f:
                    text = f.read()
            except FileNotFoundError:
                return False
            return "フォルダ 2" in text and "メモ 1" in text and "activeMemoId: 2" in text

        p.wait(indexed, timeout=15, what="the new folder and page in index.yaml")
        p.wait(lambda: os.path.exists(os.path.join(p.data_dir, "boards", "board-2.md")), what="board-2.md")

    def test_pasted_images_are_converted_and_stored(self):
        big = fixture(self.fixtures.name, "big.jpg", "-size", "4000x3000", "xc:#3060c0",
                      "-fill", "#e02020", "-draw", "rectangle 1000,750 3000,2250", "-quality", "92")
        shot = fixture(self.fixtures.name, "shot.png", "-size", "800x600", "xc:#3060c0",
                       "-fill", "#e02020", "-draw", "rectangle 200,150 600,450")
        clear = fixture(self.fixtures.name, "clear.png", "-size", "2000x2000", "xc:none",
                        "-fill", "#e02020", "-draw", "rectangle 500,500 1500,1500")
        self.assertLess(os.path.getsize(shot), 1_048_576)
        p = self.start()
        stored = []
        for path, kind in ((big, "image/jpeg"), (shot, "image/png"), (clear, "image/png")):
            with open(path, "rb") as f:
                data = base64.b64encode(f.read()).decode()
            self.assertTrue(p.script(PASTE, data, os.path.basename(path), kind), "the paste was taken")
            p.wait(lambda: len(self.photos(p)) == len(stored) + 1, timeout=60, what=f"{path} stored")
            stored = self.photos(p)
        folder = os.path.join(p.data_dir, "photos", "memo-1")
        files = [os.path.join(folder, n) for n in self.photos(p)]
        self.assertEqual([os.path.splitext(f)[1] for f in files], [".jpg", ".png", ".jpg"])
        self.assertEqual(identify(files[0]), (1280, 960, "JPEG"))
        with open(shot, "rb") as a, open(files[1], "rb") as b:
            self.assertEqual(a.read(), b.read(), "the small PNG is kept byte for byte")
        self.assertEqual(identify(files[2]), (1280, 1280, "JPEG"))
        self.assertTrue(all(c >= 250 for c in pixel(files[2], 10, 10)), "transparent turned white")
        red = pixel(files[2], 640, 640)
        self.assertTrue(red[0] > 200 and red[1] < 60, f"the middle stays red: {red}")
        p.wait(lambda: len(p.find_all(".photo-cell")) == 3, what="three thumbnails")

    def test_removed_photo_moves_to_the_trash(self):
        shot = fixture(self.fixtures.name, "one.png", "-size", "40x30", "xc:#3060c0")
        p = self.start()
        with open(shot, "rb") as f:
            p.script(PASTE, base64.b64encode(f.read()).decode(), "one.png", "image/png")
        p.wait(lambda: len(self.photos(p)) == 1, timeout=30, what="the photo stored")
        name = self.photos(p)[0]
        p.wait(lambda: len(p.find_all(".photo-remove")) == 1, what="the thumbnail")
        # The × shows on hover or focus; a script click reaches it either way.
        p.script("document.querySelector('.photo-remove').click()")
        p.find_xpath("//button[normalize-space()='外す']").click()
        trash = os.path.join(p.data_dir, "photos", "_deleted", f"memo-1-{name}")
        p.wait(lambda: os.path.exists(trash), timeout=15, what="the photo in _deleted")
        self.assertEqual(self.photos(p), [])
        p.wait(lambda: p.find(".photo-note").text == "削除しました（photos/_deleted に残ります）", what="the notice")


if __name__ == "__main__":
    unittest.main()
