// The memo board in Chromium against the built bundle, with the fake bridge
// standing in for the shell.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { FakeOptions } from '../src/testing/fake-bridge';
import { boardFiles } from './board-fixtures';
import { fake, harnessForFile } from './harness';

const harness = harnessForFile();

const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });
// A page button shows its number and is named "{number}: {page name}".
const pageButton = (page: Page, n: number) => page.locator('.board-pages').getByRole('button', { name: new RegExp(`^${n}: `) });
const editor = (page: Page) => page.locator('.cm-content');
const texts = (page: Page, selector: string) => page.locator(selector).allInnerTexts();
const press = async (page: Page, ...keys: string[]) => {
  for (const key of keys) await page.keyboard.press(key);
};

interface EditorLike {
  state: { doc: { toString(): string; lines: number }; selection: { main: { from: number; to: number } } };
  hasFocus: boolean;
}
/** The editor's own state, read through the view the library keeps on its content element. */
const editorState = (page: Page) =>
  page.evaluate(() => {
    const view = (document.querySelector('.cm-content') as unknown as { cmTile: { root: { view: EditorLike } } }).cmTile.root.view;
    const { from, to } = view.state.selection.main;
    return { text: view.state.doc.toString(), from, to, focused: view.hasFocus };
  });
const shownText = async (page: Page) => (await editorState(page)).text;
/** The kind class of each line drawn. */
const lineKinds = (page: Page) =>
  page.locator('.cm-line').evaluateAll((lines) => lines.map((l) => [...l.classList].find((c) => c.startsWith('ln-'))));

async function openBoard(pages: Record<number, string>, extra: FakeOptions = {}, ...more: Parameters<typeof boardFiles> extends [unknown, ...infer R] ? R : never) {
  const page = await harness.open({ files: boardFiles(pages, ...more), ...extra });
  // The first page of a run waits for a cold browser.
  await editor(page).waitFor({ timeout: 90_000 });
  return page;
}

const storedIndex = (page: Page) =>
  fake(page, (f) => f.docs.memoIndex as { folders: Array<{ id: number; name: string }>; memos: Array<{ id: number; name: string; folderId: number }>; activeMemoId: number });

