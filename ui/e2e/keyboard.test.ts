// The main document with the keyboard alone, in Chromium: Tab and Shift+Tab
// through every mode with a ring that shows, Escape handing the focus back to
// what opened a card, menu or viewer, the editor's context menu from the
// keyboard, the launcher, and the live regions that say the notices.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { FakeFiles } from '../src/testing/fake-bridge';
import { boardFiles } from './board-fixtures';
import { harnessForFile } from './harness';

const harness = harnessForFile();

const PIXEL = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=';
const STORED_PHOTO = `fake.docs.photos.set(1, new Map([['p00.png', '${PIXEL}']]));`;

function files(config: Record<string, unknown> = { autoCollapse: false }): FakeFiles {
  return {
    ...boardFiles({ 1: '# 見出し\n- 明日15時 打ち合わせ\n本文', 2: '' }),
    tasks: [
      { id: 'a', title: '歯医者の予約', done: false, order: 1, due: '2099-07-08' },
      { id: 'b', title: '牛乳を買う', done: false, order: 2 },
    ],
    config,
  };
}

async function open(page: Promise<Page>, ready = '.cm-content'): Promise<Page> {
  const p = await page;
  await p.locator(ready).waitFor({ timeout: 90_000 });
  return p;
}

/** A short description of the focused element, for comparing walks. */
const focused = (page: Page) =>
  page.evaluate(() => {
    const el = document.activeElement as HTMLElement | null;
    if (!el || el === document.body) return 'body';
    return `${el.tagName.toLowerCase()}.${[...el.classList].join('.')} "${el.getAttribute('aria-label') ?? el.textContent?.trim().slice(0, 12)}"`;
  });

const press = async (page: Page, key: string, times = 1) => {
  for (let i = 0; i < times; i++) await page.keyboard.press(key);
};

/** Tabs (or Shift+Tabs) from nowhere until the focus leaves the document: the stops and the faults of their rings. */
async function walk(page: Page, key: 'Tab' | 'Shift+Tab'): Promise<{ stops: string[]; rings: string[] }> {
  // With the focus nowhere, the next key starts at the first control (or the
  // last); past the other end it comes round again, never leaving the page.
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
  await page.evaluate(() => void (window.__stops = []));
  const stops: string[] = [];
  const rings: string[] = [];
  for (let i = 0; i < 80; i++) {
    await page.keyboard.press(key);
    let stop = await focused(page);
    // Past the browser pane's page the focus comes back a moment later, through the back end.
    for (let wait = 0; wait < 40 && stop === stops[stops.length - 1]; wait++) {
      await page.waitForTimeout(50);
      stop = await focused(page);
    }
    if (stop === 'body' || stop === stops[0]) break;
    stops.push(stop);
    await page.evaluate(() => window.__stops.push(document.activeElement as HTMLElement));
    const fault = await settledRingFault(page);
    if (fault) rings.push(`${stop}: ${fault}`);
  }
  return { stops, rings };
}

declare global {
  interface Window {
    __stops: HTMLElement[];
  }
}

/** What is wrong with the walk's stops: out of reading order, without a visible ring, or a control never reached. */
const walkFaults = (page: Page, reverse: boolean) =>
  page.evaluate((reverse) => {
    const faults: string[] = [];
    const stops = reverse ? [...window.__stops].reverse() : window.__stops;
    const name = (el: Element) => `${el.className || el.tagName} "${el.getAttribute('aria-label') ?? el.textContent?.trim().slice(0, 12)}"`;
    stops.forEach((el, i) => {
      if (i > 0 && !(stops[i - 1].compareDocumentPosition(el) & Node.DOCUMENT_POSITION_FOLLOWING)) {
        faults.push(`out of order: ${name(el)}`);
      }
    });
    // Every control a user can see, outside the sections and parts switched off.
    const controls = [...document.querySelectorAll<HTMLElement>('button, input, select, textarea, [tabindex], [contenteditable="true"]')].filter(
      (el) => el.tabIndex >= 0 && !(el as HTMLButtonElement).disabled && !el.closest('[inert]') && el.getClientRects().length > 0,
    );
    for (const el of controls) if (!stops.includes(el)) faults.push(`never reached: ${name(el)}`);
    return faults;
  }, reverse);

