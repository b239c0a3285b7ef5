// How the tasks view arranges the list: open and done tasks in `order`
// sequence, overdue tasks, and the five due groups.
import { dueInstant } from '../phrase';
import type { Task } from '../store/records';
import { dayAfter } from './task-dates';

const orderOf = (task: Task) => (typeof task.order === 'number' ? task.order : 0);

/** All tasks by `order` (stable), split into open and done. */
export function splitTasks(tasks: readonly Task[]): { open: Task[]; done: Task[] } {
  const sorted = [...tasks].sort((a, b) => orderOf(a) - orderOf(b));
  return { open: sorted.filter((t) => !t.done), done: sorted.filter((t) => t.done) };
}

/**
 * What `describeDue` says of the task's due (a task without `allDay` counts
 * as all-day), without building its label: this runs over the whole list on
 * every change. A timed due is overdue once its moment has passed, an
 * all-day one from the next day on.
 */
export function isOverdue(task: Task, now: Date): boolean {
  if (!task.due) return false;
  const timed = task.allDay === false && !!task.dueTime;
  const at = dueInstant(task.due, task.dueTime, !timed);
  return at < (timed ? now : new Date(now.getFullYear(), now.getMonth(), now.getDate()));
}

export type GroupKey = 'overdue' | 'today' | 'week' | 'later' | 'none';

export const GROUP_LABELS: Readonly<Record<GroupKey, string>> = {
  overdue: '期限切れ',
  today: '今日',
  week: '今週',
  later: '以降',
  none: '期限なし',
};

export function groupOf(task: Task, now: Date): GroupKey {
  if (!task.due) return 'none';
  if (isOverdue(task, now)) return 'overdue';
  if (task.due <= dayAfter(now, 0)) return 'today';
  if (task.due <= dayAfter(now, 7)) return 'week';
  return 'later';
}

/** The non-empty groups in their fixed order, each keeping the given task sequence. */
export function groupTasks(open: readonly Task[], now: Date): Array<{ key: GroupKey; tasks: Task[] }> {
  const groups = new Map<GroupKey, Task[]>(Object.keys(GROUP_LABELS).map((k) => [k as GroupKey, []]));
  for (const task of open) groups.get(groupOf(task, now))!.push(task);
  return [...groups].filter(([, tasks]) => tasks.length > 0).map(([key, tasks]) => ({ key, tasks }));
}
