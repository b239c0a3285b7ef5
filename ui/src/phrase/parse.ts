// One task phrase: its repeat, its date, its time and the title left over.
import { writeRule } from "../repeat/rule";
import { localDateString, localDay } from "./calendar";
import { takeDate } from "./dates";
import { firstOccurrence, takeRepeat } from "./repeat";
import { Phrase, shiftPast } from "./text";
import { findNumericTime, findVagueTime } from "./times";
import { cleanTitle, dropJoiningNo } from "./title";

export interface ParsedTask {
  title: string;
  /** YYYY-MM-DD */
  due?: string;
  /** HH:MM */
  dueTime?: string;
  allDay?: boolean;
  /** An RFC 5545 recurrence rule (FREQ=WEEKLY;BYDAY=TH) when the phrase repeats; `due` is then its first day. */
  repeat?: string;
}

/** A parse, and the time its date word named by itself (今夜, 3時間後). */
export interface PhraseReading {
  task: ParsedTask;
  dateTime?: string;
}

/**
 * Reads one phrase. `timeTaken` says a time was already cut out of the text
 * (a memo's clock time), so a の left behind a date is a joining one; then
 * `knownTime` is that time, which a repeat's first day must not have passed.
 */
export function readPhrase(text: string, now: Date, timeTaken = false, knownTime?: string): PhraseReading {
  const today = localDay(now);
  const phrase = new Phrase(text.trim());

  // A repeat's words name its days, so no date word is read beside them.
  const taken = takeRepeat(phrase);
  if (taken === null) return { task: { title: cleanTitle(phrase.raw) } };
  const repeat = taken;
  const dated = repeat ? undefined : takeDate(phrase, today, now);
  // Where the date or repeat words stood: a の there joins them to a time.
  let at = dated?.at ?? repeat?.at;
  let dueTime = dated?.time;
  let nextDay = false;
  if (dueTime === undefined) {
    // A numeric time first; only when there is none, a vague word. 毎朝's
    // 朝 stays in front of an hour right behind it (毎朝7時) and goes otherwise.
    let span = findNumericTime(phrase.read);
    if (repeat?.word && span?.start !== repeat.at) {
      phrase.cut(repeat.at, repeat.at + repeat.word.length);
      span = findNumericTime(phrase.read);
    }
    const found = span ?? (repeat?.word ? undefined : findVagueTime(phrase.read, at));
    if (found) {
      dueTime = found.time;
      nextDay = span?.nextDay === true;
      phrase.cut(found.start, found.end);
      if (at !== undefined) at = shiftPast(at, found.start, found.end);
      timeTaken = true;
    } else if (repeat?.word) {
      dueTime = repeat.word.time;
    }
  }
  if (at !== undefined && timeTaken) dropJoiningNo(phrase, at);

  let due: Date | undefined;
  if (repeat) due = firstOccurrence(repeat.rule, today, now, knownTime ?? dueTime);
  else if (dated) due = nextDay ? localDay(dated.date, 1) : dated.date;
  else if (dueTime) due = nextDay ? comingNight(today, now, dueTime) : today;

  const task: ParsedTask = { title: cleanTitle(phrase.raw) };
  if (due) {
    task.due = localDateString(due);
    if (dueTime) task.dueTime = dueTime;
    task.allDay = !dueTime;
    if (repeat) task.repeat = writeRule(repeat.rule);
  }
  return { task, dateTime: dated?.time };
}

/** The day of an hour after midnight (深夜2時) said without a date: tonight's, unless this night is still on and it is ahead. */
function comingNight(today: Date, now: Date, time: string): Date {
  const [hour, minute] = time.split(":").map(Number);
  const early = new Date(today.getFullYear(), today.getMonth(), today.getDate(), hour, minute);
  return now.getHours() < 6 && early > now ? today : localDay(today, 1);
}

export function parseTaskPhrase(text: string, now: Date = new Date()): ParsedTask {
  return readPhrase(text, now).task;
}
