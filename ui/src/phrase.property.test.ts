// Random phrases through the parser: it never throws, and whatever it answers
// is well-formed. Texts are built from a seeded generator out of the words the
// parser looks for, mixed with digits, white space and arbitrary code points
// (lone surrogates and characters outside the BMP included), so a failure
// names the seed and the text that reproduce it.
import { describe, expect, it } from "vitest";
import { describeDue, dueInstant, extractTasks, localDateString, parseTaskPhrase, type ParsedTask } from "./phrase";
import { onRuleDay, readRule } from "./repeat/rule";

/** mulberry32: small, fast and the same on every machine. */
function generator(seed: number) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n: number) => Math.floor(next() * n);
  const pick = <T>(items: readonly T[]): T => items[int(items.length)];
  return { next, int, pick };
}
type Generator = ReturnType<typeof generator>;

const WORDS = [
  "今日", "明日", "明後日", "あさって", "来週", "曜", "日", "月", "火", "水", "木", "金", "土",
  "時", "半", "分", "午前", "午後", "朝", "昼", "夜", "夕方", "正午", "お昼", "午前中",
  "の", "に", "まで", "までに", "/", ":", "：", "。", "；", ";", "、あと", "あと", "して、", "それと", "それから", "ついでに",
  "-", "－", "ー", "–", "—", "•", "・", "*", "#", "＃", "[ ]", "[]", "[x]", "□", "やること:", "タスク：", "ToDo:",
  "してください", "お願いします", "しておく", "しとく", "すること", "して",
  "歯医者", "会議", "報告書", "a", "Z", "１２", "𠮷",
  "再来週", "今週", "次の", "今度の", "週末", "月末", "来月", "今月", "先", "毎", "中", "後", "前", "間", "目",
  "週間", "か月", "ヶ月", "カ月", "ヵ月", "時間", "年", "令和", "元", "今朝", "今夜", "今晩",
  "〜", "~", "(", ")", "（", "）", "大工", "画家", "病", "のおやつ", "の休憩", "０", "９", "／",
  "毎週", "隔週", "毎日", "毎朝", "毎晩", "平日", "毎年", "隔日", "第", "最終", "末", "と", "から",
  "一", "二", "五", "十", "二十", "〇", "深夜", "夜中", "週明け", "半年", "来年", "きょう", "あした", "あす",
  "大晦日", "元日", "クリスマス", "年内",
];
const SPACES = [" ", "  ", "\t", "\n", "\r\n", "\u3000", "\u00a0", "\u2028", "\ufeff", "\u200a"];

function randomText(g: Generator): string {
  let text = "";
  const parts = g.int(12);
  for (let i = 0; i < parts; i++) {
    const kind = g.int(10);
    if (kind < 5) text += g.pick(WORDS);
    else if (kind < 7) text += String(g.int(g.pick([10, 100, 1000, 100000])));
    else if (kind < 9) text += g.pick(SPACES);
    else text += String.fromCharCode(g.int(0x10000)); // any UTF-16 unit, lone surrogates too
  }
  return text;
}

/** A reference time anywhere from 1971 to 2099, at any minute of the day. */
function randomNow(g: Generator): Date {
  return new Date(1971 + g.int(129), g.int(12), 1 + g.int(28), g.int(24), g.int(60));
}

const WHITE = /\s/u;
const DATE = /^(\d{4})-(\d{2})-(\d{2})$/u;
const TIME = /^([01]\d|2[0-3]):[0-5]\d$/u;
const LABEL = /^(1[0-2]|[1-9])\/([1-9]|[12]\d|3[01])\([日月火水木金土]\)( ([01]\d|2[0-3]):[0-5]\d)?$/u;
const DAY = 24 * 60 * 60 * 1000;

function startOfDay(d: Date): Date {
  return new Date(d.getFullYear(), d.getMonth(), d.getDate());
}

/**
 * How many days from today a due may lie, given what the text holds: years
 * and long offsets reach anywhere, 今週W back to this week's Monday.
 */
function dueRange(text: string): [number, number] {
  if (/年|月後|[0-9０-９]{3}/u.test(text)) return [-Infinity, Infinity];
  if (/今月|来月|月[0-9０-９]|月末/u.test(text)) return [-31, 2 * 366];
  return [/今週/u.test(text) ? -6 : 0, 2 * 366];
}