/** The ring of the focused element: present, at least 2 px, and not cut off by a scrolling or clipping parent. */
const ringFault = (page: Page) =>
  page.evaluate(() => {
    const el = document.activeElement as HTMLElement;
    // The editor draws its ring on its frame; the address field marks its border.
    const ringed = el.classList.contains('cm-content') ? el.closest<HTMLElement>('.cm-editor')! : el;
    const s = getComputedStyle(ringed);
    const width = parseFloat(s.outlineWidth);
    if (el.classList.contains('ab-address')) {
      const accent = getComputedStyle(document.documentElement).getPropertyValue('--term-accent').trim();
      const probe = document.createElement('i');
      probe.style.color = accent;
      document.body.append(probe);
      const expected = getComputedStyle(probe).color;
      probe.remove();
      return s.borderTopColor === expected ? '' : `address border ${s.borderTopColor}`;
    }
    if (s.outlineStyle === 'none' || width < 2) return `no ring on ${ringed.className}`;
    const grow = parseFloat(s.outlineOffset) + width;
    const r = ringed.getBoundingClientRect();
    const ring = { left: r.left - grow, top: r.top - grow, right: r.right + grow, bottom: r.bottom + grow };
    const clips: Array<[string, DOMRect]> = [['window', new DOMRect(0, 0, innerWidth, innerHeight)]];
    for (let a = ringed.parentElement; a; a = a.parentElement) {
      const o = getComputedStyle(a);
      if (o.overflowX !== 'visible' || o.overflowY !== 'visible') clips.push([a.className || a.tagName, a.getBoundingClientRect()]);
    }
    for (const [what, c] of clips) {
      if (ring.left < c.left - 0.5 || ring.top < c.top - 0.5 || ring.right > c.right + 0.5 || ring.bottom > c.bottom + 0.5) {
        return `ring of ${ringed.className} cut by ${what}`;
      }
    }
    return '';
  });

/** The ring's fault once the focus has settled: the editor marks itself focused a moment after the focus arrives. */
async function settledRingFault(page: Page): Promise<string> {
  let fault = await ringFault(page);
  for (let i = 0; i < 20 && fault; i++) {
    await page.waitForTimeout(50);
    fault = await ringFault(page);
  }
  return fault;
}

