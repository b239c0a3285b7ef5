// The search card in Chromium against the built bundle: grouping, the keys,
// and what opening a result does to the board and the task list.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { Task } from '../src/store/records';
import type { FakeFiles } from '../src/testing/fake-bridge';
import { harnessForFile } from './harness';

const harness = harnessForFile();
const shots = join(import.meta.dirname, 'screenshots');
mkdirSync(shots, { recursive: true });

const MINUTES = Array.from({ length: 40 }, (_, i) => `${i + 1}行目`);
MINUTES[29] = '次回のカイギ室を押さえる';

const task = (id: string, order: number, title: string, extra: Partial<Task> = {}): Task => ({
  id,
  order,
  title,
  done: false,
  ...extra,
});
const TASKS = [
  task('00000000-0000-4000-8000-000000000001', 1, 'かいぎ準備', { done: true, doneAt: new Date().toISOString() }),
  ...Array.from({ length: 80 }, (_, i) => task(`00000000-0000-4000-8000-1000000000${String(i).padStart(2, '0')}`, i + 2, `雑務 ${i}`)),
  task('00000000-0000-4000-8000-000000000002', 90, 'カイギ資料を送る', { due: '2025-07-10', allDay: true }),
];

const FILES: FakeFiles = {
  boards: { 1: '牛乳\nパン', 2: MINUTES.join('\n'), 3: 'かいぎの後で買う' },
  memoIndex: {
    folders: [
      { id: 1, name: 'メモ' },
      { id: 2, name: '仕事' },
    ],
    memos: [
      { id: 1, name: '買い物', folderId: 1, order: 1 },
      { id: 2, name: '議事録', folderId: 2, order: 1 },
      { id: 3, name: '帰り道', folderId: 1, order: 2 },
    ],
    activeMemoId: 1,
    activeFolderId: 1,
  },
  tasks: TASKS,
  config: { autoCollapse: false, mode: 'board' },
};

const card = (page: Page) => page.locator('.search-card');
const input = (page: Page) => page.getByRole('combobox', { name: '検索する語' });
const selected = (page: Page) => card(page).locator('[aria-selected="true"]').innerText();
interface EditorLike {
  state: { sliceDoc(from: number, to: number): string; selection: { main: { from: number; to: number } } };
  hasFocus: boolean;
  focus(): void;
  dispatch(spec: { selection: { anchor: number; head: number } }): void;
}
/** Whether the editor has the focus, with its selected text and where the selection starts,
 * read through the view the library keeps on its content element. */
const editorInfo = (page: Page) =>
  page.evaluate(() => {
    const view = (document.querySelector('.cm-content') as unknown as { cmTile: { root: { view: EditorLike } } }).cmTile.root.view;
    const { from, to } = view.state.selection.main;
    return { focused: view.hasFocus, value: view.state.sliceDoc(from, to), start: from };
  });

async function openBoard(): Promise<Page> {
  const page = await harness.open({ files: FILES });
  await page.locator('.cm-content').waitFor();
  return page;
}

async function searchFor(page: Page, query: string) {
  await page.keyboard.press('Control+Shift+KeyF');
  await expect.poll(() => page.evaluate(() => document.activeElement?.className)).toBe('search-input');
  await input(page).fill(query);
}

