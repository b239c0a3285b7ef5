// Benchmark: bursts of 100 resize events against the AI view in Chromium
// (fake bridge): how many placements (browser_show) they cause, against the
// number of animation frames the burst spans. Prints figures; asserts nothing.
//   npx vitest bench --run e2e/pane-burst.bench.ts
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, bench, describe } from 'vitest';
import { startHarness, type Harness } from './harness';

let harness: Harness;
let page: Page;
const figures: Record<string, Array<{ frames: number; shows: number }>> = {};

beforeAll(async () => {
  harness = await startHarness();
  page = await harness.open({ files: { config: { mode: 'ai', autoCollapse: false } } });
  await page.locator('.browser-view').waitFor();
  await page.waitForTimeout(1500); // past the mode animation and the settle timers
}, 120_000);

afterAll(async () => {
  for (const [name, runs] of Object.entries(figures)) {
    const shows = runs.map((r) => r.shows);
    const worst = Math.max(...runs.map((r) => r.shows - r.frames));
    console.log(
      `${name}: ${runs.length} bursts of 100 resize events; browser_show per burst ` +
        `min ${Math.min(...shows)} max ${Math.max(...shows)}; frames spanned ` +
        `${Math.min(...runs.map((r) => r.frames))}-${Math.max(...runs.map((r) => r.frames))}; ` +
        `most shows beyond one per frame: ${Math.max(0, worst)}`,
    );
  }
  await harness.close();
}, 60_000);

/** Runs one burst in the page; `spread` puts each event in its own task. */
async function burst(name: string, spread: boolean) {
  const result = await page.evaluate(async (spreadOut) => {
    const fake = (window as unknown as { __fake: { callsOf(n: string): unknown[] } }).__fake;
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const before = fake.callsOf('browser_show').length;
    let frames = 0;
    let counting = true;
    const tick = () => {
      if (!counting) return;
      frames++;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    for (let i = 0; i < 100; i++) {
      window.dispatchEvent(new Event('resize'));
      if (spreadOut) await new Promise((r) => setTimeout(r, 0));
    }
    // Let the last requested frame run.
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    counting = false;
    return { frames, shows: fake.callsOf('browser_show').length - before };
  }, spread);
  (figures[name] ??= []).push(result);
}

describe('pane placement under resize bursts', () => {
  bench('100 events in one task', () => burst('one task', false), { iterations: 20, time: 0 });
  bench('100 events, one per task', () => burst('one per task', true), { iterations: 20, time: 0 });
});
