// Tasks in a memo's text: its list lines, or when it has none its sentences.
import { localDateString } from "./calendar";
import { readPhrase, type ParsedTask } from "./parse";
import { dropSuffix } from "./text";
import { takeMemoClock } from "./times";

/** Characters that start a list line in memo text. */
export const LIST_DASHES: readonly string[] = Object.freeze(["-", "－", "ー", "–", "—"]);
const DASH = "[-－ー–—]";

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
// あとで ("later") is no "and then".
const SENTENCE_BREAK = /\n|。|；|;|して、|、あと(?!で)|あと(?!で)|それと|それから|ついでに/u;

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

function nextDate(due: string): string {
  const [y, m, d] = due.split("-").map(Number);
  return localDateString(new Date(y, m - 1, d + 1));
}

/** Tasks found in a memo, in order; a task equal to an earlier one in title, date and time is left out. */
export function extractTasks(text: string, now: Date = new Date()): ParsedTask[] {
  return [...memoTasks(text, now)];
}

/**
 * The same tasks one at a time, each read only when asked for: a caller that
 * needs the first few (is there anything to taskify?) never reads a long page whole.
 */
export function* memoTasks(text: string, now: Date = new Date()): Generator<ParsedTask> {
  const normalized = text.replace(/\r\n/gu, "\n");
  let candidates = listCandidates(normalized.split("\n"));
  if (candidates.length === 0) {
    candidates = normalized.split(SENTENCE_BREAK).map(cleanLine).filter(Boolean);
  }

  const seen = new Set<string>();
  for (const candidate of candidates) {
    const clock = takeMemoClock(candidate);
    const { task: parsed, dateTime } = readPhrase(clock.rest, now, clock.time !== undefined, clock.time);
    if (!parsed.title) continue;
    // A time only the parse found is dropped, its date of today stays; a
    // time the date word names itself (今夜, 3時間後) belongs to the date,
    // and so does the time of a repeat (毎朝).
    const time = parsed.due ? (clock.time ?? (parsed.repeat ? parsed.dueTime : dateTime)) : undefined;
    const task: ParsedTask = { title: parsed.title };
    // An hour after midnight (深夜2時) is on the night after the date.
    if (parsed.due) task.due = clock.nextDay && !parsed.repeat ? nextDate(parsed.due) : parsed.due;
    if (time) task.dueTime = time;
    task.allDay = !time;
    if (parsed.repeat) task.repeat = parsed.repeat;

    const key = `${task.title}|${task.due ?? ""}|${task.dueTime ?? ""}|${task.repeat ?? ""}`;
    if (seen.has(key)) continue;
    seen.add(key);
    yield task;
  }
}
