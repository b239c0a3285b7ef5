// Reads due dates and times out of Japanese task phrases ("明日15時 歯医者",
// "来週金曜", "7/15") and out of memo text, and prints due labels.
//
// Pure functions of text and a reference time `now` (read once per call when
// not given). Dates are calendar dates in the local time zone, written
// YYYY-MM-DD; times are HH:MM on the 24-hour clock.
//
// Every regular expression carries the `u` flag, so characters are matched as
// code points. The patterns hold no nested repetition and no unbounded
// look-behind; this runs on every keystroke.
export { localDateString } from "./phrase/calendar";
export { describeDue, dueInstant } from "./phrase/due";
export { LIST_DASHES, extractTasks, memoTasks } from "./phrase/memo";
export { parseTaskPhrase, type ParsedTask } from "./phrase/parse";
