// Reads due dates and times out of Japanese task phrases ("明日15時 歯医者",
// "来週金曜", "7/15") and out of memo text, and prints due labels.
//
// Pure functions of text and a reference time `now` (read once per call when
// not given). Dates are calendar dates in the local time zone, written
// YYYY-MM-DD; times are HH:MM on the 24-hour clock.
//
// Every regular expression carries the `u` flag, so characters are matched as
// code points. JavaScript's `\s` and `trim()` cover exactly the white-space
// set the document uses (U+0009–U+000D, U+0020, U+00A0, U+1680,
// U+2000–U+200A, U+2028, U+2029, U+202F, U+205F, U+3000, U+FEFF).
// `[0-9]` keeps full-width digits out of numbers. The patterns hold no nested
// repetition; this runs on every keystroke.

export interface ParsedTask {
  title: string;
  /** YYYY-MM-DD */
  due?: string;
  /** HH:MM */
  dueTime?: string;
  allDay?: boolean;
}

/** Characters that start a list line in memo text. */
export const LIST_DASHES: readonly string[] = Object.freeze(["-", "－", "ー", "–", "—"]);
const DASH = "[-－ー–—]";

/** Sunday first, as `Date.getDay()` numbers them. */
const WEEKDAYS = "日月火水木金土";

