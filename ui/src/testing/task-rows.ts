// Expected results of the phrase parser written as table rows, and the check
// that a phrase reads the same as a task phrase and inside a memo.
import { expect } from "vitest";
import { extractTasks, parseTaskPhrase, type ParsedTask } from "../phrase";

/** A local date and time, so every case holds in any time zone. */
export const at = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min);

/** [title, due, dueTime, allDay, repeat] with absent fields left out, as the parser leaves them out. */
export type Row = [string, string?, string?, boolean?, string?];

export function task([title, due, dueTime, allDay, repeat]: Row): ParsedTask {
  const t: ParsedTask = { title };
  if (due !== undefined) t.due = due;
  if (dueTime !== undefined) t.dueTime = dueTime;
  if (allDay !== undefined) t.allDay = allDay;
  if (repeat !== undefined) t.repeat = repeat;
  return t;
}

/**
 * `input` parses to `row`; as a memo list line and as a memo sentence it
 * gives `memoRow` (the same by default; all-day unless it has a time), or
 * nothing when that title is empty.
 */
export function expectBothPaths(input: string, now: Date, row: Row, memoRow: Row = row): void {
  expect(parseTaskPhrase(input, now), input).toStrictEqual(task(row));
  const [title, due, dueTime, allDay, repeat] = memoRow;
  const memo = title ? [task([title, due, dueTime, allDay ?? true, repeat])] : [];
  expect(extractTasks(`- ${input}`, now), `- ${input}`).toStrictEqual(memo);
  expect(extractTasks(input, now), input).toStrictEqual(memo);
}
