// What a screen reader finds in every state of both documents, checked by
// axe-core in Chromium: no serious or critical fault in either theme, with
// the contrast judged over the worst desktop behind the window (black behind
// the light theme, white behind the dark one).
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { FakeFiles } from '../src/testing/fake-bridge';
import { boardFiles } from './board-fixtures';
import { harnessForFile, type OpenOptions } from './harness';

const harness = harnessForFile();
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

declare global {
  interface Window {
    axe: { run(context: Document, options: object): Promise<{ violations: Violation[] }> };
  }
}

interface Violation {
  id: string;
  impact: string | null;
  help: string;
  nodes: Array<{ target: string[]; html: string; failureSummary?: string }>;
}

const PIXEL = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=';
const STORED_PHOTOS = `fake.docs.photos.set(1, new Map([['p00.png', '${PIXEL}'], ['p01.png', '${PIXEL}']]));`;

const TASKS = [
  { id: 'a', title: '歯医者の予約', done: false, order: 1, due: '2025-07-08', priority: 'high' },
  { id: 'b', title: '資料を送る', done: false, order: 2, due: '2025-07-10', dueTime: '15:00', allDay: false },
  { id: 'c', title: '牛乳を買う', done: false, order: 3 },
  // Done an hour ago: still listed (done tasks go after a day).
  { id: 'd', title: '終わった仕事', done: true, order: 4, doneAt: new Date(Date.now() - 3_600_000).toISOString() },
];

function files(theme: 'light' | 'dark'): FakeFiles {
  const board = boardFiles({ 1: '# 見出し\n- 明日15時 打ち合わせ\n本文の行\n> 引用', 2: '' });
  return { ...board, tasks: TASKS, config: { autoCollapse: false, theme } };
}

const click = (page: Page, role: 'button' | 'checkbox', name: string) => page.getByRole(role, { name, exact: true }).click();
const mode = (page: Page, name: string) => page.locator('.pen-tray').getByRole('button', { name }).click();
const selectInEditor = async (page: Page) => {
  await page.locator('.cm-content').click();
  await page.keyboard.press('Control+A');
};

interface State {
  name: string;
  options?: Partial<OpenOptions>;
  /** Brings the document into the state; resolves once it is shown. */
  reach(page: Page): Promise<unknown>;
}

