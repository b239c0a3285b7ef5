"""Japanese and brand texts render in the bundled faces in the real program,
main and quick documents alike, never in empty boxes of a fallback font.

Each font stack is measured against the bundled face it must end in: a
sample in the stack has exactly the width of the same sample in the bundled
face, once that face reports it has the sample's glyphs (document.fonts).
A stack that skipped the bundled face would draw the sample in some other
font (or as empty boxes) at another width.
"""
import unittest

from program import SharedProgram

# document, stack variable, bundled faces, weight, sample
STACKS = [
    ("main", "--font-ui", '"Noto Sans JP"', 400, "明日15時 歯医者 Tessarindo クイック入力"),
    ("main", "--font-brand", '"Inter", "Noto Sans JP"', 800, "TESSARINDO BOARD TASK ロック中"),
    ("main", "--font-mono", '"Noto Sans JP"', 500, "Ctrl + Shift + L ボード・タスク・会話"),
    ("quick", "--font-ui", '"Noto Sans JP"', 400, "タスクに追加 メモに追記 Enter"),
]

MEASURE = """
const [stackName, faces, weight, text, done] = arguments;
const stack = getComputedStyle(document.documentElement).getPropertyValue(stackName).trim();
const size = '20px';
const span = (family) => {
  const s = document.createElement('span');
  s.style.cssText = 'position:fixed;left:0;top:0;white-space:nowrap;letter-spacing:0;visibility:hidden;'
    + `font-family:${family};font-weight:${weight};font-size:${size}`;
  s.textContent = text;
  document.body.appendChild(s);
  return s;
};
document.fonts.load(`${weight} ${size} ${faces}`, text).then(() => {
  const [inStack, inFaces] = [span(stack), span(faces)];
  const widths = [inStack.getBoundingClientRect().width, inFaces.getBoundingClientRect().width];
  inStack.remove();
  inFaces.remove();
  done({stack, widths, loaded: document.fonts.check(`${weight} ${size} ${faces}`, text)});
}, (e) => done({error: String(e)}));
"""


class Fonts(SharedProgram):
    def test_stacks_end_in_the_bundled_faces(self):
        p = self.p
        for label, stack, faces, weight, text in STACKS:
            with self.subTest(document=label, stack=stack):
                p.switch(label)
                p.wait(lambda: p.script("return document.fonts.status === 'loaded' && !!document.body"),
                       timeout=30, what=f"the {label} document")
                seen = p.async_script(MEASURE, stack, faces, weight, text)
                self.assertTrue(seen.get("loaded"), seen)
                self.assertAlmostEqual(seen["widths"][0], seen["widths"][1], delta=0.5, msg=seen)
                self.assertGreater(seen["widths"][0], 0, seen)

    def test_pen_labels_clear_the_caps(self):
        p = self.p
        p.switch("main")
        p.find(".pen-tray .marker", timeout=60)
        p.wait(lambda: p.script("return document.fonts.status === 'loaded'"), what="fonts loaded")
        # An inactive pen keeps its cap on; a label in a wide fallback face
        # would run under the cap ("BOARD" read as "3OARD").
        labels = {}
        for name, mode in (("タスクリスト", "tasks"), ("ホワイトボード", "board")):
            p.click(f".pen-tray button[aria-label='{name}']")
            p.find(f".window.mode-{mode}")
            labels.update(p.wait(lambda: p.script("""
                const pens = [...document.querySelectorAll('.marker:not(.is-active)')];
                const still = pens.every((m) => getComputedStyle(m.querySelector('.marker-cap')).opacity === '1');
                return pens.length === 2 && still && Object.fromEntries(pens.map((m) => {
                  const label = m.querySelector('.marker-body');
                  const range = document.createRange();
                  range.selectNodeContents(label);
                  const text = range.getBoundingClientRect();
                  const cap = m.querySelector('.marker-cap').getBoundingClientRect();
                  const body = label.getBoundingClientRect();
                  return [label.textContent, [text.left - cap.right, body.right - text.right]];
                }));"""), what=f"the capped pens beside {mode}"))
        self.assertEqual(sorted(labels), ["AI", "BOARD", "TASK"])
        for label, (clear_of_cap, inside_pen) in labels.items():
            self.assertGreaterEqual(clear_of_cap, -0.5, f"{label} runs under its cap")
            self.assertGreaterEqual(inside_pen, -0.5, f"{label} runs out of its pen")


if __name__ == "__main__":
    unittest.main(verbosity=2)
