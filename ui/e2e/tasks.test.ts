// The TASK mode in Chromium against the built bundle, on a paused clock at
// Wednesday 9 July 2025, 10:00 local time, with the fake bridge for files.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { FakeBridge, FakeFiles } from '../src/testing/fake-bridge';
import type { Task } from '../src/store/records';
import { startHarness, type Harness } from './harness';

let harness: Harness;
beforeAll(async () => void (harness = await startHarness()));
afterAll(() => harness?.close());

declare global {
  interface Window {
    __fake: FakeBridge;
    __shown: Array<[string, string, number]>;
  }
}

const task = (id: string, order: number, fields: Partial<Task> = {}): Task => ({ id, title: id, done: false, order, ...fields });

/** A notification facility that is already granted and records what it shows. */
const GRANTED_NOTIFICATIONS = `
  window.__shown = [];
  window.Notification = class {
    static permission = 'granted';
    static requestPermission() { return Promise.resolve('granted'); }
    constructor(title, options) { window.__shown.push([title, options.body, Date.now()]); }
  };`;

async function openTasks(tasks: Task[] = [], files: FakeFiles = {}, setup = GRANTED_NOTIFICATIONS): Promise<Page> {
  const page = await harness.open({
    files: { config: { autoCollapse: false, mode: 'tasks' }, tasks, ...files },
    pausedClock: true,
    clockAt: '2025-07-09T10:00:00',
    setup,
  });
  // The start-up runs on the paused clock: let it go in small steps until the view shows.
  const view = page.locator('.tasks-section.is-active .tasks-view');
  for (let i = 0; i < 100 && !(await view.isVisible()); i++) await page.clock.runFor(20);
  await view.waitFor();
  return page;
}

const input = (page: Page) => page.getByRole('textbox', { name: 'タスクを追加' });
const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });
const dueButton = (page: Page) => page.locator('.due-button');
const rowOf = (page: Page, title: string) => page.locator('.task-row', { has: page.locator('.task-title', { hasText: title }) });
const stored = (page: Page) => page.evaluate(() => (window.__fake.docs.tasks ?? []) as Task[]);
/** Lets the 300 ms save delay pass and waits until the file holds what `check` wants. */
async function waitForFile(page: Page, check: (tasks: Task[]) => boolean) {
  await page.clock.runFor(300);
  await expect.poll(async () => check(await stored(page))).toBe(true);
}
const storedByTitle = async (page: Page, title: string) => (await stored(page)).find((t) => t.title === title);

