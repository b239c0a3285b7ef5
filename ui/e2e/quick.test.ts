// The quick input window's document in Chromium against the built bundle,
// with the fake bridge standing in for the shell.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { describeDue, parseTaskPhrase } from '../src/phrase';
import type { FakeFiles } from '../src/testing/fake-bridge';
import { fake, harnessForFile, until } from './harness';

const harness = harnessForFile();
const shots = join(import.meta.dirname, 'screenshots');
mkdirSync(shots, { recursive: true });

const input = (page: Page) => page.locator('.quick-input');
// The hint drawn over the empty input (the engine's own placeholder holds the words without dots).
const hint = (page: Page) => page.locator('.field-hint').textContent();
// What the status line shows: the flash, the error, the due preview or the hint.
const status = (page: Page) => page.locator('.quick-status :is(.quick-flash, .quick-error, .quick-due, .quick-hint)');

async function openQuick(files: FakeFiles = {}, setup = ''): Promise<Page> {
  const page = await harness.open({ label: 'quick', files, setup, context: { viewport: { width: 520, height: 104 } } });
  await input(page).waitFor();
  await page.evaluate(() => window.__fake.emit('quick:open', null));
  await page.waitForFunction(() => document.activeElement?.classList.contains('quick-input'));
  return page;
}

function expectedPreview(text: string): string {
  const now = new Date();
  const parsed = parseTaskPhrase(text, now);
  return `期限: ${describeDue(parsed.due!, now, parsed.dueTime, parsed.dueTime === undefined).label}`;
}

