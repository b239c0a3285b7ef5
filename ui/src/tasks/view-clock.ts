// The time the tasks view shows its dates by: chips, the earliest pickable
// date, due labels, overdue marks and groups. The view redraws at the next
// moment any of them changes, with one timer, and only while the document
// is visible (it redraws when shown again; a folded or locked panel has no
// view at all).
import { useEffect, useState } from 'preact/hooks';
import { dueInstant } from '../phrase';
import type { Task } from '../store/records';

const MINUTE_MS = 60_000;

/**
 * The next local midnight, or, when sooner, the end of the minute of an open
 * task's due time still ahead (the view reads the clock by the minute, so a
 * timed task is overdue once its minute has passed).
 */
export function nextChange(open: readonly Task[], now: Date): number {
  let next = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1).getTime();
  for (const task of open) {
    if (!task.due || task.allDay !== false || !task.dueTime) continue;
    const passed = dueInstant(task.due, task.dueTime, false).getTime() + MINUTE_MS;
    if (passed > now.getTime() && passed < next) next = passed;
  }
  return next;
}

/** Redraws the view at each `nextChange` of `open`; answers the current minute. */
export function useViewMinute(open: readonly Task[]): number {
  const [redraws, redraw] = useState(0);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const schedule = () => {
      clearTimeout(timer);
      if (document.visibilityState === 'hidden') return;
      const delay = nextChange(open, new Date()) - Date.now();
      timer = setTimeout(() => redraw((n) => n + 1), Math.max(0, delay));
    };
    const onVisibility = () => (document.visibilityState === 'hidden' ? clearTimeout(timer) : redraw((n) => n + 1));
    schedule();
    document.addEventListener('visibilitychange', onVisibility);
    return () => {
      clearTimeout(timer);
      document.removeEventListener('visibilitychange', onVisibility);
    };
  }, [open, redraws]);
  return Math.floor(Date.now() / MINUTE_MS);
}
