// Prints keystroke cost on the memo board in Chromium, on pages of 100,
// 1,000, 5,000 and 20,000 lines, next to a bare text field of the same size.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { it } from 'vitest';
import { boardFiles } from '../e2e/board-fixtures';
import { startHarness } from '../e2e/harness';

const measure = readFileSync(join(import.meta.dirname, 'board-keystroke.js'), 'utf8');

it('keystroke on the memo board in Chromium', async () => {
  const harness = await startHarness();
  try {
    for (const lines of [100, 1000, 5000, 20_000]) {
      const page = await harness.open({ files: boardFiles({ 1: '' }) });
      await page.locator('.cm-content').waitFor();
      const result = await page.evaluate(([source, n]) => (0, eval)(source as string)(n, 60), [measure, lines] as const);
      console.log(`chromium ${JSON.stringify(result)}`);
      await page.close();
    }
  } finally {
    await harness.close();
  }
});