describe('TASK mode in Chromium', { timeout: 60_000 }, () => {
  it('adds tasks from phrases, chips and the due panel', async () => {
    const page = await openTasks();
    await expect.poll(() => page.locator('.task-empty').innerText()).toBe('タスクはありません。上から追加できます。');
    expect(await dueButton(page).innerText()).toBe('詳細を設定');

    await input(page).fill('明日15時 歯医者');
    await expect.poll(() => dueButton(page).innerText()).toBe('7/10 15:00');
    expect(await dueButton(page).getAttribute('class')).toContain('duepick on');
    await input(page).press('Enter');
    await waitForFile(page, (t) => t.length === 1);
    const { id, ...dentist } = (await storedByTitle(page, '歯医者'))!;
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(dentist).toEqual({ title: '歯医者', done: false, due: '2025-07-10', dueTime: '15:00', allDay: false, order: 1 });
    expect(await input(page).inputValue()).toBe('');

    // A picked weekend beats the parsed 明日; the pick is cleared after adding.
    await button(page, '週末').click();
    expect(await button(page, '週末').getAttribute('aria-pressed')).toBe('true');
    await input(page).fill('明日 買い物');
    await input(page).press('Enter');
    await waitForFile(page, (t) => t.length === 2);
    expect(await storedByTitle(page, '買い物')).toMatchObject({ due: '2025-07-12', allDay: true });
    expect(await button(page, '週末').getAttribute('aria-pressed')).toBe('false');

    // 今日, then the panel with a time: the picked time counts when nothing is parsed.
    await button(page, '今日').click();
    await dueButton(page).click();
    const date = page.getByLabel('期限日');
    expect([await date.inputValue(), await date.getAttribute('min')]).toEqual(['2025-07-09', '2025-07-09']);
    expect(await page.getByLabel('期限時刻').count()).toBe(0);
    await button(page, '時間あり').click();
    const time = page.getByLabel('期限時刻');
    expect([await time.inputValue(), await time.getAttribute('step')]).toEqual(['09:00', '300']);
    await time.fill('18:30');
    await input(page).fill('会議');
    await expect.poll(() => dueButton(page).innerText()).toBe('7/9 18:30');
    await input(page).fill('15時 会議');
    await expect.poll(() => dueButton(page).innerText()).toBe('7/9 15:00');
    await input(page).press('Enter');
    await waitForFile(page, (t) => t.length === 3);
    expect(await storedByTitle(page, '会議')).toMatchObject({ due: '2025-07-09', dueTime: '15:00', allDay: false });
    expect(await page.locator('.due-panel').count()).toBe(0);

    // "解除" clears the pick and leaves the panel open; a date chosen in the panel is the pick.
    await dueButton(page).click();
    await page.getByLabel('期限日').fill('2025-07-20');
    await expect.poll(() => dueButton(page).innerText()).toBe('7/20 全日');
    await button(page, '解除').click();
    await expect.poll(() => dueButton(page).innerText()).toBe('詳細を設定');
    expect(await page.locator('.due-panel').count()).toBe(1);
    expect(await button(page, '解除').count()).toBe(0);

    // A title-less phrase adds nothing and keeps its text and label.
    await input(page).fill('明日');
    await input(page).press('Enter');
    await page.clock.runFor(300);
    expect(await input(page).inputValue()).toBe('明日');
    expect(await dueButton(page).innerText()).toBe('7/10 全日');
    expect(await stored(page)).toHaveLength(3);
    await page.close();
  });

  it('Enter during an input-method composition adds nothing', async () => {
    const page = await openTasks();
    await input(page).fill('歯医者');
    await input(page).dispatchEvent('keydown', { key: 'Enter', isComposing: true, keyCode: 229 });
    await page.clock.runFor(300);
    expect(await stored(page)).toEqual([]);
    expect(await input(page).inputValue()).toBe('歯医者');
    await page.close();
  });

  it('counts, groups at the boundaries and toggles the group view', async () => {
    const page = await openTasks([
      task('以降のもの', 1, { due: '2025-07-17' }),
      task('期限なしのもの', 2),
      task('今週のもの', 3, { due: '2025-07-16' }),
      task('過ぎた予定', 4, { due: '2025-07-09', dueTime: '09:30', allDay: false }),
      task('今日のもの', 5, { due: '2025-07-09', allDay: true }),
      task('済み', 6, { done: true, doneAt: '2025-07-09T00:00:00.000Z' }),
    ]);
    await expect.poll(() => page.locator('.task-summary').innerText()).toContain('未完了 5 件');
    expect(await page.locator('.task-summary .over').innerText()).toBe('期限切れ 1 件');
    const overdueRow = rowOf(page, '過ぎた予定');
    expect(await overdueRow.locator('.due').innerText()).toBe('期限: 7/9(水) 09:30 (超過)');
    expect(await overdueRow.locator('.due').getAttribute('class')).toBe('due over');
    expect(await rowOf(page, '今日のもの').locator('.due').innerText()).toBe('期限: 7/9(水)');
    expect(await overdueRow.getAttribute('draggable')).toBe('true');

    const toggle = page.locator('.group-toggle');
    expect([await toggle.innerText(), await toggle.getAttribute('title')]).toEqual(['グループ表示', '期限でグループ表示']);
    await toggle.click();
    await expect.poll(() => page.locator('.task-group h3').allInnerTexts()).toEqual([
      '期限切れ 1', '今日 1', '今週 1', '以降 1', '期限なし 1',
    ]);
    expect(await page.locator('.task-group').evaluateAll((groups) =>
      groups.map((g) => [...g.querySelectorAll('.task-title')].map((t) => t.textContent)),
    )).toEqual([['過ぎた予定'], ['今日のもの'], ['今週のもの'], ['以降のもの'], ['期限なしのもの']]);
    expect(await page.locator('.group-overdue h3').getAttribute('class')).toBe('over');
    expect(await page.locator('.task-group .task-row[draggable="true"]').count()).toBe(0);
    expect([await toggle.innerText(), await toggle.getAttribute('title')]).toEqual(['リスト表示', 'リスト表示に戻す']);
    expect(await button(page, '期限順').count()).toBe(0);
    await toggle.click();
    await expect.poll(() => page.locator('.task-group').count()).toBe(0);
    await page.close();
  });

  it('drags a row onto another and renumbers the file from 1', async () => {
    const page = await openTasks([task('a', 5), task('b', 7), task('c', 9), task('d', 10, { done: true })]);
    await rowOf(page, 'a').dragTo(rowOf(page, 'c'));
    await waitForFile(page, (t) => t.some((x) => x.order === 1 && x.id === 'b'));
    const order = (await stored(page)).map((t) => [t.id, t.order]).sort((x, y) => Number(x[1]) - Number(y[1]));
    expect(order).toEqual([['b', 1], ['c', 2], ['a', 3], ['d', 4]]);
    await expect.poll(() => page.locator('.task-list .task-title').allInnerTexts()).toEqual(['b', 'c', 'a']);
    await page.close();
  });

  it('sorts by due once, all-day before timed on a day, undated last, done tasks after', async () => {
    const page = await openTasks([
      task('none', 1),
      task('timed', 2, { due: '2025-07-10', dueTime: '08:00', allDay: false }),
      task('done', 3, { done: true }),
      task('allday', 4, { due: '2025-07-10', allDay: true }),
    ]);
    expect(await button(page, '期限順').getAttribute('title')).toBe('期限の近い順に並べ替え');
    await button(page, '期限順').click();
    await waitForFile(page, (t) => t.find((x) => x.id === 'allday')?.order === 1);
    expect(Object.fromEntries((await stored(page)).map((t) => [t.id, t.order]))).toEqual({ allday: 1, timed: 2, none: 3, done: 4 });
    await page.close();
  });

  it('moves a toggled task into the collapsible done section and back', async () => {
    const page = await openTasks([task('a', 1), task('b', 2)]);
    // The check box is named by its task and tells whether it is done.
    expect(await page.getByRole('checkbox', { name: 'a', exact: true }).getAttribute('aria-checked')).toBe('false');
    await page.getByRole('checkbox', { name: 'a', exact: true }).click();
    const header = page.locator('.done-toggle');
    await expect.poll(() => header.innerText()).toBe('▶ 完了 1 件(24時間後に自動アーカイブ)');
    expect(await page.locator('.done-section .task-row').count()).toBe(0);
    await waitForFile(page, (t) => /^2025-07-09T\d\d:\d\d:\d\d\.\d{3}Z$/.test(t.find((x) => x.id === 'a')?.doneAt ?? ''));
    await header.click();
    await expect.poll(() => header.innerText()).toContain('▼ 完了 1 件');
    const done = page.locator('.done-section .task-row');
    expect(await done.getAttribute('class')).toBe('task-row done');
    expect(await done.locator('.task-title').evaluate((e) => getComputedStyle(e).textDecorationLine)).toBe('line-through');
    expect(await done.getByRole('checkbox', { name: 'a', exact: true }).getAttribute('aria-checked')).toBe('true');
    await done.getByRole('checkbox', { name: 'a', exact: true }).click();
    await expect.poll(() => page.locator('.done-section').count()).toBe(0);
    await waitForFile(page, (t) => t.every((x) => !x.done && !('doneAt' in x)));
    await page.close();
  });

  it('shows the undo toast for 5 seconds, restarted by a further deletion; only the last is restorable', async () => {
    const page = await openTasks([task('a', 1), task('b', 2), task('c', 3)]);
    const remove = async (title: string) => {
      await rowOf(page, title).hover();
      await rowOf(page, title).getByTitle('削除').click();
    };
    const toast = page.locator('.undo-toast');
    await remove('a');
    await expect.poll(() => toast.locator('.undo-text').innerText()).toBe('「a」を削除');
    await page.clock.runFor(4000);
    await remove('b');
    await expect.poll(() => toast.locator('.undo-text').innerText()).toBe('「b」を削除');
    await page.clock.runFor(4900);
    expect(await toast.count()).toBe(1);
    // Only the later deletion comes back, with its old order.
    await toast.getByRole('button', { name: '元に戻す' }).click();
    await expect.poll(() => toast.count()).toBe(0);
    await waitForFile(page, (t) => t.length === 2);
    expect(await stored(page)).toEqual([task('c', 3), task('b', 2)]);

    await remove('c');
    await page.clock.runFor(4999);
    expect(await toast.count()).toBe(1);
    await page.clock.runFor(1);
    await expect.poll(() => toast.count()).toBe(0);
    await page.close();
  });

  it('edits titles: Enter and blur commit, Escape cancels, blank keeps the title', async () => {
    const page = await openTasks([task('a', 1), task('b', 2)]);
    const edit = page.locator('.title-edit');
    expect(await rowOf(page, 'a').locator('.task-title').getAttribute('title')).toBe('ダブルクリックで編集');

    const cases: Array<[string, string, (p: Page) => Promise<void>, string]> = [
      ['Enter commits, trimmed', '  新しい題  ', (p) => p.keyboard.press('Enter'), '新しい題'],
      ['Escape cancels', '捨てる題', (p) => p.keyboard.press('Escape'), '新しい題'],
      ['blur commits', 'ぼかした題', (p) => input(p).click(), 'ぼかした題'],
      ['blank keeps the title', '　 ', (p) => p.keyboard.press('Enter'), 'ぼかした題'],
    ];
    for (const [what, text, end, expected] of cases) {
      const row = page.locator('.task-row').first();
      await row.locator('.task-title').dblclick();
      await expect.poll(() => edit.evaluate((e) => e === document.activeElement), { message: what }).toBe(true);
      expect(await row.locator('.row-tools').count(), what).toBe(0);
      await edit.fill(text);
      await end(page);
      await expect.poll(() => page.locator('.task-row').first().locator('.task-title').innerText(), { message: what }).toBe(expected);
      await waitForFile(page, (t) => t.find((x) => x.id === 'a')?.title === expected);
    }
    // The pencil starts an edit too.
    await rowOf(page, 'b').hover();
    await rowOf(page, 'b').getByTitle('タイトルを編集').click();
    await expect.poll(() => edit.inputValue()).toBe('b');
    await page.close();
  });

  it('shows the row buttons on hover or focus; sets priority and hands a task to the AI mode', async () => {
    const page = await openTasks([task('a', 1), task('b', 2)]);
    const row = rowOf(page, 'a');
    const tools = row.locator('.row-tools');
    // Hidden, they stay in the Tab order: drawn as a clipped 1 px box.
    const toolsShown = () => tools.evaluate((e) => e.getBoundingClientRect().width > 1);
    expect(await toolsShown()).toBe(false);
    await row.hover();
    await expect.poll(toolsShown).toBe(true);
    await page.mouse.move(0, 0);
    await expect.poll(toolsShown).toBe(false);
    await row.getByRole('checkbox').focus();
    await expect.poll(toolsShown).toBe(true);

    await row.getByTitle('優先にする').click();
    await expect.poll(() => row.locator('.flag').innerText()).toBe('高');
    await waitForFile(page, (t) => t[0].priority === 'high');
    await row.getByTitle('優先を外す').click();
    await expect.poll(() => row.locator('.flag').count()).toBe(0);
    await waitForFile(page, (t) => !('priority' in t[0]));

    await row.getByTitle('AIで日程化').click();
    await page.locator('.ai-section.is-active').waitFor();
    await page.clock.runFor(300);
    await expect.poll(() => page.evaluate(() => (window.__fake.docs.config as { mode?: string }).mode)).toBe('ai');
    await page.close();
  });

  it('draws every row of a long list soon after its first ones, in the flat list, the groups and the done section', async () => {
    const tasks = Array.from({ length: 450 }, (_, i) =>
      task(`t${i + 1}`, i + 1, i % 3 === 2 ? { done: true, doneAt: '2025-07-09T00:30:00.000Z' } : { due: i % 2 ? '2025-07-20' : undefined }),
    );
    const page = await openTasks(tasks);
    const rows = page.locator('.task-list .task-row');
    await page.clock.runFor(100);
    await expect.poll(() => rows.count()).toBe(300);
    expect(await rows.last().locator('.task-title').textContent()).toBe('t449');
    await button(page, 'グループ表示').click();
    await page.clock.runFor(100);
    await expect
      .poll(() =>
        page.locator('.task-group').evaluateAll((groups) =>
          groups.map((g) => [Number(g.querySelector('.count')!.textContent), g.querySelectorAll('.task-row').length]),
        ),
      )
      .toEqual([
        [150, 150],
        [150, 150],
      ]);
    await page.locator('.done-toggle').click();
    await page.clock.runFor(100);
    await expect.poll(() => page.locator('.done-section .task-row').count()).toBe(150);
    await page.close();
  });

  it('keeps the time last set in the due panel after adding a task', async () => {
    const page = await openTasks();
    await button(page, '今日').click();
    await dueButton(page).click();
    await button(page, '時間あり').click();
    await page.getByLabel('期限時刻').fill('18:30');
    await input(page).fill('会議');
    await input(page).press('Enter');
    await waitForFile(page, (t) => t.length === 1);
    await dueButton(page).click();
    await button(page, '時間あり').click();
    expect(await page.getByLabel('期限時刻').inputValue()).toBe('18:30');
    await page.close();
  });

  it('follows the clock past a due time and midnight, and catches up when shown again', async () => {
    const page = await openTasks([
      task('会議', 1, { due: '2025-07-09', dueTime: '10:30', allDay: false }),
      task('買い物', 2, { due: '2025-07-09', allDay: true }),
    ]);
    const overdueMarks = () => page.locator('.task-row .due.over').allInnerTexts();
    expect(await overdueMarks()).toEqual([]);
    await page.clock.runFor(31 * 60_000);
    await expect.poll(overdueMarks).toEqual(['期限: 7/9(水) 10:30 (超過)']);

    // Hidden past midnight, it catches up as soon as it is shown.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.clock.runFor(14 * 3_600_000);
    expect(await overdueMarks()).toHaveLength(1);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await expect.poll(overdueMarks).toHaveLength(2);
    await button(page, '今日').click();
    await dueButton(page).click();
    const date = page.getByLabel('期限日');
    expect([await date.inputValue(), await date.getAttribute('min')]).toEqual(['2025-07-10', '2025-07-10']);
    await page.close();
  });

  it('reminds at the due time with the title as scheduled, also of tasks filed while the view is gone', async () => {
    const page = await openTasks([
      task('歯医者', 1, { due: '2025-07-09', dueTime: '10:01', allDay: false }),
      task('買い物', 2, { due: '2025-07-10', allDay: true }),
      task('遠い', 3, { due: '2025-08-20' }),
    ]);
    await page.clock.runFor(60_000);
    await expect.poll(() => page.evaluate(() => window.__shown)).toEqual([
      ['タスクの時間です', '歯医者', new Date('2025-07-09T10:01:00').getTime()],
    ]);
    // A task the quick window files while the view is gone (privacy lock) is reminded too.
    await button(page, '内容を隠す').click();
    await page.locator('.tasks-view').waitFor({ state: 'detached' });
    await page.evaluate(() => {
      const later = { id: 'q', title: '電話', done: false, order: 4, due: '2025-07-09', dueTime: '10:03', allDay: false };
      window.__fake.docs.tasks = [...(window.__fake.docs.tasks as Task[]), later];
      window.__fake.emit('data:tasks-changed', null);
    });
    await page.clock.runFor(2 * 60_000);
    await expect.poll(() => page.evaluate(() => window.__shown.slice(1))).toEqual([
      ['タスクの時間です', '電話', new Date('2025-07-09T10:03:00').getTime()],
    ]);
    await page.clock.runFor(23 * 3_600_000);
    await expect.poll(() => page.evaluate(() => window.__shown.slice(2))).toEqual([
      ['今日のタスク', '買い物', new Date('2025-07-10T09:00:00').getTime()],
    ]);
    await page.close();
  });
});
