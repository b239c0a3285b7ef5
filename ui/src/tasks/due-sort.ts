// The one-shot "sort by due": open tasks by due date and time, then the done
// tasks, numbered anew.
import type { Task } from '../store/records';

/** "2025-07-10 00:00" for an all-day task, "2025-07-10 08:00" for a timed one; null without a due. */
export function dueSortKey(task: Task): string | null {
  if (!task.due) return null;
  return `${task.due} ${task.allDay === false ? (task.dueTime ?? '') : '00:00'}`;
}

function compareKeys(a: string | null, b: string | null): number {
  if (a === null || b === null) return a === b ? 0 : a === null ? 1 : -1;
  return a < b ? -1 : a > b ? 1 : 0;
}

/**
 * The new `order` of each task whose number changes, given the open and the
 * done tasks each in their current sequence. The sort is stable, so equal
 * keys and tasks without a due keep their sequence.
 */
export function dueOrder(open: readonly Task[], done: readonly Task[]): Array<{ id: string; order: number }> {
  const sorted = open
    .map((task) => ({ task, key: dueSortKey(task) }))
    .sort((a, b) => compareKeys(a.key, b.key))
    .map(({ task }) => task);
  return [...sorted, ...done].map((task, i) => ({ id: task.id, order: i + 1, was: task.order }))
    .filter(({ order, was }) => order !== was)
    .map(({ id, order }) => ({ id, order }));
}
