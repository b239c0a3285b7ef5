// Date words: the first rule in table order whose pattern fits anywhere in
// the text gives the date, whatever the positions (in 明日じゃなくて今日 the
// 今日 wins). Where two forms overlap, the longer one comes first (しあさって
// before あさって, 来週の月曜 before 月曜, 来月末 before 来月), so the shorter
// rule never fits inside it. A rule that fits but yields no date (13/1) lets
// the next one try.
import {
  WEEKDAYS,
  clockText,
  dayOfMonth,
  dayOfWeek,
  daysUntil,
  localDay,
  monthDay,
  monthEnd,
  monthsLater,
  nextDayNumbered,
  yearMonthDay,
} from "./calendar";
import { type Phrase, extendOver } from "./text";
import { RANGE_MARK, VAGUE_TIMES } from "./times";

/** A date, and the time of day when the date word names one too (今夜, 3時間後). */
export interface DateReading {
  date: Date;
  time?: string;
}

interface DateRule {
  pattern: RegExp;
  read(m: RegExpExecArray, today: Date, now: Date): DateReading | undefined;
}

const on = (date: Date | undefined): DateReading | undefined => date && { date };

// 中 ("by the end of") belongs to a day word when a particle, white space or
// the end follows, but not in words such as 中止, 中華 or 中旬.
const WITHIN_END = "(?=に|まで|の|\\s|$)";
// A day word that begins a given name (明日美, 明日香, 今日子, 今日太) names no day.
const NAME_AFTER = "(?![美香菜奈花華太子郎佳葉])";
const dayWord = (words: string) => new RegExp(`(?:${words})${NAME_AFTER}(?:中${WITHIN_END})?`, "u");
// The day words as an input method leaves them unconverted: only as words of
// their own, so きょうだい, べんきょう and あすなろ stay words.
const KANA_AFTER = `(?=中${WITHIN_END}|の|に|まで|は|から|\\s|$|[、。])`;
const kanaDayWord = (words: string) => new RegExp(`(?<![ぁ-ゖァ-ヺー])(?:${words})${KANA_AFTER}(?:中${WITHIN_END})?`, "u");

// A weekday character, but not in compounds that only hold one.
const W = "(?!日曜(?:大工|画家)|月曜病)([日月火水木金土])";
/** `prefix`, then a weekday with 曜 after の or white space; with `bare`, also the weekday right behind (来週金). */
const weekdayAfter = (prefix: string, bare: boolean) =>
  new RegExp(`${prefix}(?:${bare ? `${W}(?:曜日?)?|` : ""}(?:の|\\s*)${W}曜日?)`, "u");
const weekday = (m: RegExpExecArray) => m[1] ?? m[2];

const named = (words: string) => new RegExp(`(?:${words})(?=$|\\s|[にのはまで、。]|から)`, "u");

const REIWA_START = 2018; // 令和N年 is the year 2018 + N; 元年 is 1

/** The year a numeric date names, or undefined when it names none; NaN for an era year that does not exist. */
function writtenYear(m: RegExpExecArray): number | undefined {
  if (m[1] ?? m[5]) return +(m[1] ?? m[5]);
  if (m[6] === undefined) return undefined;
  const n = m[6] === "元" ? 1 : +m[6];
  return n >= 1 ? REIWA_START + n : NaN;
}

