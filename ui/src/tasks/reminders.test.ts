import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Task } from '../store/records';
import { loadRuleLibrary } from '../repeat/next';
import { tickTask } from '../store/task-repeat';
import { createReminders, planReminders, REMINDER_LIMIT_MS, type Notifier } from './reminders';

// Wednesday 9 July 2025, 10:00 local time.
const NOW = new Date(2025, 6, 9, 10, 0).getTime();
const HOUR = 3_600_000;
const DAY = 24 * HOUR;
const task = (id: string, fields: Partial<Task> = {}): Task => ({ id, title: id, done: false, order: 1, ...fields });
const dayOf = (offset: number) => {
  const d = new Date(NOW + offset * DAY);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
};

/** A notification facility whose permission answer the test gives. */
function fakeNotifier(permission: NotificationPermission) {
  const shown: Array<[string, string, number]> = [];
  let answer: ((p: NotificationPermission) => void) | null = null;
  const notifier: Notifier & { state: NotificationPermission; asked: number } = {
    state: permission,
    asked: 0,
    permission: () => notifier.state,
    requestPermission() {
      notifier.asked += 1;
      return new Promise((resolve) => (answer = (p) => resolve((notifier.state = p))));
    },
    show: (title, body) => void shown.push([title, body, Date.now()]),
  };
  return { notifier, shown, answer: (p: NotificationPermission) => answer?.(p) };
}

beforeEach(() => void vi.useFakeTimers({ now: NOW }));
afterEach(() => void vi.useRealTimers());

describe('what a run schedules', () => {
  it.each<[string, Partial<Task>, { delay: number; title: string } | null]>([
    ['all-day tomorrow at 09:00', { due: '2025-07-10', allDay: true }, { delay: 23 * HOUR, title: '今日のタスク' }],
    ['no allDay counts as all-day', { due: '2025-07-10', dueTime: '15:00' }, { delay: 23 * HOUR, title: '今日のタスク' }],
    ['timed today', { due: '2025-07-09', dueTime: '10:01', allDay: false }, { delay: 60_000, title: 'タスクの時間です' }],
    ['all-day today (09:00 has passed)', { due: '2025-07-09', allDay: true }, null],
    ['timed exactly now', { due: '2025-07-09', dueTime: '10:00', allDay: false }, null],
    ['done', { due: '2025-07-10', done: true }, null],
    ['no due', {}, null],
    ['in 24 days', { due: dayOf(24), dueTime: '10:00', allDay: false }, { delay: 24 * DAY, title: 'タスクの時間です' }],
    ['in 30 days', { due: dayOf(30) }, null],
  ])('%s', (_, fields, expected) => {
    const plan = planReminders([task('歯医者', fields)], NOW);
    expect(plan).toEqual(expected ? [{ ...expected, body: '歯医者' }] : []);
  });

  it('takes the limit itself and not a millisecond more', () => {
    const at = (now: number) => planReminders([task('t', { due: '2025-07-09', dueTime: '10:00', allDay: false })], now);
    expect(at(NOW - REMINDER_LIMIT_MS)).toHaveLength(1);
    expect(at(NOW - REMINDER_LIMIT_MS - 1)).toHaveLength(0);
  });
});

describe('running reminders', () => {
  it('fires at 09:00 tomorrow with the title as scheduled, and a later run cancels the earlier timers', async () => {
    let tasks = [task('買い物', { due: '2025-07-10', allDay: true }), task('歯医者', { due: '2025-07-09', dueTime: '11:00', allDay: false })];
    const { notifier, shown } = fakeNotifier('granted');
    const reminders = createReminders(() => tasks, () => notifier);
    await reminders.run();
    tasks = [{ ...tasks[0], title: '買い物 (変更)' }];
    await reminders.run();
    await vi.advanceTimersByTimeAsync(23 * HOUR);
    expect(shown).toEqual([['今日のタスク', '買い物 (変更)', new Date(2025, 6, 10, 9, 0).getTime()]]);
  });

  it('asks only while unanswered, waits for the answer and schedules nothing unless granted', async () => {
    const tasks = [task('歯医者', { due: '2025-07-09', dueTime: '10:01', allDay: false })];
    for (const [answer, fired] of [['granted', 1], ['denied', 0], ['default', 0]] as const) {
      const { notifier, shown, answer: give } = fakeNotifier('default');
      const reminders = createReminders(() => tasks, () => notifier);
      const first = reminders.run();
      const second = reminders.run();
      expect(notifier.asked).toBe(1);
      give(answer);
      await Promise.all([first, second]);
      await vi.advanceTimersByTimeAsync(60_000);
      expect(shown, answer).toHaveLength(fired);
      void reminders.run();
      expect(notifier.asked, answer).toBe(answer === 'default' ? 2 : 1);
    }
  });

  it('follows a repeating task to its next occurrence once this one is ticked', async () => {
    await loadRuleLibrary();
    let tasks: Task[] = [task('燃えるゴミ', { due: '2025-07-10', dueTime: '07:30', allDay: false, repeat: 'FREQ=WEEKLY;BYDAY=TH' })];
    const { notifier, shown } = fakeNotifier('granted');
    const reminders = createReminders(() => tasks, () => notifier);
    await reminders.run();
    // Ticked the evening before: the reminder moves on to the Thursday after.
    await vi.advanceTimersByTimeAsync(10 * HOUR);
    tasks = tickTask(tasks, '燃えるゴミ', new Date(Date.now()))!;
    await reminders.run();
    await vi.advanceTimersByTimeAsync(8 * DAY);
    expect(shown).toEqual([['タスクの時間です', '燃えるゴミ', new Date(2025, 6, 17, 7, 30).getTime()]]);
  });

  it('does nothing without a notification facility', async () => {
    await expect(createReminders(() => [task('t', { due: '2025-07-10' })], () => null).run()).resolves.toBeUndefined();
  });

  it('gives a task due in 30 days its timer by the daily run, without any change of the list', async () => {
    const tasks = [task('更新', { due: dayOf(30), dueTime: '10:30', allDay: false })];
    const { notifier, shown } = fakeNotifier('granted');
    await createReminders(() => tasks, () => notifier).run();
    expect(vi.getTimerCount()).toBe(1); // only the daily run
    await vi.advanceTimersByTimeAsync(6 * DAY);
    expect(vi.getTimerCount()).toBe(2);
    await vi.advanceTimersByTimeAsync(24 * DAY + HOUR);
    expect(shown).toEqual([['タスクの時間です', '更新', new Date(2025, 7, 8, 10, 30).getTime()]]);
  });
});