const STATES: State[] = [
  {
    name: 'start-up screen',
    options: { setup: `fake.hold('load_boards');` },
    reach: (page) => page.locator('.startup-note').waitFor(),
  },
  {
    name: 'start-up failure',
    options: { setup: `fake.fail('load_boards', 'Permission denied (os error 13)', 1);` },
    reach: (page) => page.locator('.startup-retry').waitFor(),
  },
  { name: 'board', reach: (page) => page.locator('.cm-content').waitFor() },
  {
    name: 'board: find bar',
    reach: async (page) => {
      await click(page, 'button', 'ページ内を検索');
      await page.locator('.find-input').fill('行');
      await page.locator('.find-count').filter({ hasText: /\d/ }).waitFor();
    },
  },
  {
    name: 'board: folder panel',
    reach: async (page) => {
      await click(page, 'button', 'フォルダ');
      await page.locator('.folder-panel').waitFor();
    },
  },
  {
    name: 'board: context menu',
    reach: async (page) => {
      await selectInEditor(page);
      await page.keyboard.press('Shift+F10');
      await page.locator('.board-menu').waitFor();
    },
  },
  {
    name: 'board: photo strip and viewer',
    options: { setup: STORED_PHOTOS },
    reach: async (page) => {
      await page.locator('.photo-thumb').first().click();
      await page.locator('.photo-viewer').waitFor();
    },
  },
  {
    name: 'board: photo removal question',
    options: { setup: STORED_PHOTOS },
    reach: async (page) => {
      await page.getByRole('button', { name: 'この写真を外す' }).first().click();
      await page.locator('.photo-confirm').waitFor();
    },
  },
  {
    name: 'tasks',
    reach: async (page) => {
      await mode(page, 'タスクリスト');
      await page.locator('.task-row').first().waitFor();
      await page.locator('.done-toggle').click();
      await page.locator('.task-row.done').waitFor();
      await page.locator('.task-input input').fill('明日15時 打ち合わせ');
    },
  },
  {
    name: 'tasks: due panel and undo toast',
    reach: async (page) => {
      await mode(page, 'タスクリスト');
      await page.locator('.task-row').first().hover();
      await page.locator('.task-row').first().getByRole('button', { name: '削除' }).click();
      await page.locator('.undo-toast').waitFor();
      await page.locator('.due-button').click();
      await page.locator('.due-panel').waitFor();
      await page.getByRole('button', { name: '時間あり' }).click();
    },
  },
  {
    name: 'AI mode with its note',
    // A placement that succeeds would clear the note: the pane waits.
    options: { setup: `fake.hold('browser_show'); fake.fail('browser_navigate', 'URL が空です', 1);` },
    reach: async (page) => {
      await mode(page, 'AIモード');
      await page.locator('.ab-address').fill('');
      await page.locator('.ab-address').press('Enter');
      await page.locator('.ab-note').waitFor();
    },
  },
  {
    name: 'settings card',
    reach: async (page) => {
      await click(page, 'button', '設定');
      await page.locator('.settings-card').waitFor();
    },
  },
  {
    name: 'search card',
    reach: async (page) => {
      await click(page, 'button', 'すべてのページとタスクを検索');
      await page.locator('.search-input').fill('行');
      await page.locator('.search-item').first().waitFor();
    },
  },
  {
    name: 'lock panel',
    reach: async (page) => {
      await click(page, 'button', '内容を隠す');
      await page.locator('.lock-panel').waitFor();
    },
  },
  {
    name: 'storage alert',
    options: { setup: `fake.fail('save_config', 'Permission denied (os error 13)', 1);` },
    reach: async (page) => {
      await click(page, 'button', '常に最前面');
      await page.locator('.storage-alert').waitFor();
    },
  },
  {
    name: 'collapsed launcher',
    reach: async (page) => {
      await click(page, 'button', 'パネルを閉じる');
      await page.locator('.compact-launcher').waitFor();
    },
  },
  {
    name: 'quick window',
    options: { label: 'quick', context: { viewport: { width: 520, height: 104 } } },
    reach: async (page) => {
      await page.evaluate(() => window.__fake.emit('quick:open', null));
      await page.locator('.quick-input').fill('明日15時 打ち合わせ');
      await page.locator('.quick-due').waitFor();
    },
  },
  {
    name: 'quick window: filed',
    options: { label: 'quick', context: { viewport: { width: 520, height: 104 } } },
    reach: async (page) => {
      await page.evaluate(() => window.__fake.emit('quick:open', null));
      await page.locator('.quick-input').fill('牛乳');
      await page.locator('.quick-input').press('Enter');
      await page.locator('.quick-flash').waitFor();
    },
  },
];

// Two kinds of control print a logo rather than a label: the pens ("BOARD",
// "TASK" in Latin capitals) and the launcher ("TS"). Their names are the
// Japanese names screen readers announce; they alone may differ from their
// printed text.
const PRINTED_LOGO = /class="(marker marker-(board|tasks)|compact-launcher)\b/;

const WORST_DESKTOP = { light: '#000', dark: '#fff' } as const;

async function faults(page: Page, theme: 'light' | 'dark'): Promise<string[]> {
  await page.addStyleTag({ content: `html { background: ${WORST_DESKTOP[theme]} !important; }` });
  // Transitions (a pressed chip, a fading card) settle before the colours are read.
  await page.waitForFunction(() =>
    document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity),
  );
  await page.addScriptTag({ content: axeSource });
  const { violations } = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  const found = violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .flatMap((v) =>
      v.nodes
        .filter((n) => !(v.id === 'label-content-name-mismatch' && PRINTED_LOGO.test(n.html)))
        .map((n) => `${v.id} (${v.help}) at ${n.target.join(' ')}: ${n.failureSummary ?? ''}`),
    );
  return found;
}

describe('accessibility of every state in Chromium', { timeout: 120_000 }, () => {
  const cases = STATES.flatMap((state) => (['light', 'dark'] as const).map((theme) => ({ ...state, theme })));
  it.each(cases)('$name, $theme theme: no serious or critical fault', async ({ options = {}, reach, theme }) => {
    const page = await harness.open({ files: files(theme), ...options });
    await reach(page);
    expect(await faults(page, theme)).toEqual([]);
    await page.close();
  });
});
