// A task's `repeat`: an iCalendar recurrence rule (RFC 5545 RRULE, such as
// FREQ=WEEKLY;BYDAY=MO,TH), read into the few shapes this program can show
// and file. A rule outside those shapes, or one that does not read, is left
// in the task as written and counts as no repeat.
//
// Small and synchronous, so the task rows and the phrase preview can use it
// on every redraw; the arithmetic of the next occurrence after a tick is
// the rule library's (next.ts), loaded on first use.
import { WEEKDAYS } from '../phrase/calendar';

export type Frequency = 'DAILY' | 'WEEKLY' | 'MONTHLY' | 'YEARLY';

/** A weekday (Sunday 0), and for monthly rules its place in the month (2 for the second, −1 for the last). */
export interface RuleDay {
  weekday: number;
  nth?: number;
}

export interface RepeatRule {
  freq: Frequency;
  interval: number;
  byDay: RuleDay[];
  byMonthDay: number[];
  byMonth: number[];
}

/** RFC 5545 weekday codes, Sunday first like `Date.getDay()`. */
export const DAY_CODES = ['SU', 'MO', 'TU', 'WE', 'TH', 'FR', 'SA'] as const;

const FREQUENCIES: readonly string[] = ['DAILY', 'WEEKLY', 'MONTHLY', 'YEARLY'];
const UNTIL = /^\d{8}(?:T\d{6}Z?)?$/;
const DAY = /^([+-]?[1-5])?(SU|MO|TU|WE|TH|FR|SA)$/;

/** A comma list of whole numbers each inside [min, max] and not 0, or null. */
function numbers(value: string, min: number, max: number): number[] | null {
  const out = value.split(',').map((v) => (/^[+-]?\d{1,2}$/.test(v) ? Number(v) : NaN));
  return out.every((n) => n >= min && n <= max && n !== 0) ? out : null;
}

function days(value: string): RuleDay[] | null {
  const out: RuleDay[] = [];
  for (const part of value.split(',')) {
    const m = DAY.exec(part);
    if (!m) return null;
    const weekday = DAY_CODES.indexOf(m[2] as (typeof DAY_CODES)[number]);
    out.push(m[1] === undefined ? { weekday } : { weekday, nth: Number(m[1]) });
  }
  return out;
}

/**
 * The rule a `repeat` value holds, or null when it is not one this program
 * files: not text, not an RRULE, a part it does not know (COUNT, BYSETPOS,
 * BYHOUR …), or parts that do not go together.
 */
export function readRule(value: unknown): RepeatRule | null {
  if (typeof value !== 'string') return null;
  const text = value.trim().replace(/^RRULE:/i, '');
  if (text === '') return null;
  const parts = new Map<string, string>();
  for (const part of text.split(';')) {
    const eq = part.indexOf('=');
    const key = part.slice(0, eq).toUpperCase();
    if (eq <= 0 || parts.has(key)) return null;
    parts.set(key, part.slice(eq + 1).toUpperCase());
  }
  const freq = parts.get('FREQ');
  if (freq === undefined || !FREQUENCIES.includes(freq)) return null;
  const rule: RepeatRule = { freq: freq as Frequency, interval: 1, byDay: [], byMonthDay: [], byMonth: [] };
  for (const [key, value] of parts) {
    if (key === 'FREQ') continue;
    if (key === 'INTERVAL') {
      if (!/^\d{1,3}$/.test(value) || Number(value) < 1) return null;
      rule.interval = Number(value);
    } else if (key === 'BYDAY') {
      const list = days(value);
      if (!list) return null;
      rule.byDay = list;
    } else if (key === 'BYMONTHDAY') {
      const list = numbers(value, -31, 31);
      if (!list) return null;
      rule.byMonthDay = list;
    } else if (key === 'BYMONTH') {
      const list = numbers(value, 1, 12);
      if (!list) return null;
      rule.byMonth = list;
    } else if (key === 'WKST') {
      if (!DAY_CODES.includes(value as (typeof DAY_CODES)[number])) return null;
    } else if (key === 'UNTIL') {
      if (!UNTIL.test(value)) return null;
    } else {
      return null;
    }
  }
  return fitsShape(rule) ? rule : null;
}

/** The shapes a task can repeat in: the ones the phrases and the due panel make, and their near kin. */
function fitsShape(rule: RepeatRule): boolean {
  const ordinals = rule.byDay.some((d) => d.nth !== undefined);
  switch (rule.freq) {
    case 'DAILY':
      return rule.byDay.length === 0 && rule.byMonthDay.length === 0 && rule.byMonth.length === 0;
    case 'WEEKLY':
      return !ordinals && rule.byMonthDay.length === 0 && rule.byMonth.length === 0;
    case 'MONTHLY':
      return rule.byMonth.length === 0 && (rule.byDay.length === 0 || rule.byMonthDay.length === 0) &&
        rule.byDay.every((d) => d.nth !== undefined);
    case 'YEARLY':
      return rule.byDay.length === 0 && (rule.byMonthDay.length === 0) === (rule.byMonth.length === 0);
  }
}

