// One task phrase: its date, its time and the title left over.
import { localDateString, localDay } from "./calendar";
import { takeDate } from "./dates";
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
}

/** A parse, and the time its date word named by itself (今夜, 3時間後). */
export interface PhraseReading {
  task: ParsedTask;
  dateTime?: string;
}

/**
 * Reads one phrase. `timeTaken` says a time was already cut out of the text
 * (a memo's clock time), so a の left behind a date is a joining one.
 */
export function readPhrase(text: string, now: Date, timeTaken = false): PhraseReading {
  const today = localDay(now);
  const phrase = new Phrase(text.trim());

  const dated = takeDate(phrase, today, now);
  let dueTime = dated?.time;
  if (dueTime === undefined) {
    // A numeric time first; only when there is none, a vague word.
    const span = findNumericTime(phrase.read) ?? findVagueTime(phrase.read, dated?.at);
    if (span) {
      dueTime = span.time;
      phrase.cut(span.start, span.end);
      if (dated) dated.at = shiftPast(dated.at, span.start, span.end);
      timeTaken = true;
    }
  }
  if (dated && timeTaken) dropJoiningNo(phrase, dated.at);
  const due = dated?.date ?? (dueTime ? today : undefined);

  const task: ParsedTask = { title: cleanTitle(phrase.raw) };
  if (due) {
    task.due = localDateString(due);
    if (dueTime) task.dueTime = dueTime;
    task.allDay = !dueTime;
  }
  return { task, dateTime: dated?.time };
}

export function parseTaskPhrase(text: string, now: Date = new Date()): ParsedTask {
  return readPhrase(text, now).task;
}