const DATE_RULES: readonly DateRule[] = [
  { pattern: dayWord("今日"), read: (_, today) => on(today) },
  { pattern: dayWord("明日"), read: (_, today) => on(localDay(today, 1)) },
  { pattern: kanaDayWord("きょう"), read: (_, today) => on(today) },
  { pattern: kanaDayWord("あした|あす"), read: (_, today) => on(localDay(today, 1)) },
  { pattern: dayWord("しあさって|明明後日|明々後日"), read: (_, today) => on(localDay(today, 3)) },
  { pattern: dayWord("明後日|あさって"), read: (_, today) => on(localDay(today, 2)) },
  {
    // 今夜10時 is left to the time, whose period word it then is.
    pattern: /今(朝|夜|晩)(?!\s*[0-9])/u,
    read: (m, today) => ({ date: today, time: m[1] === "朝" ? VAGUE_TIMES.朝 : VAGUE_TIMES.夜 }),
  },
  {
    pattern: /(?<![0-9])([0-9]{1,3})(分|時間|日|週間|[かヶカヵケ]月|年)後/u,
    read: (m, today, now) => {
      const n = +m[1];
      if (m[2] === "日") return on(localDay(today, n));
      if (m[2] === "週間") return on(localDay(today, 7 * n));
      if (m[2] === "年") return on(monthsLater(today, 12 * n));
      if (!m[2].endsWith("月")) {
        // Elapsed time from now, into the next days when it must.
        const at = new Date(now.getTime() + n * (m[2] === "分" ? 60_000 : 3_600_000));
        return { date: localDay(at), time: clockText(at.getHours(), at.getMinutes()) };
      }
      return on(monthsLater(today, n));
    },
  },
  { pattern: /半年後/u, read: (_, today) => on(monthsLater(today, 6)) },
  // The start of next week: the next Monday (from Friday on, the coming one).
  { pattern: /(?<![先前])来?週明け/u, read: (_, today) => on(localDay(today, daysUntil("月", today))) },
  // Days of the calendar that people call by name, as words of their own
  // (クリスマスケーキ is a cake, not a day).
  { pattern: named("大晦日|大みそか|おおみそか|年内"), read: (_, today) => on(monthDay(12, 31, today)) },
  { pattern: named("元日|元旦"), read: (_, today) => on(monthDay(1, 1, today)) },
  { pattern: named("クリスマス・?イ[ブヴ]"), read: (_, today) => on(monthDay(12, 24, today)) },
  { pattern: named("クリスマス"), read: (_, today) => on(monthDay(12, 25, today)) },
  // Weeks run Monday to Sunday: 来週W is day W of the week after this one.
  { pattern: weekdayAfter("再来週", true), read: (m, today) => on(dayOfWeek(weekday(m), today, 2)) },
  { pattern: weekdayAfter("来週", true), read: (m, today) => on(dayOfWeek(weekday(m), today, 1)) },
  { pattern: weekdayAfter("今週", false), read: (m, today) => on(dayOfWeek(weekday(m), today, 0)) },
  {
    pattern: new RegExp(`(?:次|今度)の${W}曜日?`, "u"),
    read: (m, today) => on(localDay(today, daysUntil(m[1], today))),
  },
  {
    // A weekday in brackets right after a date, 3/3(火曜), goes with that date.
    pattern: new RegExp(`(?<![0-9日][(（])${W}曜日?`, "u"),
    read: (m, today) => on(localDay(today, daysUntil(m[1], today))),
  },
  {
    // The coming Saturday; on Sunday the weekend is still on, so today.
    // Past weekends and every weekend (毎週末) name no one day.
    pattern: /(?<![先前々毎])(再来|来|今)?週末/u,
    read: (m, today) => {
      const weeks = m[1] === "再来" ? 2 : m[1] === "来" ? 1 : 0;
      return on(weeks === 0 && today.getDay() === 0 ? today : dayOfWeek("土", today, weeks));
    },
  },
  {
    pattern: new RegExp(`今(週|月)中${WITHIN_END}`, "u"),
    read: (m, today) => on(m[1] === "週" ? dayOfWeek("日", today, 0) : monthEnd(today, 0)),
  },
  {
    // 来年3月3日 and 来年の3/3 are in next year, 今年12月25日 in this one; 来年 alone names no day.
    pattern: /(再来年|来年|今年)の?\s*([0-9]{1,2})[/月]([0-9]{1,2})日?/u,
    read: (m, today) => {
      const year = today.getFullYear() + (m[1] === "再来年" ? 2 : m[1] === "来年" ? 1 : 0);
      return on(yearMonthDay(year, +m[2], +m[3]));
    },
  },
  {
    // 2028/3/3 and 2028-03-03; 2028年3月3日 and 令和10年3月3日; 3/3 and 3月3日,
    // whose year is the next time that day comes. A date with its year is
    // taken as written, or not at all when that day does not exist.
    pattern:
      /(?<![0-9])([0-9]{4})([/-])([0-9]{1,2})\2([0-9]{1,2})|(?:(?<![0-9])([0-9]{4})年\s*|令和([0-9]{1,2}|元)年\s*)?([0-9]{1,2})[/月]([0-9]{1,2})日?/u,
    read: (m, today) => {
      const year = writtenYear(m);
      const [month, day] = m[1] ? [+m[3], +m[4]] : [+m[7], +m[8]];
      return on(year === undefined ? monthDay(month, day, today) : yearMonthDay(year, month, day));
    },
  },
  // 9月末 is the end of September, this year's or, once passed, next year's.
  {
    pattern: /(?<![0-9])([0-9]{1,2})月末/u,
    read: (m, today) => {
      const month = +m[1];
      return on(month >= 1 && month <= 12 ? monthDay(month, new Date(2001, month, 0).getDate(), today) : undefined);
    },
  },
  // 先月末 and 毎月末 name past or many months: they are left alone.
  { pattern: /(?<![0-9先前々再来今毎])(来|今)?月末/u, read: (m, today) => on(monthEnd(today, m[1] === "来" ? 1 : 0)) },
  // N日 followed by 間, 後, 前, 目 or 分 counts days (3日間, 1日目), and N日M回 is a rate
  // (1日3回): never a date.
  {
    // A day beyond next month's end carries over, as in 2/30.
    pattern: /(?<!再)来月(?:の|\s*)([0-9]{1,2})日(?![間後前目分])/u,
    read: (m, today) => on(+m[1] >= 1 && +m[1] <= 31 ? dayOfMonth(today, 1, +m[1]) : undefined),
  },
  {
    // This month's day as named, passed or not; a day the month lacks is none.
    pattern: /今月(?:の|\s*)([0-9]{1,2})日(?![間後前目分])/u,
    read: (m, today) => {
      const date = dayOfMonth(today, 0, +m[1]);
      return on(+m[1] >= 1 && date.getMonth() === today.getMonth() ? date : undefined);
    },
  },
  { pattern: /(?<![0-9/月])([0-9]{1,2})日(?![間後前目分]|\s*[0-9]+回)/u, read: (m, today) => on(nextDayNumbered(+m[1], today)) },
  // 来月 alone is the first of next month; 来月中 is a span that ends later, so no date.
  { pattern: /(?<!再)来月(?![末中])/u, read: (_, today) => on(dayOfMonth(today, 1, 1)) },
];

