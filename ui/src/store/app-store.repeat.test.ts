// Ticking a repeating task in the store: the next occurrence comes with the
// tick in one save, an untick takes it back, and two machines that tick the
// same task while apart end up with one next occurrence.
import { describe, expect, it, vi } from 'vitest';
import { nextOccurrenceId } from '../repeat/next';
import type { FakeFiles } from '../testing/fake-bridge';
import { startStore, useFakeClock } from '../testing/store-harness';
import type { Task } from './records';
import { tickTask } from './task-repeat';

const start = (files: FakeFiles = {}) => startStore(files, { settle: true });

// Wednesday 9 July 2025, noon local time.
const NOW = new Date(2025, 6, 9, 12);
useFakeClock(NOW.getTime());

const WEEKLY: Task = {
  id: 'a',
  title: '燃えるゴミ',
  done: false,
  due: '2025-07-10',
  dueTime: '08:00',
  allDay: false,
  order: 1,
  priority: 'high',
  repeat: 'FREQ=WEEKLY;BYDAY=TH',
};

describe('ticking a repeating task', () => {
  it('marks it done and files the next occurrence in the same save', async () => {
    const other: Task = { id: 'b', title: '牛乳', done: false, order: 5 };
    const { fake, store, state } = await start({ tasks: [WEEKLY, other] });
    store.toggleTask('a');
    await vi.waitFor(() => expect(state().tasks).toHaveLength(3));
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.callsOf('save_tasks')).toHaveLength(1);
    const [done, , next] = fake.docs.tasks as Task[];
    expect(done).toMatchObject({ id: 'a', done: true });
    expect(next).toEqual({
      ...WEEKLY,
      id: nextOccurrenceId('a'),
      due: '2025-07-17',
      order: 6,
    });
  });

  it('takes the filed occurrence back when the tick is undone, and files the one after from it', async () => {
    const { fake, store, state } = await start({ tasks: [WEEKLY] });
    store.toggleTask('a');
    await vi.waitFor(() => expect(state().tasks).toHaveLength(2));
    store.toggleTask('a');
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.docs.tasks).toEqual([WEEKLY]);

    store.toggleTask('a');
    await vi.waitFor(() => expect(state().tasks).toHaveLength(2));
    store.toggleTask(nextOccurrenceId('a'));
    await vi.advanceTimersByTimeAsync(300);
    expect((fake.docs.tasks as Task[]).map((t) => [t.due, t.done])).toEqual([
      ['2025-07-10', true],
      ['2025-07-17', true],
      ['2025-07-24', false],
    ]);
  });

  it.each([
    ['a rule it does not file', 'FREQ=HOURLY'],
    ['a part it does not know', 'FREQ=WEEKLY;BYDAY=TH;COUNT=3'],
    ['text that is no rule', '毎週木曜'],
    ['a rule that has ended', 'FREQ=WEEKLY;BYDAY=TH;UNTIL=20250716'],
  ])('files nothing for %s and keeps the rule as written', async (_, repeat) => {
    const { fake, store, state } = await start({ tasks: [{ ...WEEKLY, repeat }] });
    store.toggleTask('a');
    await vi.waitFor(() => expect(state().tasks[0].done).toBe(true));
    await vi.advanceTimersByTimeAsync(300);
    expect(fake.docs.tasks).toEqual([{ ...WEEKLY, repeat, done: true, doneAt: state().tasks[0].doneAt }]);
  });

  it('files one next occurrence when this window and another machine both ticked the task', async () => {
    const { fake, store, state } = await start({ tasks: [WEEKLY] });
    store.toggleTask('a');
    await vi.waitFor(() => expect(state().tasks).toHaveLength(2));
    // The other machine ticked it an hour earlier; its list reaches the disk.
    const theirs = tickTask([WEEKLY], 'a', new Date(2025, 6, 9, 11))!;
    fake.docs.tasks = theirs.map((t) => (t.id === 'a' ? t : { ...t, order: 9 }));
    await store.syncTasksFromDisk();
    await vi.advanceTimersByTimeAsync(300);
    const open = state().tasks.filter((t) => !t.done);
    expect(open).toHaveLength(1);
    expect(open[0]).toMatchObject({ id: nextOccurrenceId('a'), due: '2025-07-17', repeat: WEEKLY.repeat });
  });
});
