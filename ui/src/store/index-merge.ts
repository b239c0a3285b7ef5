// The memo index after index.yaml changed elsewhere (or a sync engine left a
// conflict copy of it), merged three ways against `base`, the index both
// sides last shared (indexBase picks it from the versions seen here):
// - a folder or memo entry this window has not changed since `base` takes
//   the file's version, or goes when the file dropped it;
// - one changed here keeps this window's version, and one removed here
//   stays removed;
// - one added on either side is kept;
// - memos `keep` names (the open page, pages with unsaved text) never go;
// - page files no entry lists join as at start-up (page-adoption.ts);
// - a memo whose folder went moves to the first folder.
// The file's order comes first, then what only this window has. The active
// memo and folder stay this window's.
import { mergeList } from './list-merge';
import { adoptPages, type StoredPage } from './page-adoption';
import type { MemoSlice } from './memo-ops';
import { readFolders, readMemoEntries } from './read-records';
import type { Folder, Memo, MemoEntry } from './records';
import { isObject, sameValue } from './same-value';


// An index's lists as they read at start: a repeated id gets the same new id
// on every read (read-records.ts), so versions of one file compare entry by entry.
const foldersOf = (index: unknown): Folder[] =>
  isObject(index) && Array.isArray(index.folders) ? readFolders(index.folders).folders : [];
const entriesOf = (index: unknown) =>
  isObject(index) && Array.isArray(index.memos) ? readMemoEntries(index.memos) : { memos: [], copies: new Map<number, number>() };


const entryOf = ({ id, name, folderId, order }: MemoEntry) => ({ id, name, folderId, order });

export interface IndexMerge {
  slice: MemoSlice;
  /** Memos that went (removed elsewhere). */
  removed: number[];
  /** Memos that took a new id from an entry that shared another's: new id → the id whose text they hold. */
  copies: Map<number, number>;
}

const sameEntry = (a: Record<string, unknown>, b: Record<string, unknown>) =>
  a.name === b.name && a.folderId === b.folderId && a.order === b.order;

function distance<T extends { id: number }>(a: readonly T[], b: readonly T[], same: (x: T, y: T) => boolean): number {
  const other = new Map(b.map((x) => [x.id, x]));
  let count = 0;
  for (const x of a) {
    const y = other.get(x.id);
    if (!y || !same(x, y)) count++;
    other.delete(x.id);
  }
  return count + other.size;
}

/** The same folders and pages, in the same places, whatever each machine has open. */
export function sameEntries(a: unknown, b: unknown): boolean {
  const folders = (i: unknown) => foldersOf(i).map((f) => [f.id, f.name]);
  const memos = (i: unknown) => entriesOf(i).memos.map((m) => [m.id, m.name, m.folderId, m.order]);
  return sameValue([folders(a), memos(a)], [folders(b), memos(b)]);
}

/**
 * The version of the index, among those seen here (oldest first), that this
 * window's index and the file differ least from: the one both sides last
 * shared. A sync engine can bring a file made on another machine while this
 * one went on writing; merged against this window's last write, everything
 * the other machine did not know of would count as removed there. Ties go
 * to the older version.
 */
export function indexBase(history: readonly unknown[], mine: MemoSlice, disk: unknown): unknown {
  const diskMemos = entriesOf(disk).memos;
  const diskFolders = foldersOf(disk);
  let best: unknown = undefined;
  let bestScore = Infinity;
  for (const seen of history) {
    const memos = entriesOf(seen).memos;
    const folders = foldersOf(seen);
    const score =
      distance(memos, mine.memos, sameEntry) +
      distance(memos, diskMemos, sameEntry) +
      distance(folders, mine.folders, (x, y) => x.name === y.name) +
      distance(folders, diskFolders, (x, y) => x.name === y.name);
    if (score < bestScore) {
      best = seen;
      bestScore = score;
    }
  }
  return best;
}

/** Null when the file holds no usable index (no folders): nothing to merge. */
export function mergeIndex(
  base: unknown,
  mine: MemoSlice,
  disk: unknown,
  pages: StoredPage[],
  keep: (id: number) => boolean,
): IndexMerge | null {
  const diskFolders = foldersOf(disk);
  if (diskFolders.length === 0) return null;
  const folders = mergeList<Folder>(foldersOf(base), mine.folders, diskFolders, (f) => ({ id: f.id, name: f.name }), () => false, (f) => f);
  if (folders.length === 0) return null;
  const text = new Map(pages.map((p) => [p.id, p.content]));
  const fromDisk = entriesOf(disk);
  const listed = mergeList<Memo>(
    entriesOf(base).memos.map((e) => ({ ...entryOf(e), content: '' })),
    mine.memos,
    fromDisk.memos.map((e) => ({ ...entryOf(e), content: text.get(fromDisk.copies.get(e.id) ?? e.id) ?? '' })),
    (m) => entryOf(m),
    keep,
    (m) => m,
  );
  const folderIds = new Set(folders.map((f) => f.id));
  const placed = listed.map((m) => (folderIds.has(m.folderId) ? m : { ...m, folderId: folders[0].id }));
  const memos = adoptPages(placed, folders, pages);
  const ids = new Set(memos.map((m) => m.id));
  const active = memos.find((m) => m.id === mine.activeMemoId) ?? memos[0];
  return {
    slice: {
      folders,
      memos,
      activeMemoId: active.id,
      activeFolderId: folderIds.has(mine.activeFolderId) ? mine.activeFolderId : active.folderId,
    },
    removed: mine.memos.filter((m) => !ids.has(m.id)).map((m) => m.id),
    copies: new Map([...fromDisk.copies].filter(([id]) => ids.has(id) && !mine.memos.some((m) => m.id === id))),
  };
}