const IN_BRACKETS = `[(（][${WEEKDAYS}](?:曜日?)?[)）]`;
const WEEKDAY_IN_BRACKETS = new RegExp(IN_BRACKETS, "uy");
// The end of a date range (3/3〜3/5, 月曜〜水曜) goes out with its start.
const DATE_RANGE_END = new RegExp(
  `${RANGE_MARK}(?:[0-9]{4}[/-][0-9]{1,2}[/-][0-9]{1,2}|(?:[0-9]{4}年\\s*)?[0-9]{1,2}[/月][0-9]{1,2}日?|[0-9]{1,2}日|[${WEEKDAYS}]曜日?)(?:${IN_BRACKETS})?`,
  "uy",
);

/**
 * Reads the date out of `phrase` and cuts it out, with a weekday in brackets
 * and a range end behind it. `at` is where the date stood.
 */
export function takeDate(phrase: Phrase, today: Date, now: Date): (DateReading & { at: number }) | undefined {
  for (const rule of DATE_RULES) {
    const m = rule.pattern.exec(phrase.read);
    const reading = m && rule.read(m, today, now);
    if (!m || !reading) continue;
    const end = extendOver(DATE_RANGE_END, phrase.read, extendOver(WEEKDAY_IN_BRACKETS, phrase.read, m.index + m[0].length));
    phrase.cut(m.index, end);
    return { ...reading, at: m.index };
  }
  return undefined;
}
