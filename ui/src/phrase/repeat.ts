// Repeat words: 毎日, 毎朝, 平日, 毎週月・木, 隔週金曜, 毎月25日, 毎月末, 毎月第2火曜,
// 毎年8月10日. They come out of the title, and the task repeats by the rule
// they name; its due is the first day of the rule that is not past.
import { onRuleDay, weekOrder, type RepeatRule, type RuleDay } from "../repeat/rule";
import { WEEKDAYS, localDay } from "./calendar";
import type { Phrase } from "./text";

export interface RepeatReading {
  rule: RepeatRule;
  /** Where the words stood. */
  at: number;
  /**
   * 毎朝 and 毎晩 leave their 朝 or 晩 at `at` to say which half of the day an
   * hour after them is in (毎晩9時 is 21:00); without an hour the word goes
   * and `time` is the due time.
   */
  word?: { length: number; time: string };
}

const rule = (freq: RepeatRule["freq"], parts: Partial<RepeatRule> = {}): RepeatRule => ({
  freq,
  interval: 1,
  byDay: [],
  byMonthDay: [],
  byMonth: [],
  ...parts,
});

const WEEKDAY = `[${WEEKDAYS}]`;
const LIST_MARK = /^\s*[・、,，/と]\s*/u;
// What may follow a weekday written without 曜 (毎週月・木): not a kanji that
// makes it a word (毎週日本語教室).
const AFTER_BARE_DAY = /^(?:$|\s|[0-9のには、。]|から|まで)/u;

/**
 * The weekdays listed at `from` (月・木, 火曜と金曜, 月水金): their numbers
 * and where the list ends, or undefined when no list stands there.
 */
function weekdayList(text: string, from: number): { days: number[]; end: number } | undefined {
  const days: number[] = [];
  let at = from;
  let end = from;
  for (;;) {
    const c = text[at];
    if (c === undefined || !WEEKDAYS.includes(c) || days.includes(WEEKDAYS.indexOf(c))) break;
    let next = at + 1;
    const tail = /^曜日?/u.exec(text.slice(next));
    if (tail) next += tail[0].length;
    else if (!AFTER_BARE_DAY.test(text.slice(next)) && !WEEKDAYS.includes(text[next] ?? "") && !LIST_MARK.test(text.slice(next))) break;
    days.push(WEEKDAYS.indexOf(c));
    end = next;
    const mark = LIST_MARK.exec(text.slice(next));
    at = next + (mark && WEEKDAYS.includes(text[next + mark[0].length] ?? "") ? mark[0].length : 0);
  }
  return days.length ? { days, end } : undefined;
}

const weekly = (days: number[], interval = 1) =>
  rule("WEEKLY", { interval, byDay: [...days].sort((a, b) => weekOrder(a) - weekOrder(b)).map((weekday) => ({ weekday })) });

/** A form that fits: its rule and span; null when the words name days that do not exist (毎年2月30日). */
type Found = { rule: RepeatRule; start: number; end: number; word?: RepeatReading["word"] } | null | undefined;

// Each reader looks at the text from `m`, the place its prefix matched.
interface RepeatForm {
  pattern: RegExp;
  read(m: RegExpExecArray, text: string): Found;
}

const byEnd = (m: RegExpExecArray, r: RepeatRule, word?: RepeatReading["word"]): Found => ({
  rule: r,
  start: m.index,
  end: m.index + m[0].length - (word?.length ?? 0),
  word,
});

