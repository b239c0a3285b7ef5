// The AI mode view in Chromium against the built bundle, with the fake
// bridge standing in for the shell and its browser pane.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { harnessForFile } from './harness';

const harness = harnessForFile();

type Call = Record<string, unknown>;
const callsOf = (page: Page, name: string) =>
  page.evaluate((n) => window.__fake.callsOf(n), name) as Promise<Call[]>;
const emit = (page: Page, event: string, payload: unknown = null) =>
  page.evaluate(([e, p]) => window.__fake.emit(e as string, p), [event, payload]);
const countOf = async (page: Page, name: string) => (await callsOf(page, name)).length;
const waitForCalls = (page: Page, name: string, atLeast: number) =>
  expect.poll(() => countOf(page, name), { timeout: 10_000 }).toBeGreaterThanOrEqual(atLeast);
const areaRect = (page: Page) =>
  page.locator('.browser-view').evaluate((e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
const field = (page: Page) => page.getByRole('textbox', { name: 'アドレス' });
const twoFrames = (page: Page) =>
  page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

/** Advances a paused clock in small steps until `read` gives `value`. */
async function runUntil(page: Page, read: () => Promise<unknown>, value: unknown) {
  await expect
    .poll(async () => {
      await page.clock.runFor(20);
      return read();
    }, { timeout: 10_000 })
    .toBe(value);
}

const IN_AI = { config: { mode: 'ai', autoCollapse: false } };

describe('AI mode view in Chromium', { timeout: 60_000 }, () => {
  it('places the pane at most once per frame, the first time with the start page, never below 80 px', async () => {
    const page = await harness.open({ pausedClock: true, files: IN_AI });
    // Start-up, the section animation and the 250 / 600 / 1,200 ms timers.
    await runUntil(page, () => page.locator('.browser-view').count(), 1);
    for (let ms = 0; ms < 1500; ms += 50) await page.clock.runFor(50);
    await waitForCalls(page, 'browser_show', 2);
    const shows = await callsOf(page, 'browser_show');
    expect(shows[0].url).toBe('https://claude.ai/new');
    expect(shows.slice(1).filter((c) => 'url' in c)).toEqual([]);
    expect(shows.at(-1)!.bounds).toEqual(await areaRect(page));

    // A burst of resize events within one frame gives one placement.
    const before = await countOf(page, 'browser_show');
    await page.evaluate(() => {
      for (let i = 0; i < 100; i++) window.dispatchEvent(new Event('resize'));
    });
    await page.clock.runFor(20);
    expect(await countOf(page, 'browser_show')).toBe(before + 1);
    await page.clock.runFor(100);
    expect(await countOf(page, 'browser_show')).toBe(before + 1);

    // An area under 80 CSS pixels high is neither placed nor hidden.
    await page.setViewportSize({ width: 342, height: 150 });
    await expect.poll(async () => (await areaRect(page)).height).toBeLessThan(80);
    for (let i = 0; i < 5; i++) await page.clock.runFor(20);
    expect(await countOf(page, 'browser_show')).toBe(before + 1);
    expect(await countOf(page, 'browser_hide')).toBe(0);

    // Back to full size: placed again at the new rectangle, without an address.
    await page.setViewportSize({ width: 342, height: 480 });
    await expect.poll(async () => {
      await page.clock.runFor(20);
      return (await callsOf(page, 'browser_show')).at(-1)!.bounds;
    }).toEqual(await areaRect(page));
    expect((await callsOf(page, 'browser_show')).slice(1).filter((c) => 'url' in c)).toEqual([]);
    await page.close();
  });

  it('hides the pane on a mode change and under the settings overlay, and shows it again in place', async () => {
    const page = await harness.open({ files: IN_AI });
    await waitForCalls(page, 'browser_show', 1);

    await emit(page, 'hotkey:mode', 'tasks');
    await waitForCalls(page, 'browser_hide', 1);
    const shown = await countOf(page, 'browser_show');
    await emit(page, 'hotkey:mode', 'ai');
    await waitForCalls(page, 'browser_show', shown + 1);

    const settings = page.getByRole('button', { name: '設定', exact: true });
    const hides = await countOf(page, 'browser_hide');
    await settings.click();
    await waitForCalls(page, 'browser_hide', hides + 1);
    await expect.poll(() => page.locator('.browser-view').innerText()).toBe('設定を閉じると戻ります');
    const underOverlay = await countOf(page, 'browser_show');

    await settings.click();
    await expect.poll(() => page.locator('.browser-view').innerText()).toBe('');
    await waitForCalls(page, 'browser_show', underOverlay + 1);
    await expect
      .poll(async () => (await callsOf(page, 'browser_show')).at(-1)!.bounds, { timeout: 10_000 })
      .toEqual(await areaRect(page));
    // Only the very first placement carried an address: the page is kept.
    expect((await callsOf(page, 'browser_show')).filter((c) => 'url' in c)).toHaveLength(1);
    await page.close();
  });

  it('a view rebuilt under the open settings card keeps the pane hidden, and the pane keeps its page', async () => {
    const page = await harness.open({ files: IN_AI });
    await waitForCalls(page, 'browser_show', 1);
    await page.getByRole('button', { name: 'ChatGPT', exact: true }).click();
    await expect.poll(() => field(page).inputValue()).toBe('https://chatgpt.com/');
    await page.getByRole('button', { name: '設定', exact: true }).click();
    await waitForCalls(page, 'browser_hide', 1);

    // Locked and unlocked with the card still up: the AI view is built anew.
    await emit(page, 'hotkey:lock');
    await expect.poll(() => page.locator('.lock-panel').count()).toBe(1);
    const shown = await countOf(page, 'browser_show');
    await emit(page, 'hotkey:lock');
    await expect.poll(() => page.locator('.browser-view').innerText()).toBe('設定を閉じると戻ります');
    // Past the view's last settle timer (1,200 ms): still nothing placed.
    await page.waitForTimeout(1500);
    expect(await countOf(page, 'browser_show')).toBe(shown);

    // The new view shows the pane's page and never sends the pane back to the start page.
    await expect.poll(() => field(page).inputValue()).toBe('https://chatgpt.com/');
    await page.getByRole('button', { name: '設定', exact: true }).click();
    await waitForCalls(page, 'browser_show', shown + 1);
    expect((await callsOf(page, 'browser_show')).filter((c) => 'url' in c)).toHaveLength(1);
    await page.close();
  });

  it('the pane follows its area when the note line takes room above it', async () => {
    const page = await harness.open({
      files: { ...IN_AI, boards: { 1: 'メモ' } },
      context: { permissions: ['clipboard-read', 'clipboard-write'] },
    });
    await waitForCalls(page, 'browser_show', 1);
    await expect
      .poll(async () => (await callsOf(page, 'browser_show')).at(-1)!.bounds, { timeout: 10_000 })
      .toEqual(await areaRect(page));
    const before = await areaRect(page);
    await page.getByRole('button', { name: 'メモをコピー', exact: true }).click();
    await expect.poll(() => page.locator('.ab-note').count()).toBe(1);
    const after = await areaRect(page);
    expect(after.y).toBeGreaterThan(before.y);
    await expect
      .poll(async () => (await callsOf(page, 'browser_show')).at(-1)!.bounds, { timeout: 10_000 })
      .toEqual(after);
    await page.close();
  });

  it('follows page addresses except while editing; Enter, chips and Escape', async () => {
    const page = await harness.open({ files: IN_AI });
    await waitForCalls(page, 'browser_show', 1);
    const address = field(page);
    expect(await address.getAttribute('placeholder')).toBe('URL か検索したい言葉');
    expect(await address.getAttribute('spellcheck')).toBe('false');

    await emit(page, 'browser:url', 'https://example.com/a');
    await expect.poll(() => address.inputValue()).toBe('https://example.com/a');

    // Focus selects the whole text, so typing replaces it; page loads wait.
    await address.click();
    await page.keyboard.type('天気 東京');
    await emit(page, 'browser:url', 'https://example.com/b');
    await twoFrames(page);
    expect(await address.inputValue()).toBe('天気 東京');

    // A failed navigation shows its message and keeps the typed text. (A
    // successful placement would clear the message, so placements wait.)
    await page.evaluate(() => {
      window.__fake.hold('browser_show');
      window.__fake.fail('browser_navigate', 'URL が空です', 1);
    });
    await page.keyboard.press('Enter');
    await expect.poll(() => page.locator('.ab-note.err').count()).toBe(1);
    expect(await page.locator('.ab-note.err').innerText()).toBe('URL が空です');
    expect(await address.inputValue()).toBe('天気 東京');
    expect((await callsOf(page, 'browser_navigate')).at(-1)).toEqual({ url: '天気 東京' });
    await page.evaluate(() => window.__fake.release('browser_show'));

    // After Enter the field keeps its focus but follows the pane again.
    await emit(page, 'browser:url', 'https://example.com/c');
    await expect.poll(() => address.inputValue()).toBe('https://example.com/c');
    expect(await address.evaluate((e) => e === document.activeElement)).toBe(true);

    // A chip navigates; success shows the answered address and clears the error.
    await page.getByRole('button', { name: 'ChatGPT', exact: true }).click();
    await expect.poll(() => address.inputValue()).toBe('https://chatgpt.com/');
    await expect.poll(() => page.locator('.ab-note').count()).toBe(0);
    expect(await page.locator('.ab-chips button').allInnerTexts()).toEqual([
      'Claude', 'ChatGPT', 'Google', 'メモをコピー',
    ]);

    // Escape puts back the pane's current address and leaves the field.
    await address.click();
    await page.keyboard.type('half-typed');
    await page.keyboard.press('Escape');
    await expect.poll(() => address.inputValue()).toBe('https://chatgpt.com/');
    expect(await address.evaluate((e) => e === document.activeElement)).toBe(false);

    // The bar buttons send their actions and ignore failures.
    await page.evaluate(() => window.__fake.fail('browser_action', 'ブラウザが開いていません'));
    for (const name of ['戻る', '進む', '再読み込み']) await page.getByRole('button', { name, exact: true }).click();
    await expect.poll(() => callsOf(page, 'browser_action')).toEqual([
      { action: 'back' }, { action: 'forward' }, { action: 'reload' },
    ]);
    expect(await page.locator('.ab-note').count()).toBe(0);
    await page.close();
  });

  it('copies the memo with its note for 2,600 ms; an empty memo cannot be copied', async () => {
    const cases = [
      { content: 'メモ本文\n- 行', enabled: true },
      { content: ' \u3000\n\t', enabled: false },
    ];
    for (const { content, enabled } of cases) {
      const page = await harness.open({
        pausedClock: true,
        files: { ...IN_AI, boards: { 1: content } },
        context: { permissions: ['clipboard-read', 'clipboard-write'] },
      });
      const chip = page.getByRole('button', { name: 'メモをコピー', exact: true });
      await runUntil(page, () => chip.count(), 1);
      expect(await chip.getAttribute('title')).toBe('開いているメモをコピーします。AI の入力欄で Ctrl+V');
      await expect.poll(() => chip.isEnabled()).toBe(enabled);
      if (!enabled) {
        await page.close();
        continue;
      }
      await chip.click();
      await expect.poll(() => page.locator('.ab-note').count()).toBe(1);
      expect(await page.locator('.ab-note').innerText()).toBe('メモをコピーしました。Ctrl+V で貼れます');
      expect(await page.locator('.ab-note').getAttribute('class')).toBe('ab-note');
      expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(content);
      await page.clock.runFor(2500);
      expect(await page.locator('.ab-note').count()).toBe(1);
      await page.clock.runFor(150);
      await expect.poll(() => page.locator('.ab-note').count()).toBe(0);
      await page.close();
    }
  });

  it('a clipboard that refuses gives "コピーできませんでした"', async () => {
    const page = await harness.open({
      files: { ...IN_AI, boards: { 1: 'x' } },
      setup: `navigator.clipboard.writeText = () => Promise.reject(new Error('denied'));`,
    });
    await page.getByRole('button', { name: 'メモをコピー', exact: true }).click();
    await expect.poll(() => page.locator('.ab-note').count()).toBe(1);
    expect(await page.locator('.ab-note').innerText()).toBe('コピーできませんでした');
    await page.close();
  });

  it('a placement failure shows in the error note until the next successful placement', async () => {
    const page = await harness.open({
      files: IN_AI,
      setup: `fake.fail('browser_show', 'ブラウザを開けませんでした: no web view');`,
    });
    await expect.poll(() => page.locator('.ab-note.err').count(), { timeout: 10_000 }).toBe(1);
    expect(await page.locator('.ab-note.err').innerText()).toBe('ブラウザを開けませんでした: no web view');
    // The next placement request tries again.
    await page.evaluate(() => window.__fake.fail('browser_show', null));
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    await expect.poll(() => page.locator('.ab-note').count(), { timeout: 10_000 }).toBe(0);
    await page.close();
  });
});
