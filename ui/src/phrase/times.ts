// Times of day: a numeric time with its period word (午後3時半, 15:30), the
// vague words (夕方), and the clock time of memo lines, which reads a little
// differently (the period word must touch the hour, and 午前12時 stays noon).
import { clockText } from "./calendar";
import { Phrase, extendOver, squeezeSpaces } from "./text";

/** Where a time stands in the text, [start, end), and what it says. */
export interface TimeSpan {
  time: string;
  start: number;
  end: number;
}

// Longest first: 今夜 before 夜, 深夜 and 夜中 before 夜. 今朝, 今夜 and 今晩 also say "today".
const PERIODS = ["今朝", "今夜", "今晩", "午前", "午後", "夕方", "深夜", "夜中", "朝", "お昼", "昼", "晩", "夜"];
const EVENING = ["午後", "夕方", "晩", "夜", "今夜", "今晩"];
const NIGHT = ["深夜", "夜中"];

/** An hour on the 24-hour clock, and whether it falls on the next day (深夜2時). */
interface ClockHour {
  hour: number;
  nextDay: boolean;
}

/**
 * The hour on the 24-hour clock after `period`, or undefined when the period
 * has no such hour; 午前12時 is midnight only when `amTwelveIsMidnight`.
 * 昼 takes the early afternoon (昼1時 is 13:00); 深夜 and 夜中 name the coming
 * night, so their hours after midnight are the next day's.
 */
function periodHour(period: string | undefined, hour: number, amTwelveIsMidnight: boolean): ClockHour | undefined {
  const today = (h: number) => ({ hour: h, nextDay: false });
  if (period === undefined) return hour <= 23 ? today(hour) : undefined;
  if (NIGHT.includes(period)) {
    if (hour <= 5 || hour === 12) return { hour: hour % 12, nextDay: true };
    return hour === 10 || hour === 11 ? today(hour + 12) : undefined;
  }
  if (hour < 1 || hour > 12) return undefined;
  if (EVENING.includes(period) && hour < 12) return today(hour + 12);
  if (period.endsWith("昼")) return today(hour <= 6 ? hour + 12 : hour);
  return today(amTwelveIsMidnight && period === "午前" && hour === 12 ? 0 : hour);
}

// 時 before 間 counts hours of a span (1時間後), never an hour of the clock;
// 3時のおやつ and 3時の休憩 name a break, not when something is due.
const HOUR = "時(?!間|のおやつ|の休憩)";
const HOUR_CLOCK = new RegExp(`([0-9]{1,2})(?:${HOUR}(?:(半)|([0-9]{1,2})分?)?|:([0-9]{2}))`, "u");

/** A range mark; the end of a range goes out with its start (15時〜17時 is due at 15:00). */
export const RANGE_MARK = "\\s*[〜～~-]\\s*";
// A time range may also be written 15時から17時まで; から or まで right after a
// time (10時から 会議) goes out with it.
const TIME_RANGE_END = new RegExp(
  `(?:\\s*(?:から|[〜～~-])\\s*(?:${PERIODS.join("|")})?\\s*[0-9]{1,2}(?:${HOUR}(?:半|[0-9]{1,2}分?)?|:[0-9]{2}))?(?:から|までに|まで)?`,
  "uy",
);

/** The first numeric time: where it stands, its time and whether it is the next day's (深夜1時). */
export interface ClockSpan extends TimeSpan {
  nextDay: boolean;
}

/**
 * The first numeric time: an optional period word, white space, the hour and
 * 時 or a colon form. Undefined when there is none or the first one is invalid.
 */
export function findNumericTime(text: string): ClockSpan | undefined {
  // Find the hour first and then widen over the white space and period word
  // before it: a leading `\s*` in the pattern would rescan long white-space
  // runs from every position. Neither period words nor white space hold a
  // digit, so the leftmost hour is the leftmost match.
  const m = HOUR_CLOCK.exec(text);
  if (!m) return undefined;
  let start = m.index;
  while (start > 0 && /\s/u.test(text[start - 1])) start--;
  const period = PERIODS.find((p) => text.endsWith(p, start));
  if (period) start -= period.length;

  const clock = periodHour(period, +m[1], true);
  const minute = m[2] ? 30 : +(m[3] ?? m[4] ?? 0);
  if (!clock || minute > 59) return undefined;
  const end = extendOver(TIME_RANGE_END, text, m.index + m[0].length);
  return { time: clockText(clock.hour, minute), start, end, nextDay: clock.nextDay };
}

