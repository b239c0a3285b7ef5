// The main document's start in Chromium against the built bundle: what the
// first paint and the content wait for, and what comes after them. Chunk
// requests are held at the server to show what each step does without.
import type { Page, Route } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { fake, harnessForFile } from './harness';

const harness = harnessForFile();
const KEEP_OPEN = { config: { autoCollapse: false } };

type Held = { asked: () => boolean; release: () => Promise<void> };

/** Holds the requests for the chunks whose names start with `name` until released. */
async function holdChunk(page: Page, name: string): Promise<Held> {
  const waiting: Route[] = [];
  let asked = false;
  let released = false;
  await page.route(new RegExp(`/assets/${name}-[^/]*\\.(js|css)$`), (route) =>
    (asked = true) && released ? route.continue() : void waiting.push(route),
  );
  return {
    asked: () => asked,
    release: async () => {
      released = true;
      await Promise.all(waiting.splice(0).map((route) => route.continue()));
    },
  };
}

describe('main document start in Chromium', { timeout: 60_000 }, () => {
  it('paints the start-up screen without any view code; the content waits for the current view only', async () => {
    const held: Record<string, Held> = {};
    const page = await harness.open({
      files: KEEP_OPEN,
      beforeLoad: async (p) => {
        for (const name of ['board-view', 'tasks-view', 'ai-view', 'settings-panel', 'search-card'])
          held[name] = await holdChunk(p, name);
      },
    });
    const { 'board-view': board, 'tasks-view': tasks, 'ai-view': ai, 'settings-panel': settings } = held;
    const search = held['search-card'];

    await page.locator('.startup-title').waitFor();
    // Asked for after that paint, while the store loads: every view's code, the current one first.
    await expect.poll(() => [board.asked(), tasks.asked(), ai.asked()]).toEqual([true, true, true]);
    await expect.poll(() => fake(page, (f) => f.callsOf('load_boards').length)).toBe(1);
    await expect.poll(() => page.evaluate(() => performance.getEntriesByName('tessarindo:first-render').length)).toBe(1);
    // Loaded store, board code held: still the start-up screen, never an empty section.
    expect(await page.locator('.title-bar, .board-section').count()).toBe(0);

    await board.release();
    await page.locator('.board-section.is-active .board-view').waitFor();
    // The AI view mounts with the surface once its code is there; the TASK view
    // only when its mode first shows.
    await tasks.release();
    await ai.release();
    await page.locator('.ai-section .ai-view').waitFor({ state: 'attached' });
    expect(await page.locator('.tasks-view').count()).toBe(0);
    await page.getByRole('button', { name: 'タスクリスト', exact: true }).click();
    await page.locator('.tasks-section.is-active .tasks-view').waitFor();
    // The cards' code comes when they first open.
    expect([settings.asked(), search.asked()]).toEqual([false, false]);

    await page.getByRole('button', { name: '設定', exact: true }).click();
    await expect.poll(() => settings.asked()).toBe(true);
    await settings.release();
    await page.locator('.settings-card').waitFor();

    await page.keyboard.press('Control+Shift+KeyF');
    await expect.poll(() => search.asked()).toBe(true);
    await search.release();
    await page.locator('.search-card').waitFor();
    await page.close();
  });
});