/** The rule as RRULE text, parts in a fixed order. */
export function writeRule(rule: RepeatRule): string {
  const parts = [`FREQ=${rule.freq}`];
  if (rule.interval !== 1) parts.push(`INTERVAL=${rule.interval}`);
  if (rule.byMonth.length) parts.push(`BYMONTH=${rule.byMonth.join(',')}`);
  if (rule.byMonthDay.length) parts.push(`BYMONTHDAY=${rule.byMonthDay.join(',')}`);
  if (rule.byDay.length) parts.push(`BYDAY=${rule.byDay.map((d) => `${d.nth ?? ''}${DAY_CODES[d.weekday]}`).join(',')}`);
  return parts.join(';');
}

const WORKDAYS = [1, 2, 3, 4, 5];
/** A weekday's place when Monday comes first, as people list the days of a week. */
export const weekOrder = (w: number): number => (w + 6) % 7;

function dayList(byDay: readonly RuleDay[]): string {
  return [...byDay].sort((a, b) => weekOrder(a.weekday) - weekOrder(b.weekday)).map((d) => WEEKDAYS[d.weekday]).join('・');
}

const monthDayText = (d: number) => (d === -1 ? '末' : d < 0 ? `末の${-d - 1}日前` : `${d}日`);
const nthText = (d: RuleDay) => `${d.nth === -1 ? '最終' : d.nth! < 0 ? `最後から${-d.nth!}番目の` : `第${d.nth}`}${WEEKDAYS[d.weekday]}曜`;

/** The rule in Japanese, as the task rows show it: 毎日, 平日, 毎週 月・木, 隔週 木, 毎月25日, 毎月 第2火曜, 毎年 8月10日. */
export function describeRule(rule: RepeatRule): string {
  const n = rule.interval;
  switch (rule.freq) {
    case 'DAILY':
      return n === 1 ? '毎日' : `${n}日ごと`;
    case 'WEEKLY': {
      const workdays = rule.byDay.length === 5 && WORKDAYS.every((w) => rule.byDay.some((d) => d.weekday === w));
      if (workdays && n === 1) return '平日';
      const every = n === 1 ? '毎週' : n === 2 ? '隔週' : `${n}週ごと`;
      return rule.byDay.length ? `${every} ${dayList(rule.byDay)}` : every;
    }
    case 'MONTHLY': {
      const every = n === 1 ? '毎月' : `${n}か月ごと`;
      if (rule.byMonthDay.length) return `${every}${rule.byMonthDay.map(monthDayText).join('・')}`;
      if (rule.byDay.length) return `${every} ${rule.byDay.map(nthText).join('・')}`;
      return every;
    }
    case 'YEARLY': {
      const every = n === 1 ? '毎年' : `${n}年ごと`;
      if (!rule.byMonth.length) return every;
      const dates = rule.byMonth.flatMap((m) => rule.byMonthDay.map((d) => `${m}月${monthDayText(d)}`));
      return `${every} ${dates.join('・')}`;
    }
  }
}

/** The row's text for a stored `repeat`, or null when the task does not repeat (no rule, or one not filed here). */
export function repeatLabel(value: unknown): string | null {
  const rule = readRule(value);
  return rule ? describeRule(rule) : null;
}

const daysInMonth = (date: Date) => new Date(date.getFullYear(), date.getMonth() + 1, 0).getDate();

/** Whether local day `date` is one the rule names (its interval aside: the first occurrence starts the count). */
export function onRuleDay(rule: RepeatRule, date: Date): boolean {
  const day = date.getDate();
  const length = daysInMonth(date);
  const monthDay = (d: number) => (d > 0 ? d === day : length + d + 1 === day);
  const nth = (d: RuleDay) =>
    d.weekday === date.getDay() && (d.nth! > 0 ? Math.ceil(day / 7) === d.nth : Math.ceil((length - day + 1) / 7) === -d.nth!);
  switch (rule.freq) {
    case 'DAILY':
      return true;
    case 'WEEKLY':
      return rule.byDay.length === 0 || rule.byDay.some((d) => d.weekday === date.getDay());
    case 'MONTHLY':
      if (rule.byMonthDay.length) return rule.byMonthDay.some(monthDay);
      return rule.byDay.length === 0 || rule.byDay.some(nth);
    case 'YEARLY':
      return rule.byMonth.length === 0 || (rule.byMonth.includes(date.getMonth() + 1) && rule.byMonthDay.some(monthDay));
  }
}