/** Problems with one parsed task; empty when it is well-formed. */
function problems(task: ParsedTask, now: Date, fromMemo: boolean, text: string): string[] {
  const out: string[] = [];
  const keys = Object.keys(task).filter((k) => !["title", "due", "dueTime", "allDay", "repeat"].includes(k));
  if (keys.length) out.push(`unexpected fields ${keys}`);
  if (typeof task.title !== "string") out.push("title is not text");
  else {
    if (task.title !== task.title.trim()) out.push("title not trimmed");
    if (/\s\s/u.test(task.title)) out.push("title holds a run of white space");
    if (fromMemo && !task.title) out.push("empty title from a memo");
  }
  if (task.due !== undefined) {
    const m = DATE.exec(task.due);
    if (!m) out.push(`due ${task.due} is not YYYY-MM-DD`);
    else {
      const date = new Date(+m[1], +m[2] - 1, +m[3]);
      if (localDateString(date) !== task.due) out.push(`due ${task.due} is not a calendar date`);
      const ahead = Math.round((date.getTime() - startOfDay(now).getTime()) / DAY);
      const [earliest, latest] = dueRange(text);
      if (ahead < earliest || ahead > latest) out.push(`due ${task.due} is ${ahead} days from today`);
    }
  }
  if (task.repeat !== undefined) {
    const rule = readRule(task.repeat);
    if (!rule) out.push(`repeat ${task.repeat} does not read`);
    else if (task.due === undefined) out.push("repeat without due");
    else if (!onRuleDay(rule, new Date(`${task.due}T00:00`))) out.push(`due ${task.due} is no day of ${task.repeat}`);
  }
  if (task.dueTime !== undefined && !TIME.test(task.dueTime)) out.push(`dueTime ${task.dueTime} is not HH:MM`);
  if (task.dueTime !== undefined && task.due === undefined) out.push("dueTime without due");
  if (fromMemo) {
    if (typeof task.allDay !== "boolean") out.push("allDay missing");
    else if (task.allDay !== (task.dueTime === undefined)) out.push("allDay disagrees with dueTime");
  } else if ((task.allDay !== undefined) !== (task.due !== undefined)) {
    out.push("allDay present without due, or missing with it");
  } else if (task.allDay !== undefined && task.allDay !== (task.dueTime === undefined)) {
    out.push("allDay disagrees with dueTime");
  }
  if (task.due !== undefined && !out.length) {
    const { label, overdue } = describeDue(task.due, now, task.dueTime, task.allDay ?? true);
    if (!LABEL.test(label)) out.push(`label ${label} is not M/D(W) [HH:MM]`);
    if (typeof overdue !== "boolean") out.push("overdue is not a boolean");
    if ((task.allDay ?? true) && overdue && dueRange(text)[0] >= 0) out.push("an all-day due from today on is overdue");
    if (Number.isNaN(dueInstant(task.due, task.dueTime, task.allDay ?? true).getTime())) out.push("no instant");
  }
  return out;
}

describe("the phrase parser on random text", () => {
  const SEEDS = 2000;
  // Generous: the machine running the suite may be busy.
  const TIMEOUT = 60_000;

  it("parseTaskPhrase never throws and answers well-formed tasks", () => {
    for (let seed = 1; seed <= SEEDS; seed++) {
      const g = generator(seed);
      const text = randomText(g);
      const now = randomNow(g);
      const before = now.getTime();
      const where = `seed ${seed}, now ${now.toString()}, text ${JSON.stringify(text)}`;
      let task: ParsedTask;
      try {
        task = parseTaskPhrase(text, now);
      } catch (error) {
        throw new Error(`threw ${String(error)} at ${where}`);
      }
      expect(problems(task, now, false, text), where).toEqual([]);
      expect(task.title.length, where).toBeLessThanOrEqual(text.length);
      expect(parseTaskPhrase(text, now), `${where}: a second call differs`).toEqual(task);
      expect(now.getTime(), `${where}: now was changed`).toBe(before);
      // Nothing that names a date or a time: nothing is due.
      if (!/[0-9０-９〇一二三四五六七八九十今明あき来日月火水木金土朝昼夜晩夕正午週隔毎平元大ク年]/u.test(text)) expect(task.due, where).toBeUndefined();
    }
  }, TIMEOUT);

  it("extractTasks never throws and answers distinct well-formed tasks", () => {
    for (let seed = 1; seed <= SEEDS; seed++) {
      const g = generator(seed + 1_000_000);
      const lines = 1 + g.int(5);
      const text = Array.from({ length: lines }, () => (g.int(2) ? g.pick(["- ", "ー", "—　"]) : "") + randomText(g)).join(
        g.pick(["\n", "\r\n"]),
      );
      const now = randomNow(g);
      const where = `seed ${seed + 1_000_000}, now ${now.toString()}, text ${JSON.stringify(text)}`;
      let tasks: ParsedTask[];
      try {
        tasks = extractTasks(text, now);
      } catch (error) {
        throw new Error(`threw ${String(error)} at ${where}`);
      }
      const keys = new Set<string>();
      for (const task of tasks) {
        expect(problems(task, now, true, text), where).toEqual([]);
        const key = `${task.title}|${task.due ?? ""}|${task.dueTime ?? ""}`;
        expect(keys.has(key), `${where}: ${key} twice`).toBe(false);
        keys.add(key);
      }
      if (!text.split("").some((c) => !WHITE.test(c))) expect(tasks, where).toEqual([]);
    }
  }, TIMEOUT);
});