export function localDateString(date: Date): string {
  return `${String(date.getFullYear()).padStart(4, "0")}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}

function pad2(n: number): string {
  return String(n).padStart(2, "0");
}

function clockText(hour: number, minute: number): string {
  return `${pad2(hour)}:${pad2(minute)}`;
}

/** Midnight of the local day of `d`, plus `days` calendar days. */
function localDay(d: Date, days = 0): Date {
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() + days);
}

function cutOut(text: string, start: number, end: number): string {
  return text.slice(0, start) + text.slice(end);
}

function squeezeSpaces(text: string): string {
  return text.replace(/\s{2,}/gu, " ").trim();
}

// ---- Dates ----------------------------------------------------------------

/** Days from today to the next weekday `w` strictly after today: 1 to 7. */
function daysUntil(w: string, today: Date): number {
  return (WEEKDAYS.indexOf(w) - today.getDay() + 7) % 7 || 7;
}

/** Day `day` of month `month`, this year or, once passed, next year; overflow carries into the next month. */
function monthDay(month: number, day: number, today: Date): Date | undefined {
  if (month < 1 || month > 12 || day < 1 || day > 31) return undefined;
  const thisYear = new Date(today.getFullYear(), month - 1, day);
  return thisYear < today ? new Date(today.getFullYear() + 1, month - 1, day) : thisYear;
}

/** The date exactly as written with its year, or undefined when that day does not exist. */
function yearMonthDay(year: number, month: number, day: number): Date | undefined {
  const date = new Date(2000, 0, 1);
  date.setFullYear(year, month - 1, day); // the constructor would read years below 100 as 19xx
  return date.getMonth() === month - 1 && date.getDate() === day ? date : undefined;
}

/** Days to 来週W: the next W, pushed into the following week when it falls in this one. */
function daysUntilNextWeek(w: string, today: Date): number {
  const n = daysUntil(w, today);
  return n < 7 ? n + 7 : n;
}

interface DateRule {
  pattern: RegExp;
  date(m: RegExpExecArray, today: Date): Date | undefined;
}

// Tried in this order, whatever the positions in the text: in 明日じゃなくて今日
// the 今日 wins. Only the month/day rule can fit and still yield no date.
// A longer word comes before the shorter one it holds (しあさって before
// あさって, 再来週 before 来週), so the shorter rule never fits inside it.
//
// 中 ("by the end of") belongs to a day word when a particle, white space or
// the end follows, but not in words such as 中止 or 中華.
const WITHIN = "(?:中(?=に|まで|の|\\s|$))?";
const dayWord = (words: string) => new RegExp(`(?:${words})${WITHIN}`, "u");

const DATE_RULES: readonly DateRule[] = [
  { pattern: dayWord("今日"), date: (_, today) => today },
  { pattern: dayWord("明日"), date: (_, today) => localDay(today, 1) },
  { pattern: dayWord("しあさって|明明後日|明々後日"), date: (_, today) => localDay(today, 3) },
  { pattern: dayWord("明後日|あさって"), date: (_, today) => localDay(today, 2) },
  {
    pattern: /再来週の?([日月火水木金土])(?:曜日?)?/u,
    date: (m, today) => localDay(today, daysUntilNextWeek(m[1], today) + 7),
  },
  {
    pattern: /来週([日月火水木金土])(?:曜日?)?/u,
    date: (m, today) => localDay(today, daysUntilNextWeek(m[1], today)),
  },
  { pattern: /([日月火水木金土])曜日?/u, date: (m, today) => localDay(today, daysUntil(m[1], today)) },
  {
    // A four-digit year with 年 is honoured as written; the slash form has no year.
    pattern: /(?:(?<![0-9])([0-9]{4})年)?([0-9]{1,2})[/月]([0-9]{1,2})日?/u,
    date: (m, today) =>
      m[1] === undefined ? monthDay(+m[2], +m[3], today) : yearMonthDay(+m[1], +m[2], +m[3]),
  },
];

// ---- Times ----------------------------------------------------------------

const PERIODS = ["午前", "午後", "朝", "夜"];
// 時 before 間 counts hours of a span (1時間後), never an hour of the clock.
const HOUR_CLOCK = /([0-9]{1,2})(?:時(?!間)(?:(半)|([0-9]{1,2})分?)?|[:：]([0-9]{2}))/u;

/**
 * The first numeric time in `work`: an optional period word, white space, the
 * hour and 時 or a colon form. Answers the time and the text without the
 * whole match, or undefined when there is none or the first one is invalid.
 */
function takeNumericTime(work: string): { time: string; rest: string } | undefined {
  // Find the hour first and then widen over the white space and period word
  // before it: a leading `\s*` in the pattern would rescan long white-space
  // runs from every position. Neither period words nor white space hold a
  // digit, so the leftmost hour is the leftmost match.
  const m = HOUR_CLOCK.exec(work);
  if (!m) return undefined;
  let start = m.index;
  while (start > 0 && /\s/u.test(work[start - 1])) start--;
  const period = PERIODS.find((p) => work.endsWith(p, start));
  if (period) start -= period.length;

  let hour = +m[1];
  const minute = m[2] ? 30 : +(m[3] ?? m[4] ?? 0);
  if (hour > 23 || minute > 59 || (period && (hour < 1 || hour > 12))) return undefined;
  if ((period === "午後" || period === "夜") && hour < 12) hour += 12;
  if (period === "午前" && hour === 12) hour = 0;
  return { time: clockText(hour, minute), rest: cutOut(work, start, m.index + m[0].length) };
}

// A vague word counts only as a word of its own: at the start or after white
// space, and before に, まで, white space or the end.
const VAGUE_TIME = /(?<=^|\s)(午前中|お昼|正午|夕方|朝|昼|夜)(?=に|まで|\s|$)/u;
const VAGUE_TIMES: Readonly<Record<string, string>> = {
  朝: "09:00",
  午前中: "09:00",
  昼: "12:00",
  お昼: "12:00",
  正午: "12:00",
  夕方: "17:00",
  夜: "20:00",
};

// ---- Phrases --------------------------------------------------------------

function dropPrefix(text: string, words: readonly string[]): string {
  const word = words.find((w) => text.startsWith(w));
  return word ? text.slice(word.length) : text;
}

function dropSuffix(text: string, words: readonly string[]): string {
  const word = words.find((w) => text.endsWith(w));
  return word ? text.slice(0, -word.length) : text;
}

/** One particle at most goes at each end: 明日の午後3時半に歯医者 keeps its に. */
function cleanTitle(text: string): string {
  const head = dropPrefix(text.trimStart(), ["の", "までに", "まで", "に"]).trimStart();
  return squeezeSpaces(dropSuffix(head.trimEnd(), ["までに", "まで", "に"]));
}

export function parseTaskPhrase(text: string, now: Date = new Date()): ParsedTask {
  const today = localDay(now);
  let work = text.trim();

  let due: Date | undefined;
  for (const rule of DATE_RULES) {
    const m = rule.pattern.exec(work);
    due = m ? rule.date(m, today) : undefined;
    if (m && due) {
      work = cutOut(work, m.index, m.index + m[0].length);
      break;
    }
  }

  let dueTime: string | undefined;
  const numeric = takeNumericTime(work);
  if (numeric) {
    dueTime = numeric.time;
    work = numeric.rest;
  } else {
    // Only the word goes; the white space before it and a particle after it stay.
    const m = VAGUE_TIME.exec(work);
    if (m) {
      dueTime = VAGUE_TIMES[m[1]];
      work = cutOut(work, m.index, m.index + m[0].length);
    }
  }
  if (dueTime && !due) due = today;

  const task: ParsedTask = { title: cleanTitle(work) };
  if (due) {
    task.due = localDateString(due);
    if (dueTime) task.dueTime = dueTime;
    task.allDay = !dueTime;
  }
  return task;
}

// ---- Due labels -------------------------------------------------------------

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

// ---- Memo text ------------------------------------------------------------

const LIST_LINE_START = new RegExp(`^${DASH}\\s*`, "u");
const EMPTY_CHECKBOX = /^\[\s?\]\s*/u;
const LINE_MARKERS: readonly RegExp[] = [
  /^[#＃]+\s*/u,
  new RegExp(`^(?:${DASH}|[•・*])\\s*`, "u"),
  EMPTY_CHECKBOX,
  /^□\s*/u,
  /^(?:やること|タスク|todo)[:：]\s*/iu,
];
const POLITE_ENDINGS = ["してください", "お願いします", "しておく", "しとく", "すること"];
const SENTENCE_BREAK = /\n|。|；|;|して、|、あと|あと|それと|それから|ついでに/u;

/** Strips markers in front and request endings behind; endings count only at the very end. */
function cleanLine(line: string): string {
  const bare = LINE_MARKERS.reduce((text, marker) => text.replace(marker, ""), line);
  return dropSuffix(dropSuffix(bare, POLITE_ENDINGS), ["して"]).trim();
}

/** Candidates from lines that start with a dash and hold more than white space after it. */
function listCandidates(lines: readonly string[]): string[] {
  const out: string[] = [];
  for (const line of lines) {
    const dash = LIST_LINE_START.exec(line);
    if (!dash || dash[0].length === line.length) continue;
    const candidate = cleanLine(line.slice(dash[0].length).replace(EMPTY_CHECKBOX, ""));
    if (candidate) out.push(candidate);
  }
  return out;
}

const MEMO_CLOCK = /(午前|午後|朝|夜)?([0-9]{1,2})時(?!間)(?:半|([0-9]{1,2})分?)?|([0-9]{1,2}):([0-9]{2})/u;
const MEMO_CLOCK_WORDS: readonly [RegExp, string][] = [
  [/朝|午前中/u, "09:00"],
  [/昼|お昼|正午/u, "12:00"],
  [/夕方/u, "17:00"],
  [/夜/u, "20:00"],
];

/** A memo candidate's clock time and its text without it; key words count inside words too. */
function takeMemoClock(text: string): { time?: string; rest: string } {
  const cut = (m: RegExpExecArray, time: string) => ({
    time,
    rest: squeezeSpaces(cutOut(text, m.index, m.index + m[0].length)),
  });

  const m = MEMO_CLOCK.exec(text);
  if (m) {
    const period = m[1];
    let hour = +(m[2] ?? m[4]);
    const minute = m[5] !== undefined ? +m[5] : m[0].includes("半") ? 30 : +(m[3] ?? 0);
    if ((period === "午後" || period === "夜") && hour < 12) hour += 12;
    if (hour <= 23 && minute <= 59) return cut(m, clockText(hour, minute));
  }
  for (const [word, time] of MEMO_CLOCK_WORDS) {
    const w = word.exec(text);
    if (w) return cut(w, time);
  }
  return { rest: text };
}

/** Tasks found in a memo: its list lines, or when it has none its sentences; first of each kind kept. */
export function extractTasks(text: string, now: Date = new Date()): ParsedTask[] {
  const normalized = text.replace(/\r\n/gu, "\n");
  let candidates = listCandidates(normalized.split("\n"));
  if (candidates.length === 0) {
    candidates = normalized.split(SENTENCE_BREAK).map(cleanLine).filter(Boolean);
  }

  const seen = new Set<string>();
  const tasks: ParsedTask[] = [];
  for (const candidate of candidates) {
    const clock = takeMemoClock(candidate);
    const parsed = parseTaskPhrase(clock.rest, now);
    if (!parsed.title) continue;
    // A time only the parse found is dropped; its date of today stays.
    const timed = !!parsed.due && !!clock.time;
    const task: ParsedTask = { title: parsed.title };
    if (parsed.due) task.due = parsed.due;
    if (timed) task.dueTime = clock.time;
    task.allDay = !timed;

    const key = `${task.title}|${task.due ?? ""}|${task.dueTime ?? ""}`;
    if (seen.has(key)) continue;
    seen.add(key);
    tasks.push(task);
  }
  return tasks;
}
