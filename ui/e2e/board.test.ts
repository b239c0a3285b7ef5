// The memo board in Chromium against the built bundle, with the fake bridge
// standing in for the shell.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { FakeOptions } from '../src/testing/fake-bridge';
import { boardFiles } from './board-fixtures';
import { fake, harnessForFile } from './harness';

const harness = harnessForFile();

const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });
const editor = (page: Page) => page.locator('.memo-input');
const texts = (page: Page, selector: string) => page.locator(selector).allInnerTexts();

async function openBoard(pages: Record<number, string>, extra: FakeOptions = {}, ...more: Parameters<typeof boardFiles> extends [unknown, ...infer R] ? R : never) {
  const page = await harness.open({ files: boardFiles(pages, ...more), ...extra });
  // The first page of a run waits for a cold browser.
  await editor(page).waitFor({ timeout: 90_000 });
  return page;
}

const storedIndex = (page: Page) =>
  fake(page, (f) => f.docs.memoIndex as { folders: Array<{ id: number; name: string }>; memos: Array<{ id: number; name: string; folderId: number }>; activeMemoId: number });

describe('memo board in Chromium', { timeout: 120_000 }, () => {
  it('typing writes the page, counts UTF-16 units and draws the lines', async () => {
    const page = await openBoard({ 1: '' });
    expect(await editor(page).getAttribute('placeholder')).toBe('# で見出し、- でタスク行。あとはそのまま書けます');
    await editor(page).click();
    await page.keyboard.insertText('# 見出し\n- 牛乳\n- [ ] 箱\n> 引用\n日本語😀');
    await expect.poll(() => page.locator('.board-count').innerText()).toBe('29 字');
    expect(await page.locator('.memo-layer .ln').evaluateAll((ls) => ls.map((l) => l.className))).toEqual([
      'ln ln-heading',
      'ln ln-bullet',
      'ln ln-check',
      'ln ln-quote',
      'ln ln-plain',
    ]);
    await page.waitForFunction(() => window.__fake.docs.boards.get(1) === '# 見出し\n- 牛乳\n- [ ] 箱\n> 引用\n日本語😀');
    await page.close();
  });

  it('the rendering layer follows edits across its blocks of lines and ends as a fresh drawing would', async () => {
    const lines = Array.from({ length: 200 }, (_, i) => (i % 9 === 0 ? '' : `${['# ', '- ', '> ', ''][i % 4]}行 ${i}`));
    const page = await openBoard({ 1: lines.join('\n') });
    // Each edit: [start, end, inserted text], applied through the engine's own editing.
    const edits: Array<[number, number, string]> = [
      [0, 0, '先頭\n'],
      [500, 900, ''],
      [300, 300, '\n\n- 追加\n# 見出し'],
      [-1, -1, '\n'],
      [10, 2000, 'まとめて'],
      [0, -1, '全部\n置き換え'],
    ];
    const drawn = () =>
      page.evaluate(() => {
        const text = (document.querySelector('.memo-input') as HTMLTextAreaElement).value;
        const shown = [...document.querySelectorAll('.memo-layer .ln')].map((l) => l.textContent!.replace(/\n$/, ''));
        // Empty parts are drawn as a single space.
        const expected = text.split('\n').map((l) => (/^([#＃]\s*|[-－ー–—]\s*(\[\s?\]\s*)?)$/u.test(l) ? `${l} ` : l || ' '));
        return { same: JSON.stringify(shown) === JSON.stringify(expected), blocks: document.querySelectorAll('.ln-block').length };
      });
    expect(await drawn()).toMatchObject({ same: true });
    for (const [start, end, insert] of edits) {
      await editor(page).evaluate(
        (el: HTMLTextAreaElement, [s, e, t]) => {
          const at = (n: number) => (n < 0 ? el.value.length : Math.min(n, el.value.length));
          el.focus();
          el.setSelectionRange(at(s as number), at(e as number));
          if (t) document.execCommand('insertText', false, t as string);
          else document.execCommand('delete');
        },
        [start, end, insert],
      );
      await expect.poll(drawn).toMatchObject({ same: true });
    }
    expect((await drawn()).blocks).toBe(1);
    await page.close();
  });

  it('the folder panel adds, renames, removes and switches folders and pages', async () => {
    const page = await openBoard({ 1: '# 買い物\n牛乳', 2: '' });
    await button(page, 'フォルダ').click();
    expect(await page.locator('.memo-row .memo-preview').allInnerTexts()).toEqual(['買い物', '（空のメモ）']);
    expect(await button(page, 'フォルダ削除').count()).toBe(0);

    await button(page, '＋フォルダ').click();
    expect(await texts(page, '.folder-chip')).toEqual(['メモ', 'フォルダ 2']);
    expect(await page.locator('.folder-chip.on').innerText()).toBe('フォルダ 2');
    await button(page, '＋メモ').click();
    expect(await texts(page, '.memo-row .memo-name')).toEqual(['メモ 1']);
    await page.waitForFunction(() => (window.__fake.docs.memoIndex as { memos: unknown[] }).memos.length === 3);

    // Rename the folder: double click, Enter commits.
    await page.locator('.folder-chip', { hasText: 'フォルダ 2' }).dblclick();
    const folderName = page.getByRole('textbox', { name: 'フォルダ名' });
    await folderName.fill('仕事');
    await folderName.press('Enter');
    expect(await texts(page, '.folder-chip')).toEqual(['メモ', '仕事']);

    // Rename a memo: Escape cancels, Enter and leaving commit.
    const memoName = page.getByRole('textbox', { name: 'メモ名' });
    const rename = async (text: string, end: () => Promise<void>) => {
      await button(page, '名前変更').click();
      await memoName.fill(text);
      await end();
      await memoName.waitFor({ state: 'detached' });
      return page.locator('.memo-row .memo-name').innerText();
    };
    expect(await rename('取消される', () => memoName.press('Escape'))).toBe('メモ 1');
    expect(await rename('議事録', () => memoName.press('Enter'))).toBe('議事録');
    expect(await rename('離れて確定', () => page.locator('.folder-head h2').click())).toBe('離れて確定');
    expect(await rename('   ', () => memoName.press('Enter'))).toBe('離れて確定');
    await page.waitForFunction(() =>
      (window.__fake.docs.memoIndex as { memos: Array<{ name: string }>; folders: Array<{ name: string }> }).memos.some(
        (m) => m.name === '離れて確定',
      ),
    );
    expect((await storedIndex(page)).folders.map((f) => f.name)).toEqual(['メモ', '仕事']);

    // Delete asks first; 取消 keeps the page.
    await button(page, '削除').click();
    await button(page, '取消').click();
    expect(await texts(page, '.memo-row .memo-name')).toEqual(['離れて確定']);
    await button(page, '削除').click();
    await page.locator('.memo-row').getByRole('button', { name: '削除', exact: true }).click();
    // The next page shown is the first one left, in its own folder.
    expect(await texts(page, '.memo-row .memo-name')).toEqual(['ページ1', 'ページ2']);
    expect(await page.locator('.folder-chip.on').innerText()).toBe('メモ');
    await page.waitForFunction(() => (window.__fake.docs.memoIndex as { memos: unknown[] }).memos.length === 2);

    // Removing a folder needs no confirmation.
    await page.locator('.folder-chip', { hasText: '仕事' }).click();
    expect(await page.locator('.memo-row').count()).toBe(0);
    await button(page, 'フォルダ削除').click();
    expect(await texts(page, '.folder-chip')).toEqual(['メモ']);
    await page.locator('.memo-row', { hasText: 'ページ2' }).click();
    await page.locator('.folder-panel').waitFor({ state: 'detached' });
    expect(await page.locator('.board-page.on').getAttribute('title')).toBe('ページ2');
    await page.close();
  });

  it('limits: the only memo cannot be removed; twenty folders and a hundred memos disable adding', async () => {
    const many = Object.fromEntries(Array.from({ length: 100 }, (_, i) => [i + 1, '']));
    const folders = Array.from({ length: 20 }, (_, i) => ({ id: i + 1, name: `F${i + 1}` }));
    const page = await openBoard(many, {}, folders);
    await button(page, 'フォルダ').click();
    expect(await button(page, '＋フォルダ').isDisabled()).toBe(true);
    expect(await button(page, '＋メモ').isDisabled()).toBe(true);
    expect(await page.locator('.board-foot').isVisible()).toBe(false);
    await button(page, 'フォルダ').click();
    expect(await page.locator('.board-foot .board-chip', { hasText: '＋メモ' }).isDisabled()).toBe(true);
    await page.close();

    const single = await openBoard({ 1: 'x' });
    await button(single, 'フォルダ').click();
    expect(await button(single, '削除').isDisabled()).toBe(true);
    expect(await button(single, '＋フォルダ').isDisabled()).toBe(false);
    await single.close();
  });

  it('finds text: counts, Enter selects the first match, Shift+Enter steps back, Escape closes', async () => {
    const page = await openBoard({ 1: 'abab ABAB', 2: 'zzz' });
    await editor(page).click();
    await page.keyboard.press('Control+f');
    const input = page.getByPlaceholder('検索…');
    await expect.poll(() => input.evaluate((el) => el === document.activeElement)).toBe(true);
    const count = page.locator('.find-count');
    expect(await count.innerText()).toBe('');
    expect(await button(page, '次へ').isDisabled()).toBe(true);
    await input.fill('ab');
    expect(await count.innerText()).toBe('4 件');
    await input.press('Enter');
    expect(await count.innerText()).toBe('1 / 4');
    const selection = () => editor(page).evaluate((el: HTMLTextAreaElement) => [el.selectionStart, el.selectionEnd, el === document.activeElement]);
    expect(await selection()).toEqual([0, 2, true]);
    await button(page, '前へ').click();
    expect([await count.innerText(), await selection()]).toEqual(['4 / 4', [7, 9, true]]);
    await button(page, '次へ').click();
    expect([await count.innerText(), await selection()]).toEqual(['1 / 4', [0, 2, true]]);
    await input.fill('AB');
    expect(await count.innerText()).toBe('4 件');
    await input.press('Shift+Enter');
    expect([await count.innerText(), await selection()]).toEqual(['3 / 4', [5, 7, true]]);

    await input.fill('zz');
    expect(await count.innerText()).toBe('一致なし');
    await input.press('Enter');
    expect(await count.innerText()).toBe('一致なし');
    await input.press('Escape');
    await input.waitFor({ state: 'detached' });
    // The query survives closing; another page computes its own matches.
    await button(page, '2').click();
    await button(page, 'ページ内を検索').click();
    expect([await input.inputValue(), await count.innerText()]).toEqual(['zz', '1 件']);
    await button(page, 'ページ内を検索').click();
    await input.waitFor({ state: 'detached' });
    await page.close();
  });

  it('the context menu converts selected lines to tasks and hands text to the AI mode', async () => {
    const page = await openBoard({ 1: '- 牛乳\n# 明日 歯医者\nメモ' });
    const select = (start: number, end: number) =>
      editor(page).evaluate((el: HTMLTextAreaElement, [s, e]) => {
        el.focus();
        el.setSelectionRange(s, e);
      }, [start, end]);
    // No selection: the engine's own menu, not ours.
    await editor(page).click({ button: 'right' });
    expect(await page.locator('.board-menu').count()).toBe(0);

    await select(0, 13);
    await editor(page).click({ button: 'right', position: { x: 40, y: 10 } });
    expect(await page.getByRole('menuitem').allInnerTexts()).toEqual(['タスクに変換', 'AIに渡す']);
    // A click elsewhere in the view closes it.
    await page.locator('.board-count').click();
    expect(await page.locator('.board-menu').count()).toBe(0);

    await select(0, 13);
    await editor(page).click({ button: 'right', position: { x: 40, y: 10 } });
    await page.getByRole('menuitem', { name: 'タスクに変換' }).click();
    expect(await page.locator('.board-menu').count()).toBe(0);
    await page.waitForFunction(() => Array.isArray(window.__fake.docs.tasks) && window.__fake.docs.tasks.length === 2);
    const tasks = (await fake(page, (f) => f.docs.tasks)) as Array<{ title: string; due?: string }>;
    expect(tasks.map((t) => [t.title, !!t.due])).toEqual([
      ['牛乳', false],
      ['歯医者', true],
    ]);

    // The third line: a right click on the selection keeps it.
    await select(14, 16);
    await editor(page).click({ button: 'right', position: { x: 10, y: 65 } });
    await page.getByRole('menuitem', { name: 'AIに渡す' }).click();
    await page.waitForFunction(() => document.querySelector('.window')!.classList.contains('mode-ai'));
    await page.waitForFunction(() => (window.__fake.docs.config as { mode?: string }).mode === 'ai');
    await page.close();
  });

  it('taskify shows its labels, then disables itself once the lines are open tasks', async () => {
    const page = await openBoard({ 1: '- 牛乳を買う', 2: '- パン' });
    const top = page.locator('.board-top .board-chip').first();
    await expect.poll(() => top.isDisabled()).toBe(false);
    expect(await top.innerText()).toBe('タスク化');
    expect(await top.getAttribute('title')).toBe('- を付けた行をタスクへ追加（1行も無ければ本文から推測します）');
    await button(page, 'フォルダ').click();
    await top.click();
    expect([await top.innerText(), await top.getAttribute('class')]).toEqual(['1件追加', 'board-chip done']);
    expect(await page.locator('.folder-message').innerText()).toBe('1件をタスク化');
    await expect.poll(() => top.innerText(), { timeout: 4000 }).toBe('タスク化');
    await expect.poll(() => top.isDisabled()).toBe(true);
    await page.locator('.folder-message').waitFor({ state: 'detached' });

    // The row button of the other page; its candidate is open already once taken.
    const rowTaskify = page.locator('.memo-row', { hasText: 'ページ2' }).getByRole('button', { name: 'このメモからタスク化' });
    const ownRow = page.locator('.memo-row', { hasText: 'ページ1' }).getByRole('button', { name: 'このメモからタスク化' });
    await expect.poll(() => ownRow.isDisabled()).toBe(true);
    await rowTaskify.click();
    expect(await page.locator('.folder-message').innerText()).toBe('1件をタスク化');
    await expect.poll(() => rowTaskify.isDisabled()).toBe(true);
    await page.close();
  });

  it('taskifying a page whose candidates are all open tasks says so', async () => {
    const files = boardFiles({ 1: '- 牛乳\n- 卵' });
    files.tasks = [
      { id: 'a', title: '牛乳', done: false, order: 1 },
      { id: 'b', title: '卵', done: false, order: 2 },
    ];
    const page = await harness.open({ files });
    await editor(page).waitFor();
    // Every candidate is open: the button is disabled, so the row shows the result.
    const top = page.locator('.board-top .board-chip').first();
    expect(await top.isDisabled()).toBe(true);
    await page.evaluate(() => {
      const input = document.querySelector('.memo-input') as HTMLTextAreaElement;
      input.value = '- 牛乳\n- 卵\n- 豆腐';
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await button(page, 'フォルダ').click();
    await top.click();
    expect(await page.locator('.folder-message').innerText()).toBe('1件をタスク化(2件は追加済み)');
    await page.close();
  });

  it('Ctrl+Tab cycles the pages of the folder round both ends; page buttons switch', async () => {
    const page = await openBoard({ 1: 'one', 2: 'two', 3: 'three' });
    const active = () => page.locator('.board-page.on').innerText();
    expect(await texts(page, '.board-page')).toEqual(['1', '2', '3']);
    await button(page, '3').click();
    expect(await editor(page).inputValue()).toBe('three');
    await editor(page).press('Control+Tab');
    expect([await active(), await editor(page).inputValue()]).toEqual(['1', 'one']);
    await editor(page).press('Control+Shift+Tab');
    expect([await active(), await editor(page).inputValue()]).toEqual(['3', 'three']);
    await page.close();
  });
});
