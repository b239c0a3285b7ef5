// Due labels and the moment a due date stands for.
import { WEEKDAYS, localDay } from "./calendar";

function numberOrZero(text: string | undefined): number {
  const n = Number(text);
  return Number.isFinite(n) ? n : 0;
}

function isTimed(dueTime: string | undefined, allDay: boolean): dueTime is string {
  return !allDay && !!dueTime;
}

/** The moment a due date stands for: its time when timed, else 09:00 of the day. */
export function dueInstant(due: string, dueTime?: string, allDay = true): Date {
  const [year, month, day] = due.split("-").map(Number);
  const [hour, minute] = isTimed(dueTime, allDay) ? dueTime.split(":") : ["9", "0"];
  return new Date(year, month - 1, day, numberOrZero(hour), numberOrZero(minute));
}

/** "7/10(木)" or "7/10(木) 15:30"; an all-day due is overdue from the next day on. */
export function describeDue(
  due: string,
  now: Date = new Date(),
  dueTime?: string,
  allDay = true,
): { label: string; overdue: boolean } {
  const at = dueInstant(due, dueTime, allDay);
  const timed = isTimed(dueTime, allDay);
  const label = `${at.getMonth() + 1}/${at.getDate()}(${WEEKDAYS[at.getDay()]})${timed ? ` ${dueTime}` : ""}`;
  return { label, overdue: at < (timed ? now : localDay(now)) };
}
