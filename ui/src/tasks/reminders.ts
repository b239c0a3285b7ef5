// Desktop reminders for due tasks. Each run cancels what the previous run
// scheduled and schedules one timer per open task due within the timer
// limit. Runs come from every change of the list and, so that a due date far
// ahead still gets its timer in a program left alone for weeks, from a daily
// timer as well.
import { dueInstant } from '../phrase';
import type { Task } from '../store/records';

/** Longest delay scheduled (just under the 2^31 − 1 ms a timer can wait). */
export const REMINDER_LIMIT_MS = 2_147_000_000;
export const RESCHEDULE_EVERY_MS = 86_400_000;

export interface Reminder {
  delay: number;
  title: string;
  body: string;
}

/** What one run schedules at `now`. */
export function planReminders(tasks: readonly Task[], now: number): Reminder[] {
  const out: Reminder[] = [];
  for (const task of tasks) {
    if (task.done || !task.due) continue;
    const delay = dueInstant(task.due, task.dueTime, task.allDay !== false).getTime() - now;
    if (!(delay > 0 && delay <= REMINDER_LIMIT_MS)) continue;
    out.push({ delay, title: task.allDay === false ? 'タスクの時間です' : '今日のタスク', body: task.title });
  }
  return out;
}

/** The document's notification facility, as far as reminders use it. */
export interface Notifier {
  permission(): NotificationPermission;
  requestPermission(): Promise<NotificationPermission>;
  show(title: string, body: string): void;
}

/** The web Notification API, or null where the document has none. */
export function webNotifier(): Notifier | null {
  if (typeof Notification === 'undefined') return null;
  return {
    permission: () => Notification.permission,
    requestPermission: () => Notification.requestPermission(),
    show: (title, body) => void new Notification(title, { body }),
  };
}

export interface Reminders {
  /** Cancels the previous run's timers and schedules afresh from the current list. */
  run(): Promise<void>;
}

/**
 * Reminders over the task list that `source` answers. The first run starts
 * the daily re-run; nothing else keeps the document awake.
 */
export function createReminders(source: () => readonly Task[], notifier: () => Notifier | null): Reminders {
  let timers: Array<ReturnType<typeof setTimeout>> = [];
  let daily: ReturnType<typeof setInterval> | null = null;
  let generation = 0;
  let asking: Promise<NotificationPermission> | null = null;

  const run = async () => {
    const mine = ++generation;
    for (const timer of timers) clearTimeout(timer);
    timers = [];
    daily ??= setInterval(() => void run(), RESCHEDULE_EVERY_MS);
    const notify = notifier();
    if (!notify) return;
    let answer = notify.permission();
    if (answer === 'default') {
      // One question at a time: runs made while it is open wait for the same answer.
      asking ??= notify.requestPermission().finally(() => (asking = null));
      answer = await asking.catch(() => 'default' as const);
      // The list may have changed meanwhile; the latest run owns the timers.
      if (mine !== generation) return;
    }
    if (answer !== 'granted') return;
    timers = planReminders(source(), Date.now()).map(({ delay, title, body }) =>
      setTimeout(() => notify.show(title, body), delay),
    );
  };
  return { run };
}
