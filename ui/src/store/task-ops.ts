// The task list operations as pure functions: each answers the new list, or
// null when nothing changes.
import { purgeCompleted } from './purge';
import type { Task } from './records';

export interface DueOptions {
  dueTime?: string;
  allDay?: boolean;
}

/** A task without a numeric `order` sorts and counts as 0. */
const orderOf = (task: Task) => (typeof task.order === 'number' ? task.order : 0);

/** Drops the keys whose value is undefined or null: unset fields are absent. */
function withoutUnset<T extends object>(record: T): T {
  return Object.fromEntries(Object.entries(record).filter(([, v]) => v !== undefined && v !== null)) as T;
}

export function addTask(tasks: Task[], id: string, title: string, due?: string, options: DueOptions = {}): Task[] | null {
  const trimmed = title.trim();
  if (!trimmed) return null;
  const order = tasks.reduce((max, t) => Math.max(max, orderOf(t)), 0) + 1;
  const task = withoutUnset<Task>({
    id,
    title: trimmed,
    done: false,
    due,
    dueTime: options.dueTime,
    allDay: options.allDay,
    order,
  });
  return [...tasks, task];
}

export function toggleTask(tasks: Task[], id: string, nowIso: string): Task[] | null {
  if (!tasks.some((t) => t.id === id)) return null;
  return tasks.map((t) => {
    if (t.id !== id) return t;
    if (t.done) {
      const { doneAt: _dropped, ...open } = t;
      return { ...open, done: false };
    }
    return { ...t, done: true, doneAt: nowIso };
  });
}

/** Merges the given keys; a key given without a value is removed. */
export function updateTask(tasks: Task[], id: string, partial: Partial<Task>): Task[] | null {
  if (!tasks.some((t) => t.id === id)) return null;
  return tasks.map((t) => (t.id === id ? withoutUnset({ ...t, ...partial }) : t));
}

/**
 * Moves `fromId` to where `toId` stands in the list sorted by order (a task
 * moved down lands after the target, one moved up before it), then numbers
 * every task 1, 2, 3 … in that sequence.
 */
export function reorderTasks(tasks: Task[], fromId: string, toId: string): Task[] | null {
  if (fromId === toId) return null;
  const sorted = [...tasks].sort((a, b) => orderOf(a) - orderOf(b));
  const from = sorted.findIndex((t) => t.id === fromId);
  const to = sorted.findIndex((t) => t.id === toId);
  if (from < 0 || to < 0) return null;
  const [moved] = sorted.splice(from, 1);
  sorted.splice(to, 0, moved);
  return sorted.map((t, i) => ({ ...t, order: i + 1 }));
}

/**
 * The list after the quick window changed the file: the disk's tasks, then
 * this window's tasks that the disk lacks, purged.
 */
export function mergeFromDisk(answer: unknown, current: Task[], now: number): Task[] {
  const disk = Array.isArray(answer) ? (answer as Task[]) : [];
  const onDisk = new Set(disk.map((t) => t?.id));
  return purgeCompleted([...disk, ...current.filter((t) => !onDisk.has(t.id))], now);
}
