// Reading records that a person or another program may have written by hand:
// every entry is read as well as it can be, and whatever had to be replaced
// to make it usable is remembered so the next save writes the user's own
// value back (until the user changes that field).
import { isMode } from '../bridge/events';
import { CONFIG_DEFAULTS, type Config, type Folder, type MemoEntry, type Task } from './records';
import { repairedId } from './fresh-id';
import { repairId } from './repair-id';
import { isObject, sameValue } from './same-value';


/** Marks a field that the file did not have at all. */
export const ABSENT: unique symbol = Symbol('absent');
export type Original = unknown | typeof ABSENT;

/** The values read from the file in place of which a sound value is used, by field. */
export type Originals = Record<string, Original>;

export interface ReadTasks {
  tasks: Task[];
  /** By task id: the stored values that were replaced when the task was read. */
  originals: Map<string, Originals>;
  /** Something must be written back for the list to read the same next time (a new id, a title entry turned into a task). */
  repaired: boolean;
  /** Entries that make no task (a boolean, a list), kept to be written back where they stood. */
  kept: KeptEntry[];
}

/** An entry of the file that is no task, and the id of the task it followed (null: the first). */
export interface KeptEntry {
  after: string | null;
  value: unknown;
}

const DATE = /^(\d{4})-(\d{2})-(\d{2})$/;
const TIME = /^([01]\d|2[0-3]):([0-5]\d)$/;

/** A calendar date that exists, written YYYY-MM-DD. */
export function isDueDate(value: unknown): value is string {
  const m = typeof value === 'string' ? DATE.exec(value) : null;
  if (!m) return false;
  const [year, month, day] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const date = new Date(Date.UTC(year, month - 1, day));
  return date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
}

export const isDueTime = (value: unknown): value is string => typeof value === 'string' && TIME.test(value);

type FieldRule = (value: unknown) => { ok: true } | { use: unknown };

const keep = { ok: true } as const;
const unset = { use: undefined };

/** How each named field is read: kept when sound, else replaced (undefined: left unset). */
const TASK_FIELDS: Record<string, FieldRule> = {
  title: (v) => (typeof v === 'string' ? keep : { use: typeof v === 'number' || typeof v === 'boolean' ? String(v) : '' }),
  done: (v) => (typeof v === 'boolean' ? keep : { use: false }),
  doneAt: (v) => (v === undefined || typeof v === 'string' ? keep : unset),
  due: (v) => (v === undefined || isDueDate(v) ? keep : unset),
  dueTime: (v) => (v === undefined || isDueTime(v) ? keep : unset),
  allDay: (v) => (v === undefined || typeof v === 'boolean' ? keep : unset),
  order: (v) => (typeof v === 'number' && Number.isFinite(v) ? keep : { use: 0 }),
  priority: (v) => (v === undefined || v === 'high' ? keep : unset),
};

/**
 * The task list as stored, read entry by entry: `null` entries are skipped,
 * entries that make no task (a boolean, a list) are kept aside to be written
 * back, a plain text entry becomes an open task with that title, a mapping without
 * a usable `id` gets a new one, a later entry whose id an earlier one already
 * has gets a new one, and a field of the wrong type (or an impossible date or
 * time) takes its default. Answers null when the value is not a list at all.
 */
export function readTaskList(
  value: unknown,
  newId: (entry: unknown, position: number, salt: number) => string = repairId,
): ReadTasks | null {
  if (value === null || value === undefined) value = [];
  if (!Array.isArray(value)) return null;
  const tasks: Task[] = [];
  const originals = new Map<string, Originals>();
  const seen = new Set<string>();
  const kept: KeptEntry[] = [];
  let repaired = false;
  for (const [position, entry] of value.entries()) {
    let record: Record<string, unknown>;
    if (isObject(entry)) record = { ...entry };
    else if (typeof entry === 'string' || typeof entry === 'number') {
      record = { title: String(entry), done: false };
      repaired = true;
    } else {
      if (entry !== null && entry !== undefined) kept.push({ after: tasks.at(-1)?.id ?? null, value: entry });
      continue;
    }

    const replaced: Originals = {};
    let id = record.id;
    if (typeof id === 'number' && Number.isFinite(id)) {
      replaced.id = id;
      id = String(id);
    }
    if (typeof id !== 'string' || id === '' || seen.has(id)) {
      for (let salt = 0; typeof id !== 'string' || id === '' || seen.has(id); salt++) id = newId(entry, position, salt);
      delete replaced.id;
      repaired = true;
    }
    record.id = id;
    seen.add(id as string);

    for (const [field, rule] of Object.entries(TASK_FIELDS)) {
      const verdict = rule(record[field]);
      if ('ok' in verdict) continue;
      replaced[field] = field in record ? record[field] : ABSENT;
      if (verdict.use === undefined) delete record[field];
      else record[field] = verdict.use;
    }
    if (Object.keys(replaced).length > 0) originals.set(id as string, replaced);
    tasks.push(record as unknown as Task);
  }
  return { tasks, originals, repaired, kept };
}

/**
 * The list to store: a field that still holds the value it was given when it
 * was read goes back to the file as the user wrote it; one the user changed
 * since is written as it is now. Entries that made no task go back after the
 * task they followed, or where the list ends once that task is gone.
 */