describe('the keyboard alone in Chromium', { timeout: 120_000 }, () => {
  it.each([
    ['board', 'ホワイトボード', '.cm-content'],
    ['tasks', 'タスクリスト', '.task-row'],
    ['AI', 'AIモード', '.ab-address'],
  ])('%s: Tab and Shift+Tab reach every control in reading order, each with a visible ring', async (_, pen, ready) => {
    for (const theme of ['light', 'dark']) {
      const page = await open(harness.open({ files: files({ autoCollapse: false, theme }), setup: STORED_PHOTO }));
      await page.getByRole('button', { name: pen, exact: true }).click();
      await page.locator(ready).first().waitFor();
      const forward = await walk(page, 'Tab');
      expect(await walkFaults(page, false)).toEqual([]);
      expect(forward.rings).toEqual([]);
      const backward = await walk(page, 'Shift+Tab');
      expect(backward.stops).toEqual([...forward.stops].reverse());
      expect(await walkFaults(page, true)).toEqual([]);
      await page.close();
    }
  });

  it('Tab leaves the memo editor without typing into the page', async () => {
    const page = await open(harness.open({ files: files() }));
    await page.locator('.cm-content').click();
    await page.keyboard.press('End');
    await page.keyboard.press('Tab');
    await expect.poll(() => focused(page)).not.toContain('cm-content');
    expect(await page.locator('.cm-content').innerText()).not.toContain('\t');
    await page.keyboard.press('Shift+Tab');
    await expect.poll(() => focused(page)).toContain('cm-content');
    // The editor is named by its page, and follows a rename.
    expect(await page.locator('.cm-content').getAttribute('aria-label')).toBe('ページ1');
    expect(await page.locator('.cm-content').getAttribute('aria-multiline')).toBe('true');
    await page.getByRole('button', { name: 'フォルダ', exact: true }).click();
    await page.locator('.memo-row.on').getByRole('button', { name: '名前変更' }).click();
    await page.locator('.rename-input').fill('買い物');
    await page.locator('.rename-input').press('Enter');
    await expect.poll(() => focused(page)).toContain('"名前変更"');
    await expect.poll(() => page.locator('.cm-content').getAttribute('aria-label')).toBe('買い物');
    // Another page, another name.
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: /^2: / }).click();
    await expect.poll(() => page.locator('.cm-content').getAttribute('aria-label')).toBe('ページ2');
    await page.close();
  });

  const selectAll = async (page: Page) => {
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+A');
  };
  it.each(['Shift+F10', 'ContextMenu'])('%s opens the context menu on selected text; arrows move, Escape returns', async (key) => {
    const page = await open(harness.open({ files: files() }));
    // Nothing selected: no menu.
    await page.locator('.cm-content').click();
    await page.keyboard.press(key);
    await page.keyboard.type('x');
    await expect.poll(() => page.locator('.cm-content').innerText()).toContain('x');
    expect(await page.locator('.board-menu').count()).toBe(0);

    await selectAll(page);
    await page.keyboard.press(key);
    await page.getByRole('menu').waitFor();
    await expect.poll(() => focused(page)).toContain('"タスクに変換"');
    await page.keyboard.press('ArrowDown');
    await expect.poll(() => focused(page)).toContain('"AIに渡す"');
    await page.keyboard.press('ArrowDown');
    await expect.poll(() => focused(page)).toContain('"タスクに変換"');
    await page.keyboard.press('Escape');
    await page.locator('.board-menu').waitFor({ state: 'detached' });
    await expect.poll(() => focused(page)).toContain('cm-content');

    // Enter chooses: the selected task line becomes a task.
    await page.keyboard.press(key);
    await page.getByRole('menu').waitFor();
    await page.keyboard.press('Enter');
    await page.locator('.board-menu').waitFor({ state: 'detached' });
    await page.waitForFunction(() =>
      (window.__fake.docs.tasks as Array<{ title: string }> | undefined)?.some((t) => t.title.includes('打ち合わせ')),
    );
    await page.close();
  });

  /** Each opener, how it is opened by keys, and the part that must close on Escape. */
  const ESCAPES: Array<[string, (page: Page) => Promise<unknown>, string, string]> = [
    ['settings card', (p) => p.getByRole('button', { name: '設定', exact: true }).focus(), '.settings-card', '"設定"'],
    ['search card', (p) => p.getByRole('button', { name: 'すべてのページとタスクを検索' }).focus(), '.search-card', '"すべてのページとタスクを検索"'],
    ['folder panel', (p) => p.getByRole('button', { name: 'フォルダ', exact: true }).focus(), '.folder-panel', '"フォルダ"'],
    ['photo viewer', (p) => p.locator('.photo-thumb').focus(), '.photo-viewer', 'photo-thumb'],
    ['photo question', (p) => p.getByRole('button', { name: 'この写真を外す' }).focus(), '.photo-confirm', '"この写真を外す"'],
  ];
  it.each(ESCAPES)('Escape closes the %s and gives the focus back to its opener', async (_, focusOpener, part, opener) => {
    const page = await open(harness.open({ files: files(), setup: STORED_PHOTO }));
    await page.locator('.photo-thumb').waitFor();
    await focusOpener(page);
    await page.keyboard.press('Enter');
    await page.locator(part).waitFor();
    // Into the part when it did not take the focus itself.
    if (!(await page.evaluate((sel) => !!document.querySelector(sel)?.contains(document.activeElement), part))) {
      await page.locator(part).locator('button, input').first().focus();
    }
    await page.keyboard.press('Escape');
    await page.locator(part).waitFor({ state: 'detached' });
    await expect.poll(() => focused(page)).toContain(opener);
    await page.close();
  });

  it('Escape closes the find bar into the editor and the due panel back to its button', async () => {
    const page = await open(harness.open({ files: files() }));
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+f');
    await page.locator('.find-input').waitFor();
    await page.keyboard.type('本文');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Escape');
    await page.locator('.find-bar').waitFor({ state: 'detached' });
    await expect.poll(() => focused(page)).toContain('cm-content');

    await page.getByRole('button', { name: 'タスクリスト', exact: true }).click();
    await page.locator('.due-button').focus();
    await page.keyboard.press('Enter');
    await page.locator('.due-panel').waitFor();
    await page.locator('.due-panel button').first().focus();
    await page.keyboard.press('Escape');
    await page.locator('.due-panel').waitFor({ state: 'detached' });
    await expect.poll(() => focused(page)).toContain('due-button');
    await page.close();
  });

  it('with auto-collapse on, the launcher opens with Enter or Space onto the current pen and stays open while the keys work', async () => {
    // The defaults: the panel folds 600 ms after loading, the pointer never came.
    const page = await harness.open({ files: { ...files({}), config: {} } });
    const launcher = page.getByRole('button', { name: 'Tessarindoを開く' });
    await launcher.waitFor({ timeout: 90_000 });
    expect(await launcher.locator('[aria-hidden="true"]').allInnerTexts()).toContain('TS');
    for (const key of ['Enter', ' ']) {
      await launcher.focus();
      await page.keyboard.press(key === ' ' ? 'Space' : key);
      await expect.poll(() => focused(page)).toContain('"ホワイトボード"');
      // Keys at work (back into the board: the pens are the page's last
      // controls), then a pause well past every collapse delay.
      await press(page, 'Shift+Tab', 3);
      await page.waitForTimeout(1500);
      expect(await page.locator('.title-bar').count()).toBe(1);
      // Closed from the keyboard: the focus waits on the launcher.
      await page.getByRole('button', { name: 'パネルを閉じる' }).focus();
      await page.keyboard.press('Enter');
      await expect.poll(() => focused(page)).toContain('compact-launcher');
    }

    // A control that goes away under the focus (a deleted task) leaves the panel open.
    await page.keyboard.press('Enter');
    await expect.poll(() => focused(page)).toContain('"ホワイトボード"');
    await page.getByRole('button', { name: 'タスクリスト', exact: true }).focus();
    await page.keyboard.press('Enter');
    await page.getByRole('checkbox', { name: '牛乳を買う' }).focus();
    await page.keyboard.press('Tab');
    await press(page, 'Tab', 3);
    await expect.poll(() => focused(page)).toContain('"削除: 牛乳を買う"');
    await page.keyboard.press('Enter');
    await page.getByRole('checkbox', { name: '牛乳を買う' }).waitFor({ state: 'detached' });
    await page.waitForTimeout(1500);
    expect(await page.locator('.title-bar').count()).toBe(1);
    // Leaving the window still folds it.
    await page.evaluate(() => window.__fake.emit('window:focus', false));
    await page.locator('.compact-launcher').waitFor();
    await page.close();
  });

  /** Each live region, what puts a notice in it, and the notice; the TASK
   *  view's region comes with the view, when its mode first shows. */
  const showMode = (name: string) => (p: Page) => p.getByRole('button', { name, exact: true }).click();
  type Step = (page: Page) => Promise<unknown>;
  const NOTICES: Array<[string, string, string, Step, string, Step?]> = [
    [
      'storage alert',
      '.storage-alert-region[role="alert"]',
      `fake.fail('save_config', 'Permission denied (os error 13)', 1);`,
      (p) => p.getByRole('button', { name: '常に最前面' }).click(),
      '保存できませんでした',
    ],
    [
      'undo toast',
      '.tasks-section .undo-slot[role="status"]',
      '',
      async (p) => {
        await p.getByRole('checkbox', { name: '牛乳を買う' }).focus();
        await p.locator('.task-row', { hasText: '牛乳を買う' }).getByRole('button', { name: '削除' }).click();
      },
      '「牛乳を買う」を削除',
      showMode('タスクリスト'),
    ],
    [
      'photo notice',
      '.announce-photos[role="status"]',
      '',
      async (p) => {
        await p.evaluate(() => {
          const data = new DataTransfer();
          data.items.add(new File(['not an image'], 'a.txt', { type: 'text/plain' }));
          data.items.add(new File(['x'], 'b.png', { type: 'image/png' }));
          document.querySelector('.cm-content')!.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
        });
      },
      '写真',
    ],
    [
      'AI note',
      '.ai-view > .live-slot[role="status"]',
      `fake.hold('browser_show'); fake.fail('browser_navigate', 'URL が空です', 1);`,
      async (p) => {
        await p.getByRole('button', { name: 'AIモード', exact: true }).click();
        await p.locator('.ab-address').fill('x');
        await p.locator('.ab-address').press('Enter');
      },
      'URL が空です',
    ],
  ];
  it.each(NOTICES)('the %s is said by a live region that was there before it', async (_, region, setup, trigger, text, show) => {
    const page = await open(harness.open({ files: files(), setup }));
    await show?.(page);
    // Marked before the notice: the notice must land in this very element.
    await page.locator(region).evaluate((el) => {
      el.setAttribute('data-before', el.textContent ?? '');
      el.setAttribute('data-marked', '');
    });
    expect(await page.locator(`${region}[data-marked]`).getAttribute('data-before')).toBe('');
    await trigger(page);
    await expect.poll(() => page.locator(`${region}[data-marked]`).textContent()).toContain(text);
    await page.close();
  });
});
