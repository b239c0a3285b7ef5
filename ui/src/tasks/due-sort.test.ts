import { describe, expect, it } from 'vitest';
import type { Task } from '../store/records';
import { dueOrder, dueSortKey } from './due-sort';

const task = (id: string, order: number, fields: Partial<Task> = {}): Task => ({ id, title: id, done: false, order, ...fields });

describe('sort by due', () => {
  it.each<[Partial<Task>, string | null]>([
    [{ due: '2025-07-10', allDay: true }, '2025-07-10 00:00'],
    [{ due: '2025-07-10' }, '2025-07-10 00:00'],
    [{ due: '2025-07-10', dueTime: '08:00', allDay: false }, '2025-07-10 08:00'],
    [{ due: '2025-07-10', dueTime: '08:00', allDay: true }, '2025-07-10 00:00'],
    [{ due: '2025-07-10', allDay: false }, '2025-07-10 '],
    [{ dueTime: '08:00', allDay: false }, null],
    [{}, null],
  ])('key of %j is %j', (fields, key) => {
    expect(dueSortKey(task('t', 1, fields))).toBe(key);
  });

  it('puts an all-day task before a timed one on the same day, both before tasks without a due, then the done tasks', () => {
    const open = [
      task('none1', 1),
      task('timed', 2, { due: '2025-07-10', dueTime: '08:00', allDay: false }),
      task('later', 3, { due: '2025-08-01' }),
      task('none2', 4),
      task('allday', 5, { due: '2025-07-10', allDay: true }),
      task('notime', 6, { due: '2025-07-10', allDay: false }),
      task('allday2', 7, { due: '2025-07-10' }),
    ];
    const done = [task('d1', 8, { done: true, due: '2025-01-01' }), task('d2', 20, { done: true })];
    const orders = new Map(dueOrder(open, done).map((o) => [o.id, o.order]));
    const sequence = [...open, ...done].map((t) => [t.id, orders.get(t.id) ?? t.order] as const);
    expect(sequence.sort((a, b) => a[1] - b[1]).map(([id]) => id)).toEqual([
      'notime', 'allday', 'allday2', 'timed', 'later', 'none1', 'none2', 'd1', 'd2',
    ]);
    expect(orders.has('d1')).toBe(false);
    expect(orders.get('d2')).toBe(9);
  });
});