describe('search card in Chromium', { timeout: 60_000 }, () => {
  it('groups the pages and the tasks that hold every word', async () => {
    const page = await openBoard();
    await searchFor(page, 'かいぎ');
    await expect
      .poll(() => card(page).locator('.search-group').allInnerTexts())
      .toEqual(['ページ 2', 'タスク 2']);
    const rows = await card(page).locator('.search-item').evaluateAll((items) =>
      items.map((li) => [
        li.querySelector('.search-name')!.textContent,
        li.querySelector('.search-folder, .search-state')!.textContent,
        li.querySelector('.search-line2')?.textContent ?? '',
        [...li.querySelectorAll('mark')].map((m) => m.textContent).join('|'),
      ]),
    );
    expect(rows).toEqual([
      ['帰り道', 'メモ', 'かいぎの後で買う', 'かいぎ'],
      ['議事録', '仕事', '次回のカイギ室を押さえる', 'カイギ'],
      ['カイギ資料を送る', '未完了', '期限: 7/10(木)', 'カイギ'],
      ['かいぎ準備', '完了', '', 'かいぎ'],
    ]);
    expect(await selected(page)).toContain('帰り道');
    await page.screenshot({ path: join(shots, 'search-card.png') });

    // Every word must occur; white space alone shows nothing at all.
    await input(page).fill('カイギ 資料');
    await expect.poll(() => card(page).locator('.search-item .search-name').allInnerTexts()).toEqual(['カイギ資料を送る']);
    await input(page).fill('  　');
    await expect.poll(() => card(page).locator('.search-item, .search-group, .search-empty').count()).toBe(0);
    await input(page).fill('見当たらない語');
    await expect.poll(() => card(page).locator('.search-empty').innerText()).toBe('見つかりませんでした');
    await page.close();
  });

  it('moves with Up and Down and opens a page with the match selected', async () => {
    const page = await openBoard();
    await searchFor(page, 'かいぎ');
    await expect.poll(() => selected(page)).toContain('帰り道');
    await input(page).press('ArrowUp');
    expect(await selected(page)).toContain('帰り道');
    for (const name of ['議事録', 'カイギ資料を送る', 'かいぎ準備', 'かいぎ準備']) {
      await input(page).press('ArrowDown');
      await expect.poll(() => selected(page)).toContain(name);
    }
    await input(page).press('ArrowUp');
    await input(page).press('ArrowUp');
    await expect.poll(() => selected(page)).toContain('議事録');
    await input(page).press('Enter');

    await card(page).waitFor({ state: 'detached' });
    const offset = MINUTES.slice(0, 29).join('\n').length + 1 + '次回の'.length;
    await expect
      .poll(() => editorInfo(page))
      .toEqual({ focused: true, value: 'カイギ', start: offset });
    expect(await page.locator('.board-crumb').innerText()).toBe('仕事');
    await expect.poll(() => page.evaluate(() => window.__overlay)).toEqual([false, true, false]);
    await page.close();
  });

  it('opens a task in TASK mode, scrolled to and marked, also a done one', async () => {
    const page = await openBoard();
    for (const [title, done] of [
      ['カイギ資料を送る', false],
      ['かいぎ準備', true],
    ] as const) {
      await searchFor(page, title);
      await expect.poll(() => selected(page)).toContain(title);
      await input(page).press('Enter');
      const row = page.locator('.tasks-section.is-active .task-row.is-found');
      await expect.poll(() => row.locator('.task-title').innerText()).toBe(title);
      expect(await page.locator('.task-row.is-found').count()).toBe(1);
      expect(await row.evaluate((r) => r.classList.contains('done'))).toBe(done);
      await expect.poll(() => row.evaluate((r) => r.contains(document.activeElement))).toBe(true);
      await expect
        .poll(() =>
          row.evaluate((r) => {
            const box = r.getBoundingClientRect();
            const list = r.closest('.task-scroll')!.getBoundingClientRect();
            return box.top >= list.top && box.bottom <= list.bottom;
          }),
        )
        .toBe(true);
    }
    await page.close();
  });

  it('closes with Escape, the close button or a click beside it, returning the focus', async () => {
    const page = await openBoard();
    const editor = page.locator('.cm-content');
    await editor.click();
    await editor.evaluate((e) => {
      const view = (e as unknown as { cmTile: { root: { view: EditorLike } } }).cmTile.root.view;
      view.focus();
      view.dispatch({ selection: { anchor: 1, head: 2 } });
    });
    await searchFor(page, 'パン');
    await input(page).press('Escape');
    await card(page).waitFor({ state: 'detached' });
    await expect.poll(() => editorInfo(page)).toEqual({ focused: true, value: '乳', start: 1 });

    // The top bar's button; the close button gives the focus back to it.
    const button = page.getByRole('button', { name: 'すべてのページとタスクを検索' });
    expect(await button.getAttribute('title')).toBe('すべてのページとタスクを検索');
    await button.focus();
    await button.press('Enter');
    await expect.poll(() => page.evaluate(() => document.activeElement?.className)).toBe('search-input');
    await card(page).getByRole('button', { name: '閉じる' }).click();
    await card(page).waitFor({ state: 'detached' });
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe(
      'すべてのページとタスクを検索',
    );

    await editor.focus();
    await searchFor(page, 'x');
    await page.mouse.click(170, 460);
    await card(page).waitFor({ state: 'detached' });
    await expect.poll(() => editorInfo(page).then((a) => a.focused)).toBe(true);
    await page.close();
  });

  it('keeps the AI pane hidden while either card is still open', async () => {
    const page = await harness.open({ files: { ...FILES, config: { autoCollapse: false, mode: 'ai' } } });
    await page.locator('.ai-section.is-active').waitFor();
    const settings = page.getByRole('button', { name: '設定', exact: true });
    await settings.click();
    await searchFor(page, 'かいぎ');
    await settings.click();
    await expect.poll(() => page.evaluate(() => window.__overlay)).toEqual([false, true, true, true]);
    await input(page).press('Escape');
    await expect.poll(() => page.evaluate(() => window.__overlay.at(-1))).toBe(false);
    await page.close();
  });
});
