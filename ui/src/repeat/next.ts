// The next occurrence of a repeating task, by the rule library. The library
// is loaded on first use (a tick of a repeating task, or a list that holds
// one), so it never weighs on the first paint.
//
// Rules repeat calendar days, not instants: the arithmetic runs on UTC
// midnights, where no daylight-saving change can move a day.
import { readRule } from './rule';

type RuleLibrary = typeof import('rrule');

let library: RuleLibrary | null = null;
let loading: Promise<void> | null = null;

/** Loads the rule library once; later calls answer the same promise. A failed load may be tried again. */
export function loadRuleLibrary(): Promise<void> {
  loading ??= import('rrule').then(
    (lib) => void (library = lib),
    (error: unknown) => {
      loading = null;
      throw error;
    },
  );
  return loading;
}

export const ruleLibraryLoaded = (): boolean => library !== null;

const utcDay = (date: string) => {
  const [y, m, d] = date.split('-').map(Number);
  return new Date(Date.UTC(y, m - 1, d));
};
const dayText = (date: Date) => date.toISOString().slice(0, 10);

/**
 * The due of the occurrence after the one due on `due` (YYYY-MM-DD; today
 * when the task has none), never one before `today`: a task ticked late
 * files the next day still to come. Undefined when the rule is not one a
 * task repeats by, the rule has ended (UNTIL), or the library is not loaded.
 */
export function nextDue(repeat: unknown, due: string | undefined, today: string): string | undefined {
  if (!library || !readRule(repeat)) return undefined;
  const { RRule } = library;
  const start = utcDay(due ?? today);
  // The first occurrence after both the done one and yesterday.
  const yesterday = new Date(utcDay(today).getTime() - 86_400_000);
  const after = start > yesterday ? start : yesterday;
  try {
    const options = RRule.parseString(String(repeat).trim().replace(/^RRULE:/i, ''));
    const next = new RRule({ ...options, dtstart: start }).after(after, false);
    return next ? dayText(next) : undefined;
  } catch {
    return undefined;
  }
}

/**
 * The id of the task filed when task `id` is ticked. The same on every
 * machine, so two machines that tick the same task while apart file one
 * next task between them, which the list merges by id; and an untick knows
 * which task it filed. Shaped as a version-4 UUID.
 */
export function nextOccurrenceId(id: string): string {
  // Four 32-bit FNV-1a hashes with different seeds: 128 bits of the id.
  const words = [0x811c9dc5, 0x01000193, 0x9e3779b9, 0x85ebca6b].map((seed) => {
    let h = seed >>> 0;
    for (const c of `${id}/next`) h = Math.imul(h ^ c.codePointAt(0)!, 0x01000193) >>> 0;
    h ^= h >>> 15;
    h = Math.imul(h, 0x2c1b3c6d) >>> 0;
    return (h ^ (h >>> 12)) >>> 0;
  });
  const hex = words.map((w) => w.toString(16).padStart(8, '0')).join('');
  const variant = ((parseInt(hex[16], 16) & 0x3) | 0x8).toString(16);
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-4${hex.slice(13, 16)}-${variant}${hex.slice(17, 20)}-${hex.slice(20, 32)}`;
}
