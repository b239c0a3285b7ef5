// The task list operations as pure functions: each answers the new list, or
// null when nothing changes.
import { purgeCompleted } from './purge';
import type { Task } from './records';
import { sameValue } from './same-value';

export interface DueOptions {
  dueTime?: string;
  allDay?: boolean;
  /** An RFC 5545 recurrence rule; set only with a due date. */
  repeat?: string;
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
    repeat: due === undefined ? undefined : options.repeat,
    order,
  });
  return [...tasks, task];
}

/**
 * What ticking a repeating task files: the due of its next occurrence, or
 * undefined when the task does not repeat (or its rule has ended).
 */
export type NextDue = (task: Task) => string | undefined;

/**
 * Flips `done`. Ticking a repeating task also files its next occurrence
 * (same title, time, priority and rule) at the end of the list, under the
 * id `nextId` gives, unless a task with that id is already there; unticking
 * it takes that task away again while it is still open.
 */
export function toggleTask(
  tasks: Task[],
  id: string,
  nowIso: string,
  nextDue: NextDue = () => undefined,
  nextId: (id: string) => string = () => '',
): Task[] | null {
  const task = tasks.find((t) => t.id === id);
  if (!task) return null;
  if (task.done) {
    const { doneAt: _dropped, ...open } = task;
    const filed = task.repeat === undefined ? undefined : nextId(task.id);
    return tasks.filter((t) => !(t.id === filed && !t.done)).map((t) => (t === task ? { ...open, done: false } : t));
  }
  const list = tasks.map((t) => (t === task ? { ...t, done: true, doneAt: nowIso } : t));
  const due = nextDue(task);
  const filedId = due === undefined ? '' : nextId(task.id);
  if (due === undefined || !filedId || tasks.some((t) => t.id === filedId)) return list;
  const order = tasks.reduce((max, t) => Math.max(max, orderOf(t)), 0) + 1;
  const { doneAt: _none, ...fields } = task;
  return [...list, { ...fields, id: filedId, done: false, due, order }];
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
 * The list after the quick window changed the file, merged three ways
 * against `base`, the list this window last knew to be on disk:
 * - a task this window has not changed since `base` takes the disk's copy,
 *   and one the disk lacks stays (the quick window only ever adds);
 * - a task changed or removed here keeps this window's state, whatever the
 *   disk did to it;
 * - a task added on either side is kept.
 * The disk's sequence comes first, then this window's tasks the disk lacks;
 * the result is purged of old completed tasks.
 */
export function mergeFromDisk(answer: unknown, current: Task[], base: readonly Task[], now: number): Task[] {
  const disk = Array.isArray(answer) ? (answer as Task[]) : [];
  const before = new Map(base.map((t) => [t.id, t]));
  const mine = new Map(current.map((t) => [t.id, t]));
  const changedHere = (id: string) => {
    const was = before.get(id);
    const now = mine.get(id);
    return was !== undefined && (now === undefined || !sameValue(was, now));
  };
  const merged: Task[] = [];
  const taken = new Set<string>();
  for (const task of disk) {
    const id = task?.id;
    taken.add(id);
    if (!changedHere(id)) merged.push(mine.has(id) && !before.has(id) ? mine.get(id)! : task);
    else if (mine.has(id)) merged.push(mine.get(id)!);
  }
  for (const task of current) if (!taken.has(task.id)) merged.push(task);
  return purgeCompleted(merged, now);
}