export const VAGUE_TIMES: Readonly<Record<string, string>> = {
  朝: "09:00",
  午前中: "09:00",
  昼: "12:00",
  お昼: "12:00",
  正午: "12:00",
  夕方: "17:00",
  夜: "20:00",
};
const VAGUE_WORD = "(午前中|お昼|正午|夕方|朝|昼|夜)(?=に|まで|\\s|$)";
// A vague word counts only as a word of its own: at the start or after white
// space, and before に, まで, white space or the end.
const VAGUE_TIME = new RegExp(`(?<=^|\\s)${VAGUE_WORD}`, "u");
const VAGUE_AT = new RegExp(VAGUE_WORD, "uy");

/**
 * The first vague time word; only the word itself is its span. Right after a
 * date and の (明後日の朝, `dateEnd` being where the date stood) it counts too.
 */
export function findVagueTime(text: string, dateEnd?: number): TimeSpan | undefined {
  let m = VAGUE_TIME.exec(text);
  if (dateEnd !== undefined && text[dateEnd] === "の" && !(m && m.index < dateEnd)) {
    VAGUE_AT.lastIndex = dateEnd + 1;
    m = VAGUE_AT.exec(text) ?? m;
  }
  return m ? { time: VAGUE_TIMES[m[1]], start: m.index, end: m.index + m[1].length } : undefined;
}

const MEMO_CLOCK = new RegExp(
  `(${PERIODS.join("|")})?([0-9]{1,2})${HOUR}(?:半|([0-9]{1,2})分?)?|([0-9]{1,2}):([0-9]{2})`,
  "u",
);
// A key word counts only before white space, the end or a particle, so 朝食
// and 昼休み stay words. The 朝 of 今朝 and 毎朝 and the 夜 of 今夜 and 毎夜 belong to those words.
const KEY_WORD_END = "(?=\\s|$|に|まで|は|から)";
const MEMO_CLOCK_WORDS: readonly [RegExp, string][] = [
  [new RegExp(`(?:(?<![今毎])朝|午前中)${KEY_WORD_END}`, "u"), "09:00"],
  [new RegExp(`(?:昼|お昼|正午)${KEY_WORD_END}`, "u"), "12:00"],
  [new RegExp(`夕方${KEY_WORD_END}`, "u"), "17:00"],
  [new RegExp(`(?<![今毎])夜${KEY_WORD_END}`, "u"), "20:00"],
];

/**
 * A memo candidate's clock time and its text without it. Full-width digits
 * count; the colon form takes only the ASCII colon.
 */
export function takeMemoClock(text: string): { time?: string; rest: string; nextDay?: boolean } {
  const phrase = new Phrase(text, true);
  const read = phrase.read;
  const cut = (start: number, end: number, time: string, nextDay = false) => {
    phrase.cut(start, end);
    return { time, rest: squeezeSpaces(phrase.raw), ...(nextDay ? { nextDay } : {}) };
  };

  const m = MEMO_CLOCK.exec(read);
  if (m) {
    const period = m[1];
    const clock = periodHour(period, +(m[2] ?? m[4]), false);
    const minute = m[5] !== undefined ? +m[5] : m[0].includes("半") ? 30 : +(m[3] ?? 0);
    // 今夜 and the like stay behind for the date they name, 毎晩's 晩 for the repeat.
    const start = period?.startsWith("今") || (period && read[m.index - 1] === "毎") ? m.index + period!.length : m.index;
    const end = extendOver(TIME_RANGE_END, read, m.index + m[0].length);
    if (clock && minute <= 59) return cut(start, end, clockText(clock.hour, minute), clock.nextDay);
  }
  for (const [word, time] of MEMO_CLOCK_WORDS) {
    const w = word.exec(read);
    if (w) return cut(w.index, w.index + w[0].length, time);
  }
  return { rest: text };
}
