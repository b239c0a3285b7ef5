import { describe, expect, it } from 'vitest';
import { describeDue } from '../phrase';
import type { Task } from '../store/records';
import { groupOf, groupTasks, isOverdue, splitTasks } from './task-groups';

// Wednesday 9 July 2025, 10:00 local time.
const NOW = new Date(2025, 6, 9, 10, 0);
const task = (id: string, fields: Partial<Task> = {}): Task => ({ id, title: id, done: false, order: 1, ...fields });

describe('groups', () => {
  it.each<[string, Partial<Task>, string]>([
    ['all-day due today', { due: '2025-07-09', allDay: true }, 'today'],
    ['due today without allDay', { due: '2025-07-09' }, 'today'],
    ['timed today, already past', { due: '2025-07-09', dueTime: '09:30', allDay: false }, 'overdue'],
    ['timed today, still ahead', { due: '2025-07-09', dueTime: '10:30', allDay: false }, 'today'],
    ['timed today, exactly now', { due: '2025-07-09', dueTime: '10:00', allDay: false }, 'today'],
    ['all-day yesterday', { due: '2025-07-08', allDay: true }, 'overdue'],
    ['a time with allDay true counts as all-day', { due: '2025-07-09', dueTime: '09:30', allDay: true }, 'today'],
    ['tomorrow', { due: '2025-07-10' }, 'week'],
    ['today + 7', { due: '2025-07-16' }, 'week'],
    ['today + 7, timed late', { due: '2025-07-16', dueTime: '23:59', allDay: false }, 'week'],
    ['today + 8', { due: '2025-07-17' }, 'later'],
    ['next year', { due: '2026-01-01' }, 'later'],
    ['no due', {}, 'none'],
  ])('%s', (_, fields, group) => {
    expect(groupOf(task('t', fields), NOW)).toBe(group);
  });

  it('shows only non-empty groups, in fixed order, keeping the list sequence', () => {
    const open = [
      task('later', { due: '2025-07-17' }),
      task('none'),
      task('week1', { due: '2025-07-16' }),
      task('over', { due: '2025-07-09', dueTime: '09:30', allDay: false }),
      task('week2', { due: '2025-07-10' }),
    ];
    expect(groupTasks(open, NOW).map((g) => [g.key, g.tasks.map((t) => t.id)])).toEqual([
      ['overdue', ['over']],
      ['week', ['week1', 'week2']],
      ['later', ['later']],
      ['none', ['none']],
    ]);
  });
});

describe('list sequence and overdue', () => {
  it('sorts by order, stable, a missing order counting as 0, and splits open from done', () => {
    const tasks = [
      task('c', { order: 3 }),
      task('a', { order: 1, done: true }),
      task('b1', { order: 2 }),
      task('b2', { order: 2, done: true }),
      { ...task('z'), order: undefined } as unknown as Task,
      task('b3', { order: 2 }),
    ];
    const { open, done } = splitTasks(tasks);
    expect(open.map((t) => t.id)).toEqual(['z', 'b1', 'b3', 'c']);
    expect(done.map((t) => t.id)).toEqual(['a', 'b2']);
  });

  it('agrees with the due label\'s own overdue mark around the day and the hour', () => {
    const dues = ['2025-07-08', '2025-07-09', '2025-07-10', '2025-7-9', '2025-07-09x', ''];
    const times = [undefined, '', '00:00', '09:59', '10:00', '10:01', '23:59', '9:5'];
    for (const due of dues) {
      for (const dueTime of times) {
        for (const allDay of [undefined, true, false]) {
          const t = task('t', { due, dueTime, allDay });
          const expected = !!due && describeDue(due, NOW, dueTime, allDay !== false).overdue;
          expect(isOverdue(t, NOW), JSON.stringify({ due, dueTime, allDay })).toBe(expected);
        }
      }
    }
  });

  it.each<[Partial<Task>, boolean]>([
    [{}, false],
    [{ due: '2025-07-08' }, true],
    [{ due: '2025-07-09' }, false],
    [{ due: '2025-07-09', dueTime: '09:59', allDay: false }, true],
    [{ due: '2025-07-09', dueTime: '09:59' }, false],
  ])('%j overdue: %s', (fields, overdue) => {
    expect(isOverdue(task('t', fields), NOW)).toBe(overdue);
  });
});