describe('quick input window in Chromium', { timeout: 30_000 }, () => {
  it('shows the target switch, the hint, the key help and the due preview', async () => {
    const page = await openQuick({ tasks: [] });
    expect(await page.getByRole('group', { name: '追加先' }).locator('button').allInnerTexts()).toEqual(['タスク', 'メモ']);
    expect(await page.getByRole('button', { name: 'タスク' }).getAttribute('aria-pressed')).toBe('true');
    expect(await hint(page)).toBe('タスクを追加… (明日15時 打ち合わせ)');
    expect(await input(page).getAttribute('spellcheck')).toBe('false');
    expect(await status(page).innerText()).toBe('Enter で追加');
    expect(await page.locator('.quick-keys').textContent()).toBe('Tab 宛先切替 Esc 閉じる');
    expect(await page.locator('.quick-keys kbd').allInnerTexts()).toEqual(['Tab', 'Esc']);
    // The window never takes the main window's theme.
    expect(await page.evaluate(() => document.documentElement.getAttribute('data-theme'))).toBeNull();

    await page.keyboard.type('明日15時 打ち合わせ');
    await expect.poll(() => status(page).innerText()).toBe(expectedPreview('明日15時 打ち合わせ'));
    expect(await status(page).getAttribute('class')).toBe('quick-due');
    await page.screenshot({ path: join(shots, 'quick-preview.png') });
    await page.close();
  });

  it('Enter files the task, confirms in green for 700 ms, then hides', async () => {
    const page = await openQuick({ tasks: [{ id: 'x', title: 'old', done: false, order: 3 }] });
    await page.keyboard.type('明日15時 打ち合わせ');
    await page.keyboard.press('Enter');
    await expect.poll(() => status(page).innerText()).toBe('TASK へ追加しました');
    expect(await page.locator('.quick-panel').getAttribute('class')).toBe('quick-panel is-flashing');
    expect(await input(page).isDisabled()).toBe(true);
    expect(await input(page).inputValue()).toBe('');
    await page.screenshot({ path: join(shots, 'quick-flash.png') });
    const tasks = await fake(page, (f) => f.docs.tasks as Array<Record<string, unknown>>);
    expect(tasks[1]).toMatchObject({ title: '打ち合わせ', dueTime: '15:00', allDay: false, order: 4, done: false });
    expect(tasks[1].id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(await fake(page, (f) => f.emitted)).toEqual([{ event: 'data:tasks-changed', payload: null }]);

    await until(page, (f) => f.state.quickHidden === 1);
    await expect.poll(() => status(page).innerText()).toBe('Enter で追加');
    expect(await page.locator('.quick-panel').getAttribute('class')).toBe('quick-panel');
    expect(await input(page).isDisabled()).toBe(false);
    await page.close();
  });

  it('Tab flips the target, placeholder and preview; the buttons stay out of the tab order', async () => {
    const page = await openQuick({ boards: { 1: 'a' }, memoIndex: { activeMemoId: 1 } });
    expect(await page.locator('.quick-target').evaluateAll((els) => els.map((e) => (e as HTMLElement).tabIndex))).toEqual([-1, -1]);
    await page.keyboard.type('明日 買い物');
    await expect.poll(() => status(page).getAttribute('class')).toBe('quick-due');
    await page.keyboard.press('Tab');
    // The input holds text, so only its placeholder (the words a reader says) tells the target.
    expect(await input(page).getAttribute('placeholder')).toBe('メモへ1行追記');
    expect(await page.getByRole('button', { name: 'メモ' }).getAttribute('aria-pressed')).toBe('true');
    expect(await status(page).innerText()).toBe('Enter で追加');
    expect(await page.evaluate(() => document.activeElement?.className)).toBe('quick-input');
    await page.keyboard.press('Enter');
    await expect.poll(() => status(page).innerText()).toBe('メモへ追記しました');
    expect(await fake(page, (f) => f.docs.boards.get(1))).toBe('a\n明日 買い物');
    expect(await fake(page, (f) => f.emitted)).toEqual([{ event: 'data:memo-changed', payload: 1 }]);
    await page.close();
  });

  it('a click on a target sets it and leaves the focus in the input', async () => {
    const page = await openQuick();
    await page.getByRole('button', { name: 'メモ' }).click();
    expect(await hint(page)).toBe('メモへ1行追記…');
    await page.keyboard.type('x');
    expect(await input(page).inputValue()).toBe('x');
    await page.close();
  });

  it('the next opening restores the target from the settings', async () => {
    const page = await openQuick({ config: { quickTarget: 'memo' } });
    await expect.poll(() => hint(page)).toBe('メモへ1行追記…');
    await page.keyboard.press('Tab');
    expect(await hint(page)).toBe('タスクを追加… (明日15時 打ち合わせ)');
    await page.evaluate(() => window.__fake.emit('quick:open', null));
    await expect.poll(() => hint(page)).toBe('メモへ1行追記…');
    await page.close();
  });

  it.each([
    ['Escape', 'メモ書き', 'Escape'],
    ['an empty Enter', '   ', 'Enter'],
  ])('%s hides without writing', async (_what, text, key) => {
    const page = await openQuick({ tasks: [] });
    await page.keyboard.type(text);
    await page.keyboard.press(key);
    await until(page, (f) => f.state.quickHidden === 1);
    expect(await input(page).inputValue()).toBe('');
    expect(await fake(page, (f) => f.callsOf('save_tasks').length + f.emitted.length)).toBe(0);
    await page.close();
  });

  it('Enter that ends an input-method composition does not submit', async () => {
    const page = await openQuick({ tasks: [] });
    await page.keyboard.type('歯医者');
    await input(page).dispatchEvent('keydown', { key: 'Enter', code: 'Enter', isComposing: true, bubbles: true });
    await input(page).dispatchEvent('keydown', { key: 'Enter', code: 'Enter', keyCode: 229, bubbles: true });
    expect(await fake(page, (f) => f.calls.filter((c) => c.name !== 'load_config' && !c.name.startsWith('event:')).length)).toBe(0);
    await page.keyboard.press('Enter');
    await expect.poll(() => status(page).innerText()).toBe('TASK へ追加しました');
    await page.close();
  });

  it.each<[string, string, { fail?: string; memo?: boolean }, string]>([
    ['a date alone', '明日15時', {}, '内容が空です'],
    ['a failing save', '買い物', { fail: 'save_tasks' }, '保存できませんでした: Permission denied (os error 13)'],
    ['no page to append to', '買い物', { memo: true }, '追記先のメモが見つかりません'],
  ])('%s shows its message in red and keeps the text', async (_what, text, how, message) => {
    const setup = [
      how.fail ? `fake.fail('${how.fail}', 'Permission denied (os error 13)');` : '',
      // A back end without any page: the list answers empty.
      how.memo ? `const invoke = fake.invoke; fake.invoke = (n, a) => n === 'load_boards' ? Promise.resolve([]) : invoke(n, a);` : '',
    ].join('');
    const page = await openQuick({ tasks: [], config: how.memo ? { quickTarget: 'memo' } : {} }, setup);
    if (how.memo) await expect.poll(() => hint(page)).toBe('メモへ1行追記…');
    await page.keyboard.type(text);
    await page.keyboard.press('Enter');
    await expect.poll(() => status(page).innerText()).toBe(message);
    expect(await status(page).getAttribute('class')).toBe('quick-error');
    expect(await input(page).inputValue()).toBe(text);
    expect(await input(page).isDisabled()).toBe(false);
    await page.screenshot({ path: join(shots, 'quick-error.png') });
    await page.close();
  });

  it('an opening during the confirmation cancels the hide and focuses the input at once', async () => {
    const page = await openQuick({ tasks: [] });
    await page.keyboard.type('買い物');
    await page.keyboard.press('Enter');
    await expect.poll(() => input(page).isDisabled()).toBe(true);
    // Checked in the same turn as the event: nothing typed right after the
    // hotkey may miss the input.
    const focused = await page.evaluate(() => {
      window.__fake.emit('quick:open', null);
      return document.activeElement?.className;
    });
    expect(focused).toBe('quick-input');
    await page.keyboard.type('続き');
    expect(await input(page).inputValue()).toBe('続き');
    await page.waitForTimeout(1000); // past the cancelled hide: nothing may happen
    expect(await fake(page, (f) => f.state.quickHidden)).toBe(0);
    expect(await input(page).inputValue()).toBe('続き');
    await page.close();
  });

  it('keys typed right after the opening event all land in the input', async () => {
    const page = await openQuick();
    await page.keyboard.press('Escape');
    await page.evaluate(() => (document.activeElement as HTMLElement).blur());
    await page.evaluate(() => window.__fake.emit('quick:open', null));
    await page.keyboard.type('abc明日');
    await expect.poll(() => input(page).inputValue()).toBe('abc明日');
    await page.close();
  });
});
