// Which task list a change of tasks.yaml is merged against. Usually the
// other side built on what this window last wrote or read; but a sync engine
// may bring a list made on another machine at the same time as this
// window's own writes, and merged against this window's last write that list
// would undo them. So, as for pages (page-history.ts), the base is the list
// seen here from which this window's list and the file's differ least, in
// tasks added, removed or changed; ties go to the older list.
import type { Task } from './records';
import { sameValue as same } from './same-value';


export const TASK_HISTORY_LENGTH = 20;


/** Tasks in one list and not the other, or different in the two, by id. */
export function taskDistance(a: readonly Task[], b: readonly Task[]): number {
  const other = new Map(b.map((t) => [t?.id, t]));
  let count = 0;
  for (const task of a) {
    const there = other.get(task?.id);
    if (!there || !same(task, there)) count++;
    other.delete(task?.id);
  }
  return count + other.size;
}

/**
 * True when the merged list holds a change made here that the file lacks (a
 * task added or changed since `base`), so it has to be written; tasks the
 * file merely lacks and nobody here changed are not a reason to write.
 */
export function holdsChangesHere(merged: readonly Task[], disk: readonly Task[], base: readonly Task[]): boolean {
  const onDisk = new Map(disk.map((task) => [task?.id, task]));
  const before = new Map(base.map((task) => [task?.id, task]));
  return merged.some((task) => {
    const there = onDisk.get(task.id);
    if (there && same(task, there)) return false;
    const was = before.get(task.id);
    return !was || !same(task, was);
  });
}

export function rememberList(history: readonly Task[][], list: Task[]): Task[][] {
  if (history.at(-1) === list) return history as Task[][];
  return [...history, list].slice(-TASK_HISTORY_LENGTH);
}

/** The list to merge against, or undefined when nothing was seen. */
export function taskBase(history: readonly Task[][], mine: readonly Task[], disk: readonly Task[]): Task[] | undefined {
  let best: Task[] | undefined;
  let bestScore = Infinity;
  for (const list of history) {
    const score = taskDistance(list, mine) + taskDistance(list, disk);
    if (score < bestScore) {
      best = list;
      bestScore = score;
    }
  }
  return best;
}
