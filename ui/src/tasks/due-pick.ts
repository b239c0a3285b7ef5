// The due date the user is about to give a new task: what the input line
// reads (the live parse) combined with a date picked by chip or panel.
import { parseTaskPhrase, type ParsedTask } from '../phrase';
import { DAY_CODES, describeRule, readRule, repeatLabel } from '../repeat/rule';
import { dayAfter } from './task-dates';

export interface Pick {
  /** YYYY-MM-DD, or null when nothing is picked. */
  date: string | null;
  allDay: boolean;
  /** HH:MM shown in the panel's time field. */
  time: string;
  /** The repeat chosen in the panel: a rule, null for none, absent to follow what the phrase says. */
  repeat?: string | null;
}

export const NO_PICK: Pick = { date: null, allDay: true, time: '09:00' };

/** The picked date wins over a parsed one; a parsed time wins over a picked one. */
export function shownDue(parse: ParsedTask, pick: Pick): { due?: string; dueTime?: string } {
  const due = pick.date ?? parse.due;
  const dueTime = parse.dueTime ?? (pick.date !== null && !pick.allDay ? pick.time : undefined);
  return { due, dueTime: due === undefined ? undefined : dueTime };
}

/** "詳細を設定", or "7/10 全日" / "7/10 15:00" for the shown due. */
export function dueButtonLabel(parse: ParsedTask, pick: Pick): string {
  const { due, dueTime } = shownDue(parse, pick);
  if (due === undefined) return '詳細を設定';
  const [, month, day] = due.split('-').map(Number);
  const repeat = repeatLabel(shownRepeat(parse, pick));
  return `${month}/${day} ${dueTime ?? '全日'}${repeat ? ` ↻ ${repeat}` : ''}`;
}

/** No date picked, all-day, the repeat as the phrase says; the time field keeps the time last set in it. */
export const clearPick = (pick: Pick): Pick => ({ ...pick, date: null, allDay: true, repeat: undefined });

/** The repeat the new task gets, given that it has a due: the panel's choice, else the phrase's. */
export function shownRepeat(parse: ParsedTask, pick: Pick): string | undefined {
  return pick.repeat === undefined ? parse.repeat : (pick.repeat ?? undefined);
}

/** A chip click: picking the picked date again clears the pick. */
export function pickChip(pick: Pick, date: string): Pick {
  return pick.date === date ? clearPick(pick) : { ...pick, date, allDay: true };
}

/** What the due button does to the pick before it opens or closes the panel. */
export function pickFromButton(pick: Pick, parse: ParsedTask, now: Date): Pick {
  if (pick.date !== null) return pick;
  const next = { ...pick, date: parse.due ?? dayAfter(now, 0) };
  return parse.dueTime ? { ...next, time: parse.dueTime, allDay: false } : next;
}

export interface NewTask {
  title: string;
  due?: string;
  options?: { allDay: boolean; dueTime?: string; repeat?: string };
}

/** The arguments of `addTask` for Enter in the input line, or null when the title is empty. */
export function taskFromInput(text: string, pick: Pick, now: Date): NewTask | null {
  const parse = parseTaskPhrase(text, now);
  if (!parse.title) return null;
  const { due, dueTime } = shownDue(parse, pick);
  if (due === undefined) return { title: parse.title };
  const options: NonNullable<NewTask['options']> = dueTime === undefined ? { allDay: true } : { allDay: false, dueTime };
  const repeat = shownRepeat(parse, pick);
  if (repeat !== undefined) options.repeat = repeat;
  return { title: parse.title, due, options };
}

export interface RepeatChoice {
  /** The rule, or '' for none. */
  value: string;
  label: string;
}

/**
 * What the panel offers to repeat a task due on `date` (YYYY-MM-DD) by: none,
 * every day, weekdays, that weekday every week or every other week, that
 * day every month and every year; and `current` when it is none of those.
 */
export function repeatChoices(date: string, current?: string): RepeatChoice[] {
  const [y, m, d] = date.split('-').map(Number);
  const code = DAY_CODES[new Date(y, m - 1, d).getDay()];
  const rules = [
    'FREQ=DAILY',
    'FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR',
    `FREQ=WEEKLY;BYDAY=${code}`,
    `FREQ=WEEKLY;INTERVAL=2;BYDAY=${code}`,
    `FREQ=MONTHLY;BYMONTHDAY=${d}`,
    `FREQ=YEARLY;BYMONTH=${m};BYMONTHDAY=${d}`,
  ];
  const choices = [{ value: '', label: 'しない' }, ...rules.map((value) => ({ value, label: repeatLabel(value)! }))];
  const rule = current === undefined ? null : readRule(current);
  if (rule && !rules.includes(current!)) choices.push({ value: current!, label: describeRule(rule) });
  return choices;
}
