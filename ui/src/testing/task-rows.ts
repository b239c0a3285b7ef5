// Expected results of the phrase parser written as table rows, and the check
// that a phrase reads the same as a task phrase and inside a memo.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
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

/** Zones, with the offset each has on 1 January 2025 at noon (to see that the switch took). */
const ZONES: [string, number][] = [
  ["Asia/Tokyo", -540],
  ["America/New_York", 300],
  ["America/Santiago", 180],
];

/** [input, parse result, memo result when it differs], read at Wednesday 9 July 2025, 10:00. */
export type Case = [string, Row, Row?];
/** [now, input, parse result, memo result when it differs]. */
export type DatedCase = [[number, number, number, number?, number?], string, Row, Row?];

/**
 * Checks the tables in time zones with and without daylight saving (New
 * York shifts at 02:00, Santiago at midnight, so a day there can start at 01:00).
 */
export function checkInZones(cases: Case[], dated: DatedCase[]): void {
  describe.each(ZONES)("in %s", (zone, offset) => {
    const before = process.env.TZ;
    beforeAll(() => {
      process.env.TZ = zone;
      expect(new Date(2025, 0, 1, 12).getTimezoneOffset(), `time zone ${zone} in effect`).toBe(offset);
    });
    afterAll(() => {
      if (before === undefined) delete process.env.TZ;
      else process.env.TZ = before;
    });

    it.each(cases)("%j", (input, row, memoRow) => {
      expectBothPaths(input, at(2025, 7, 9, 10), row, memoRow);
    });

    it.each(dated)("now %j: %j", (now, input, row, memoRow) => {
      expectBothPaths(input, at(...now), row, memoRow);
    });
  });
}
