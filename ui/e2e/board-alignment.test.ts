// The editor's text and the rendering layer put their glyphs on the same
// pixels: two screenshots of the editor, one showing only the input's own
// text, one only the layer, compared where they have ink.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { alignmentPage, EDITOR_ONLY, LAYER_ONLY, LAYER_SHIFTED } from './board-alignment';
import { boardFiles } from './board-fixtures';
import { startHarness, type Harness } from './harness';

let harness: Harness;
const shots = join(import.meta.dirname, 'screenshots');
const glyphDiff = readFileSync(join(import.meta.dirname, 'glyph-diff.js'), 'utf8');

beforeAll(async () => {
  mkdirSync(shots, { recursive: true });
  harness = await startHarness();
});
afterAll(() => harness?.close());

interface Diff {
  inkA: number;
  inkB: number;
  strayA: number;
  strayB: number;
}

async function shot(page: Page, style: string, name: string): Promise<string> {
  const added = await page.addStyleTag({ content: style });
  // Two frames, so the style has been painted.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const png = await page.locator('.memo-editor').screenshot({ animations: 'disabled', caret: 'hide' });
  writeFileSync(join(shots, name), png);
  await added.evaluate((el) => (el as Element).remove());
  return `data:image/png;base64,${png.toString('base64')}`;
}

const compare = (page: Page, a: string, b: string) =>
  page.evaluate(([source, x, y]) => (0, eval)(source)(x, y) as Promise<Diff>, [glyphDiff, a, b]);

describe('editor and rendering layer alignment in Chromium', { timeout: 150_000 }, () => {
  it('glyphs land on the same pixels, scrolled to the middle', async () => {
    const page = await harness.open({ files: boardFiles({ 1: alignmentPage() }) });
    const input = page.locator('.memo-input');
    await input.waitFor({ timeout: 90_000 });
    await page.evaluate(() => document.fonts.ready);
    const offset = await input.evaluate((el) => {
      el.scrollTop = (el.scrollHeight - el.clientHeight) / 2;
      return el.scrollTop;
    });
    expect(offset).toBeGreaterThan(1000);
    await page.waitForFunction((top) => document.querySelector('.memo-layer')!.scrollTop === top, offset);

    const editorOnly = await shot(page, EDITOR_ONLY, `board-align-editor.png`);
    const layerOnly = await shot(page, LAYER_ONLY, `board-align-layer.png`);
    const shifted = await shot(page, LAYER_SHIFTED, `board-align-shifted.png`);

    const same = await compare(page, editorOnly, layerOnly);
    const moved = await compare(page, editorOnly, shifted);
    console.log('chromium: aligned', same, 'shifted 2px', moved);
    expect(same.inkA).toBeGreaterThan(2000);
    expect(same.strayA + same.strayB).toBeLessThan(same.inkA * 0.002);
    // The comparison is not blind: two pixels off are seen.
    expect(moved.strayA + moved.strayB).toBeGreaterThan(same.strayA + same.strayB + 50);
    await page.close();
  });
});