export function storedTaskList(
  tasks: readonly Task[],
  originals: ReadonlyMap<string, Originals>,
  kept: readonly KeptEntry[] = [],
): unknown[] {
  const stored = tasks.map((task) => {
    const replaced = originals.get(task.id);
    if (!replaced) return task;
    const out: Record<string, unknown> = { ...task };
    for (const [field, original] of Object.entries(replaced)) {
      if (field === 'id') {
        out.id = original;
        continue;
      }
      const read = readValue(field, original);
      if (!sameValue(out[field], read)) continue;
      if (original === ABSENT) delete out[field];
      else out[field] = original;
    }
    return out;
  });
  if (kept.length === 0) return stored;
  const present = new Set(tasks.map((t) => t.id));
  const out: unknown[] = kept.filter((k) => k.after === null).map((k) => k.value);
  tasks.forEach((task, i) => {
    out.push(stored[i]);
    for (const k of kept) if (k.after === task.id) out.push(k.value);
  });
  for (const k of kept) if (k.after !== null && !present.has(k.after)) out.push(k.value);
  return out;
}

/** The value a field was given when `original` was read for it. */
function readValue(field: string, original: Original): unknown {
  const verdict = TASK_FIELDS[field]?.(original === ABSENT ? undefined : original);
  return verdict && 'use' in verdict ? verdict.use : original;
}

type ConfigRule = (value: unknown) => boolean;

const oneOf =
  (...values: unknown[]): ConfigRule =>
  (v) =>
    values.includes(v);

const CONFIG_RULES: Record<string, ConfigRule> = {
  theme: oneOf('light', 'dark'),
  alwaysOnTop: (v) => typeof v === 'boolean',
  autoCollapse: (v) => typeof v === 'boolean',
  activeAiSession: (v) => Number.isInteger(v),
  mode: isMode,
  quickKey: (v) => typeof v === 'string' && v.trim() !== '',
  quickTarget: oneOf('task', 'memo'),
  // `calendarAccess` is left as written: the settings card shows an unknown
  // value as no text, and a click on it sets "read".
};

export const OPACITY_MIN = 50;
export const OPACITY_MAX = 100;

/**
 * The settings in force: the defaults, then every stored key; a named
 * setting outside its values takes its default, and the opacity is brought
 * into 50–100 (a non-number takes the default). Keys nobody names are kept.
 */
export function readConfig(value: unknown): Config {
  const config: Config = { ...CONFIG_DEFAULTS, ...(isObject(value) ? value : {}) };
  for (const [key, sound] of Object.entries(CONFIG_RULES)) {
    if (!sound(config[key])) config[key] = CONFIG_DEFAULTS[key];
  }
  const opacity = config.opacity;
  config.opacity =
    typeof opacity === 'number' && Number.isFinite(opacity)
      ? Math.min(OPACITY_MAX, Math.max(OPACITY_MIN, Math.round(opacity)))
      : CONFIG_DEFAULTS.opacity;
  return config;
}

/**
 * The folders of the index, each with an id of its own: a later folder whose
 * id an earlier one already has (or that has none) gets a new one
 * (fresh-id.ts). Memos keep their `folderId`, so they stay with the first of
 * the folders that shared it. `renumbered` tells that the index must be written.
 */
export function readFolders(folders: readonly unknown[]): { folders: Folder[]; renumbered: boolean } {
  const entries = folders.filter(isObject);
  const taken = new Set(entries.map((f) => f.id).filter((id): id is number => typeof id === 'number'));
  const seen = new Set<number>();
  let renumbered = false;
  const out = entries.map((folder, position) => {
    const id = folder.id;
    if (isEntryId(id) && !seen.has(id)) {
      seen.add(id);
      return folder as unknown as Folder;
    }
    renumbered = true;
    const fresh = repairedId(folder, position, taken);
    taken.add(fresh);
    seen.add(fresh);
    return { ...folder, id: fresh } as unknown as Folder;
  });
  return { folders: out, renumbered };
}

const isEntryId = (id: unknown): id is number => typeof id === 'number' && Number.isInteger(id) && id >= 0 && id <= 0xffffffff;

/**
 * The memo entries of the index, each with an id of its own: a later entry
 * whose id an earlier one already has gets a new id, and `copies` maps it to
 * the id whose page file it showed (that text is to be written under the new
 * id, so deleting or renaming one of the two never touches the other).
 */
export function readMemoEntries(entries: readonly unknown[]): { memos: MemoEntry[]; copies: Map<number, number> } {
  const listed = entries.filter((e): e is Record<string, unknown> => isObject(e) && isEntryId(e.id));
  const taken = new Set(listed.map((e) => e.id as number));
  const seen = new Set<number>();
  const copies = new Map<number, number>();
  const memos = listed.map((entry, position) => {
    const id = entry.id as number;
    if (!seen.has(id)) {
      seen.add(id);
      return entry as unknown as MemoEntry;
    }
    const fresh = repairedId(entry, position, taken);
    taken.add(fresh);
    seen.add(fresh);
    copies.set(fresh, id);
    return { ...entry, id: fresh } as unknown as MemoEntry;
  });
  return { memos, copies };
}