describe('memo board in Chromium', { timeout: 120_000 }, () => {
  it('typing writes the page, counts UTF-16 units and colours the lines by kind', async () => {
    const page = await openBoard({ 1: '' });
    expect(await page.locator('.cm-placeholder').innerText()).toBe('# で見出し、- でタスク行。あとはそのまま書けます');
    expect(await editor(page).getAttribute('spellcheck')).toBe('false');
    await editor(page).click();
    await page.keyboard.insertText('# 見出し\n- 牛乳\n- [ ] 箱\n> 引用\n日本語😀');
    await expect.poll(() => page.locator('.board-count').innerText()).toBe('29 字');
    expect(await lineKinds(page)).toEqual(['ln-heading', 'ln-bullet', 'ln-check', 'ln-quote', 'ln-plain']);
    expect(await page.locator('.ln-heading .mk').innerText()).toBe('# ');
    expect(await page.locator('.ln-heading .bd').innerText()).toBe('見出し');
    await page.waitForFunction(() => window.__fake.docs.boards.get(1) === '# 見出し\n- 牛乳\n- [ ] 箱\n> 引用\n日本語😀');
    // The colours of the kinds, in both themes; bold by shadow, never by weight.
    const look = () =>
      page.evaluate(() => {
        const style = (selector: string) => getComputedStyle(document.querySelector(selector)!);
        return {
          heading: style('.ln-heading .bd').color,
          headingWeight: style('.ln-heading .bd').fontWeight,
          headingShadow: style('.ln-heading .bd').textShadow !== 'none',
          headingMark: style('.ln-heading .mk').color,
          bullet: style('.ln-bullet .bd').color,
          plainWeight: style('.ln-plain').fontWeight,
        };
      });
    const light = await look();
    expect(light).toMatchObject({ heading: 'rgb(36, 86, 214)', bullet: 'rgb(20, 122, 74)', headingShadow: true });
    expect(light.headingWeight).toBe(light.plainWeight);
    expect(light.headingMark).toMatch(/^(rgba\(36, 86, 214, 0\.38\)|color\(srgb 0\.14\d* 0\.33\d* 0\.83\d* \/ 0\.38\))$/);
    await page.evaluate(() => document.documentElement.setAttribute('data-theme', 'dark'));
    expect(await look()).toMatchObject({ heading: 'rgb(126, 160, 245)', bullet: 'rgb(76, 196, 139)', headingShadow: true });
    await page.close();
  });

  it('keeps the bytes of a page: its own line endings, surrogate pairs, no trailing line feed added', async () => {
    const page = await openBoard({ 1: '一行目\r\n# 見出し\r\n- \r\n😀x', 2: 'a\r\nb\nc' });
    // The editor, the colours and the count see the lines; the CRs stay in the ending.
    await expect.poll(() => shownText(page)).toBe('一行目\n# 見出し\n- \n😀x');
    expect(await lineKinds(page)).toEqual(['ln-plain', 'ln-heading', 'ln-bullet', 'ln-plain']);
    expect(await page.locator('.board-count').innerText()).toBe('16 字');
    await editor(page).click();
    await press(page, 'Control+Home', 'End');
    await page.keyboard.type(' +edit');
    await press(page, 'Enter');
    await page.keyboard.type('new');
    await page.waitForFunction(() => window.__fake.docs.boards.get(1) === '一行目 +edit\r\nnew\r\n# 見出し\r\n- \r\n😀x');
    expect(await page.locator('.board-count').innerText()).toBe('26 字');
    await press(page, 'Control+End', 'Backspace');
    await page.keyboard.type('y');
    await page.waitForFunction(() => window.__fake.docs.boards.get(1) === '一行目 +edit\r\nnew\r\n# 見出し\r\n- \r\n😀y');
    // Backspace after the emoji removes the pair whole.
    await press(page, 'Backspace', 'Backspace');
    await page.waitForFunction(() => window.__fake.docs.boards.get(1) === '一行目 +edit\r\nnew\r\n# 見出し\r\n- \r\n');
    // Find selects the text the query names, however many CRs stand before it.
    await page.keyboard.press('Control+f');
    await page.locator('.find-input').fill('見出し');
    await page.locator('.find-input').press('Enter');
    await expect.poll(() => page.locator('.find-current').innerText()).toBe('見出し');

    // A page of mixed endings: a line break takes the ending of the line it is typed in.
    await pageButton(page, 2).click();
    await expect.poll(() => shownText(page)).toBe('a\nb\nc');
    await editor(page).click();
    await press(page, 'Control+Home', 'ArrowDown', 'End', 'Enter');
    await page.keyboard.type('x');
    await press(page, 'Control+Home', 'End', 'Enter');
    await page.keyboard.type('y');
    await page.waitForFunction(() => window.__fake.docs.boards.get(2) === 'a\r\ny\r\nb\nx\nc');
    await page.close();
  });

  it('undo and redo per page: Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y; switching pages never mixes histories', async () => {
    const page = await openBoard({ 1: 'one', 2: 'two' });
    await editor(page).click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' uno');
    await expect.poll(() => shownText(page)).toBe('one uno');
    await pageButton(page, 2).click();
    await expect.poll(() => shownText(page)).toBe('two');
    await editor(page).click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' dos');
    await page.keyboard.press('Control+z');
    await expect.poll(() => shownText(page)).toBe('two');
    await page.keyboard.press('Control+z');
    // Nothing older on this page: the other page's typing stays.
    expect(await shownText(page)).toBe('two');
    await page.keyboard.press('Control+Shift+z');
    await expect.poll(() => shownText(page)).toBe('two dos');
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+y');
    await expect.poll(() => shownText(page)).toBe('two dos');
    await pageButton(page, 1).click();
    await expect.poll(() => shownText(page)).toBe('one uno');
    await editor(page).click();
    await page.keyboard.press('Control+z');
    await expect.poll(() => shownText(page)).toBe('one');
    await page.waitForFunction(() => window.__fake.docs.boards.get(1) === 'one' && window.__fake.docs.boards.get(2) === 'two dos');
    await page.close();
  });

  it('text from outside (a line the quick window appended) is applied without moving the caret or entering the history', async () => {
    const page = await openBoard({ 1: '一行目\n二行目' });
    await editor(page).click();
    await page.keyboard.press('Control+Home');
    await page.keyboard.press('End');
    await page.keyboard.type('!');
    await page.waitForFunction(() => window.__fake.docs.boards.get(1) === '一行目!\n二行目');
    await page.evaluate(() => {
      window.__fake.docs.boards.set(1, '一行目!\n二行目\n牛乳を買う');
      window.__fake.emit('data:memo-changed', 1);
    });
    await expect.poll(() => shownText(page)).toBe('一行目!\n二行目\n牛乳を買う');
    expect(await editorState(page)).toMatchObject({ from: 4, to: 4 });
    await page.keyboard.type('?');
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+z');
    await expect.poll(() => shownText(page)).toBe('一行目\n二行目\n牛乳を買う');
    await page.close();
  });

  it('a long page draws only the lines in view', async () => {
    const lines = Array.from({ length: 20_000 }, (_, i) => `${['# ', '- ', '> ', ''][i % 4]}行 ${i}`);
    const page = await openBoard({ 1: lines.join('\n') });
    await expect.poll(() => page.locator('.board-count').innerText()).toBe(`${lines.join('\n').length} 字`);
    expect(await page.locator('.cm-line').count()).toBeLessThan(200);
    await editor(page).click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type('!');
    await expect.poll(() => page.locator('.cm-line', { hasText: '行 19999!' }).count()).toBe(1);
    expect(await page.locator('.cm-line').count()).toBeLessThan(200);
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
    // A new page is shown and takes the typing: a space typed next adds no other page.
    await button(page, '＋メモ').click();
    await page.locator('.folder-panel').waitFor({ state: 'detached' });
    await expect.poll(() => editorState(page)).toMatchObject({ text: '', focused: true });
    await page.keyboard.type('one two three');
    await expect.poll(() => shownText(page)).toBe('one two three');
    await page.waitForFunction(() => (window.__fake.docs.memoIndex as { memos: unknown[] }).memos.length === 3);
    await page.waitForFunction(() => [...window.__fake.docs.boards.values()].includes('one two three'));
    expect(await page.locator('.board-page.on').getAttribute('title')).toBe('メモ 1');
    // The panel, opened again at once, says where it went.
    await button(page, 'フォルダ').click();
    expect(await texts(page, '.memo-row .memo-name')).toEqual(['メモ 1']);
    expect(await page.locator('.folder-message').innerText()).toBe('「メモ 1」を追加しました');
    expect((await storedIndex(page)).memos).toHaveLength(3);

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

  it('＋メモ in the foot bar shows the new page ready for typing', async () => {
    const page = await openBoard({ 1: 'x' });
    await page.locator('.board-foot .board-chip', { hasText: '＋メモ' }).click();
    await expect.poll(() => editorState(page)).toMatchObject({ text: '', focused: true });
    await page.keyboard.type('a b c');
    await page.waitForFunction(() => [...window.__fake.docs.boards.values()].includes('a b c'));
    expect((await storedIndex(page)).memos).toHaveLength(2);
    expect(await page.locator('.board-page.on').getAttribute('title')).toBe('メモ 2');
    await page.close();
  });

  it('limits: the only memo cannot be removed; twenty folders and a hundred memos disable adding', async () => {
    const many = Object.fromEntries(Array.from({ length: 100 }, (_, i) => [i + 1, '']));
    const folders = Array.from({ length: 20 }, (_, i) => ({ id: i + 1, name: `F${i + 1}` }));
    const page = await openBoard(many, {}, folders);
    // Both buttons that add a page are greyed out and say why; so does the panel.
    const footAdd = page.locator('.board-foot .board-chip', { hasText: '＋メモ' });
    expect(await footAdd.isDisabled()).toBe(true);
    expect(await footAdd.getAttribute('title')).toBe('メモは 100 ページまでです');
    await button(page, 'フォルダ').click();
    expect(await button(page, '＋フォルダ').isDisabled()).toBe(true);
    expect(await button(page, '＋メモ').isDisabled()).toBe(true);
    expect(await button(page, '＋メモ').getAttribute('title')).toBe('メモは 100 ページまでです');
    expect(await page.locator('.folder-head [role=status]').innerText()).toBe('メモは 100 ページまでです');
    expect(await page.locator('.board-foot').isVisible()).toBe(false);
    await page.close();

    const single = await openBoard({ 1: 'x' });
    expect(await single.locator('.board-foot .board-chip', { hasText: '＋メモ' }).getAttribute('title')).toBe('このフォルダにメモを追加');
    await button(single, 'フォルダ').click();
    expect(await single.locator('.folder-head [role=status]').innerText()).toBe('');
    expect(await button(single, '削除').isDisabled()).toBe(true);
    expect(await button(single, '＋フォルダ').isDisabled()).toBe(false);
    await single.close();
  });

  it('finds text: counts, steps with the focus kept in the field, never changes the page; Escape selects the match', async () => {
    const page = await openBoard({ 1: 'abab ABAB', 2: 'zzz' });
    await editor(page).click();
    await page.keyboard.press('Control+f');
    const input = page.getByPlaceholder('検索…');
    await expect.poll(() => input.evaluate((el) => el === document.activeElement)).toBe(true);
    const count = page.locator('.find-count');
    const found = () => page.locator('.find-current').allInnerTexts();
    expect(await count.innerText()).toBe('');
    expect(await button(page, '次へ').isDisabled()).toBe(true);
    await input.fill('ab');
    expect(await count.innerText()).toBe('4 件');
    expect(await found()).toEqual([]);
    await input.press('Enter');
    expect(await count.innerText()).toBe('1 / 4');
    await expect.poll(found).toEqual(['ab']);
    // Enter again steps on; the field keeps the focus and the page its text.
    for (const expected of ['2 / 4', '3 / 4', '4 / 4', '1 / 4', '2 / 4']) {
      await input.press('Enter');
      expect(await count.innerText()).toBe(expected);
    }
    expect(await input.evaluate((el) => el === document.activeElement)).toBe(true);
    expect(await editorState(page)).toMatchObject({ text: 'abab ABAB', focused: false });
    await button(page, '前へ').click();
    expect(await count.innerText()).toBe('1 / 4');
    await button(page, '前へ').click();
    expect(await count.innerText()).toBe('4 / 4');
    await expect.poll(found).toEqual(['AB']);
    await button(page, '次へ').click();
    expect(await count.innerText()).toBe('1 / 4');
    await input.fill('AB');
    expect(await count.innerText()).toBe('4 件');
    await input.press('Shift+Enter');
    expect(await count.innerText()).toBe('3 / 4');
    // Escape closes and hands the current match to the editor as its selection.
    await input.press('Escape');
    await input.waitFor({ state: 'detached' });
    await expect.poll(() => editorState(page)).toMatchObject({ from: 5, to: 7, focused: true });
    expect(await found()).toEqual([]);
    expect(await fake(page, (f) => f.callsOf('save_board').length)).toBe(0);

    await button(page, 'ページ内を検索').click();
    await input.fill('zz');
    expect(await count.innerText()).toBe('一致なし');
    await input.press('Enter');
    expect(await count.innerText()).toBe('一致なし');
    await button(page, '閉じる').click();
    await input.waitFor({ state: 'detached' });
    // The query survives closing; another page computes its own matches.
    await pageButton(page, 2).click();
    await button(page, 'ページ内を検索').click();
    expect([await input.inputValue(), await count.innerText()]).toEqual(['zz', '1 件']);
    await button(page, 'ページ内を検索').click();
    await input.waitFor({ state: 'detached' });
    await page.close();
  });

  it('the context menu converts selected lines to tasks and hands text to the AI mode', async () => {
    const page = await openBoard({ 1: '- 牛乳\n# 明日 歯医者\nメモ' });
    // No selection: the engine's own menu, not ours.
    await editor(page).click({ button: 'right' });
    expect(await page.locator('.board-menu').count()).toBe(0);

    const selectTwoLines = async () => {
      await editor(page).click();
      await page.keyboard.press('Control+Home');
      await page.keyboard.press('Shift+ArrowDown');
      await page.keyboard.press('Shift+End');
      await expect.poll(() => editorState(page)).toMatchObject({ from: 0, to: 13 });
    };
    await selectTwoLines();
    await editor(page).click({ button: 'right', position: { x: 40, y: 10 } });
    expect(await page.getByRole('menuitem').allInnerTexts()).toEqual(['タスクに変換', 'AIに渡す']);
    // A click elsewhere in the view closes it.
    await page.locator('.board-count').click();
    expect(await page.locator('.board-menu').count()).toBe(0);

    await selectTwoLines();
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
    await editor(page).click();
    await page.keyboard.press('Control+End');
    await page.keyboard.press('Shift+Home');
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
    await editor(page).click();
    await page.keyboard.press('Control+End');
    await page.keyboard.insertText('\n- 豆腐');
    await button(page, 'フォルダ').click();
    await top.click();
    expect(await page.locator('.folder-message').innerText()).toBe('1件をタスク化(2件は追加済み)');
    await page.close();
  });

  it('Ctrl+Tab cycles the pages of the folder round both ends; page buttons switch', async () => {
    const page = await openBoard({ 1: 'one', 2: 'two', 3: 'three' });
    const active = () => page.locator('.board-page.on').innerText();
    expect(await texts(page, '.board-page')).toEqual(['1', '2', '3']);
    await pageButton(page, 3).click();
    await expect.poll(() => shownText(page)).toBe('three');
    await editor(page).press('Control+Tab');
    await expect.poll(async () => [await active(), await shownText(page)]).toEqual(['1', 'one']);
    await editor(page).press('Control+Shift+Tab');
    await expect.poll(async () => [await active(), await shownText(page)]).toEqual(['3', 'three']);
    await page.close();
  });
});
