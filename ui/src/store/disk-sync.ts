// What this window knows of the stored files, and the paths that bring a
// change made elsewhere (another program, the quick window, a sync engine)
// into the store. Every merge here works against what the file held when this
// window last read or wrote it, so typing not yet saved survives.
import type { SeenText } from './page-history';
import { remember } from './page-history';
import { sameEntries } from './index-merge';
import type { KeptEntry, Originals } from './read-records';
import type { Task } from './records';
import { rememberList } from './task-base';

const INDEX_HISTORY_LENGTH = 20;

export interface DiskKnowledge {
  /** What each page file holds: read at start, written here, or taken from disk by a synchronisation. */
  pageText: Map<number, string>;
  /** Per page, the versions seen (page-history.ts). */
  pageHistory: Map<number, SeenText[]>;
  /** The sync engine's conflict copies (copy id → page id). */
  copies: Map<number, number>;
  /** Copies already merged, or present at start and so left to the user. */
  settledCopies: Set<number>;
  /** The task lists read or written here, newest last; a synchronisation merges against one (task-base.ts). */
  taskLists: Task[][];
  /** The stored values replaced when tasks were read, written back while unchanged. */
  taskOriginals: Map<string, Originals>;
  /** The entries of tasks.yaml that make no task. */
  taskKept: KeptEntry[];
  /**
   * The documents as their files hold them, sent with every save so that the
   * back end refuses to write over a change this window has not merged yet.
   */
  docs: { tasks: unknown; config: unknown; index: unknown; sessions: unknown };
  /** The versions of index.yaml seen here, oldest first (index-merge.ts). */
  indexSeen: unknown[];
}

export function createDiskKnowledge(): DiskKnowledge {
  return {
    pageText: new Map(),
    pageHistory: new Map(),
    copies: new Map(),
    settledCopies: new Set(),
    taskLists: [],
    taskOriginals: new Map(),
    taskKept: [],
    docs: { tasks: undefined, config: undefined, index: undefined, sessions: undefined },
    indexSeen: [],
  };
}

/** A version the same as the last one seen is not kept again: repeats would push the version both sides shared out of the history. */
export function seeIndex(known: DiskKnowledge, index: unknown): void {
  const seen = known.indexSeen;
  if (seen.length > 0 && sameEntries(seen[seen.length - 1], index)) return;
  known.indexSeen = [...seen, index].slice(-INDEX_HISTORY_LENGTH);
}

export function seeText(known: DiskKnowledge, id: number, text: string, own: boolean): void {
  known.pageHistory.set(id, remember(known.pageHistory.get(id) ?? [], text, own));
}

export function knowTasks(known: DiskKnowledge, list: Task[]): void {
  known.taskLists = rememberList(known.taskLists, list);
}
