// Numbers written in kanji (五日後, 十時, 八月十日) as the digits the date and
// time patterns read. Kanji numerals also live inside everyday words (一時停止,
// 三日坊主, 二日酔い, 一緒), so a run is read as a number only where what stands
// around it makes it a count, an hour, a month or a day; anywhere else it
// stays as typed and no pattern sees a digit.

const DIGIT = "〇一二三四五六七八九";
const RUN = /[〇一二三四五六七八九十]+/gu;
// 十五 and 二十 and 三十一; the units 百 and above name no day, hour or month.
const TENS = /^([一二三四五六七八九])?十([一二三四五六七八九])?$/u;

/** The value of a run, or undefined when it is no number of up to four digits. */
function runValue(run: string): string | undefined {
  const tens = TENS.exec(run);
  if (tens) return String((tens[1] ? DIGIT.indexOf(tens[1]) : 1) * 10 + (tens[2] ? DIGIT.indexOf(tens[2]) : 0));
  if (run.includes("十") || run.length > 4) return undefined;
  return [...run].map((c) => DIGIT.indexOf(c)).join("");
}

// Words that say which hour (午前一時) let 一時 be one o'clock; alone it means "for a while".
const PERIOD_BEFORE = /(?:午前|午後|朝|夜|晩|夕方|深夜|夜中|昼)\s*$/u;
const COUNT_AFTER = /^(?:日|週間|[かヶカヵケ]月|分|時間|年)後/u;
const HOUR_AFTER = /^時(?!間)/u;
const MONTH_AFTER = /^月(?:末|\s*(?:[0-9０-９]|[〇一二三四五六七八九十]+日))/u;
const MONTH_BEFORE = /月(?:の)?\s*$/u;

/** Whether the run at [start, end) of `text` reads as a number. */
function isNumberHere(text: string, start: number, end: number, run: string): boolean {
  const before = text.slice(Math.max(0, start - 4), start);
  const after = text.slice(end, end + 6);
  if (COUNT_AFTER.test(after) || MONTH_AFTER.test(after)) return true;
  if (HOUR_AFTER.test(after)) return run !== "一" || PERIOD_BEFORE.test(before);
  // Minutes of an hour (十時十五分), an ordinal (第二火曜), a day after its month (八月十日).
  if (after.startsWith("分") && before.endsWith("時")) return true;
  if (before.endsWith("第")) return true;
  if (after.startsWith("日") && MONTH_BEFORE.test(before)) return true;
  // A day on its own only as a deadline (十日まで): 三日 休み could be a count of days.
  return /^日までに?/u.test(after);
}

/**
 * Where each read character came from: `at[i]` is its place in the typed
 * text, `at[read.length]` the typed length; null when every character is
 * where it was typed (no kanji number was read).
 */
export interface ReadForm {
  read: string;
  at: number[] | null;
}

/** `text` with its kanji numbers as ASCII digits, where they read as numbers. */
export function readNumerals(text: string): ReadForm {
  if (!/[〇一二三四五六七八九十]/u.test(text)) return { read: text, at: null };
  let read = "";
  const at: number[] = [];
  let from = 0;
  const copy = (to: number) => {
    for (let i = from; i < to; i++) at.push(i);
    read += text.slice(from, to);
    from = to;
  };
  for (const m of text.matchAll(RUN)) {
    const start = m.index;
    const end = start + m[0].length;
    const value = runValue(m[0]);
    if (value === undefined || !isNumberHere(text, start, end, m[0])) continue;
    copy(start);
    read += value;
    for (let i = 0; i < value.length; i++) at.push(start);
    from = end;
  }
  copy(text.length);
  at.push(text.length);
  return { read, at };
}
