import { describe, expect, it } from 'vitest';
import type { Task } from '../store/records';
import { splitTasks } from './task-groups';
import { rowPlace } from './task-reveal';

const NOW = new Date(2025, 6, 9, 10, 0);
const task = (id: string, order: number, extra: Partial<Task> = {}): Task => ({ id, order, title: id, done: false, ...extra });

const { open, done } = splitTasks([
  task('none', 1),
  task('later', 2, { due: '2025-08-01' }),
  task('today', 3, { due: '2025-07-09' }),
  task('finished', 4, { done: true }),
]);

describe('the row that shows a task', () => {
  // id, grouped, place
  const cases: Array<[string, boolean, { done: boolean; index: number } | null]> = [
    ['today', false, { done: false, index: 2 }],
    ['today', true, { done: false, index: 0 }], // the today group comes first
    ['none', true, { done: false, index: 2 }], // and "no due" last
    ['finished', false, { done: true, index: 0 }],
    ['removed', false, null],
  ];
  it.each(cases)('%s (grouped: %s) is at %j', (id, grouped, place) => {
    expect(rowPlace(open, done, id, grouped, NOW)).toEqual(place);
  });
});
