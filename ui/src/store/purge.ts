// Completed tasks leave the list one day after they were completed.
import type { Task } from './records';

export const PURGE_AFTER_MS = 86_400_000;

/**
 * Drops every done task whose `doneAt` is set and not later than 24 hours
 * before `now`; a `doneAt` that does not read as a date counts as old.
 * Open tasks, and done tasks without `doneAt`, always stay.
 */
export function purgeCompleted(tasks: Task[], now: number): Task[] {
  return tasks.filter((task) => {
    if (!task || task.done !== true || task.doneAt === undefined || task.doneAt === null || task.doneAt === '') {
      return true;
    }
    return Date.parse(String(task.doneAt)) > now - PURGE_AFTER_MS;
  });
}
