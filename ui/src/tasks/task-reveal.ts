// Bringing one task into view when another view asks for it (a search
// result): which row of the list shows it, then the scroll to that row and
// its mark. Rows are addressed by task id (`data-id`).
import type { Task } from '../store/records';
import { groupTasks } from './task-groups';

/** Where the task's row is drawn: its position among the open rows as the list shows them, or among the done rows. */
export function rowPlace(
  open: readonly Task[],
  done: readonly Task[],
  id: string,
  grouped: boolean,
  now: Date,
): { done: boolean; index: number } | null {
  const shown = grouped ? groupTasks(open, now).flatMap((g) => g.tasks) : open;
  const index = shown.findIndex((t) => t.id === id);
  if (index !== -1) return { done: false, index };
  const doneIndex = done.findIndex((t) => t.id === id);
  return doneIndex === -1 ? null : { done: true, index: doneIndex };
}

const FOUND = 'is-found';

/** Scrolls the drawn row into view, marks it (and no other) and gives its check box the focus. */
export function markRow(view: HTMLElement, id: string): void {
  const row = view.querySelector<HTMLElement>(`.task-row[data-id="${CSS.escape(id)}"]`);
  if (!row) return;
  for (const other of view.querySelectorAll(`.${FOUND}`)) other.classList.remove(FOUND);
  row.classList.add(FOUND);
  row.scrollIntoView({ block: 'center' });
  row.querySelector<HTMLElement>('.check')?.focus({ preventScroll: true });
}