const FORMS: readonly RepeatForm[] = [
  {
    // 毎週 and 隔週 with one or more weekdays.
    pattern: /(毎週|隔週)の?\s*/u,
    read: (m, text) => {
      const list = weekdayList(text, m.index + m[0].length);
      return list && { rule: weekly(list.days, m[1] === "隔週" ? 2 : 1), start: m.index, end: list.end };
    },
  },
  // 毎日曜 and 毎月曜 are weekdays, not 毎日 and 毎月.
  { pattern: new RegExp(`毎(${WEEKDAY})曜日?`, "u"), read: (m) => byEnd(m, weekly([WEEKDAYS.indexOf(m[1])])) },
  {
    pattern: /毎月の?\s*(?:([0-9]{1,2})日(?![間後前目])|(末)日?|第([1-5])(?:\s*([日月火水木金土])曜日?)|(最終)([日月火水木金土])曜日?)/u,
    read: (m) => {
      if (m[1] !== undefined) return +m[1] >= 1 && +m[1] <= 31 ? byEnd(m, rule("MONTHLY", { byMonthDay: [+m[1]] })) : null;
      if (m[2]) return byEnd(m, rule("MONTHLY", { byMonthDay: [-1] }));
      const day: RuleDay = m[3] ? { weekday: WEEKDAYS.indexOf(m[4]), nth: +m[3] } : { weekday: WEEKDAYS.indexOf(m[6]), nth: -1 };
      return byEnd(m, rule("MONTHLY", { byDay: [day] }));
    },
  },
  {
    pattern: /毎年の?\s*([0-9]{1,2})[/月]([0-9]{1,2})日?/u,
    read: (m) => {
      const [month, day] = [+m[1], +m[2]];
      // 2月29日 is kept: it repeats in leap years.
      const exists = month >= 1 && month <= 12 && day >= 1 && day <= new Date(2024, month, 0).getDate();
      return exists ? byEnd(m, rule("YEARLY", { byMonth: [month], byMonthDay: [day] })) : null;
    },
  },
  // Weekdays; 平日料金 and 非平日 are no repeat.
  { pattern: /(?<!非)毎?平日(?=$|\s|[0-9のにはも、。]|から|まで|朝|昼|夜|夕方)/u, read: (m) => byEnd(m, weekly([1, 2, 3, 4, 5])) },
  { pattern: /毎日(?!曜)/u, read: (m) => byEnd(m, rule("DAILY")) },
  { pattern: /隔日/u, read: (m) => byEnd(m, rule("DAILY", { interval: 2 })) },
  { pattern: /毎(朝)/u, read: (m) => byEnd(m, rule("DAILY"), { length: 1, time: "09:00" }) },
  { pattern: /毎(晩|夜)/u, read: (m) => byEnd(m, rule("DAILY"), { length: 1, time: "20:00" }) },
];

/**
 * Reads the repeat words out of `phrase` and cuts them out; the leftmost form
 * wins. Null when the leftmost repeat words name no day that exists: the
 * phrase then has no date at all rather than a wrong one.
 */
export function takeRepeat(phrase: Phrase): RepeatReading | null | undefined {
  let best: Found;
  let bestAt = Infinity;
  for (const form of FORMS) {
    const m = form.pattern.exec(phrase.read);
    if (!m || m.index >= bestAt) continue;
    const found = form.read(m, phrase.read);
    if (found === undefined) continue;
    best = found;
    bestAt = m.index;
  }
  if (!best) return best;
  phrase.cut(best.start, best.end);
  return { rule: best.rule, at: best.start, word: best.word };
}

/** Longest search: 2月29日 comes within eight years. */
const SEARCH_DAYS = 366 * 8 + 1;

/**
 * The first day of the rule from today on; today only when its time (if
 * any) is still ahead of `now`.
 */
export function firstOccurrence(r: RepeatRule, today: Date, now: Date, time?: string): Date | undefined {
  const [hour, minute] = (time ?? "").split(":").map(Number);
  const todayPast = time !== undefined && new Date(today.getFullYear(), today.getMonth(), today.getDate(), hour, minute) <= now;
  for (let n = todayPast ? 1 : 0; n < SEARCH_DAYS; n++) {
    const day = localDay(today, n);
    if (onRuleDay(r, day)) return day;
  }
  return undefined;
}
