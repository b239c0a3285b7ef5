// The memo index after index.yaml changed elsewhere, merged three ways
// against `base`, the index this window last read or wrote:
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
import { adoptPages, type StoredPage } from './page-adoption';
import type { MemoSlice } from './memo-ops';
import type { Folder, Memo, MemoEntry } from './records';

const isObject = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

const listOf = <T extends { id: number }>(index: unknown, key: string): T[] =>
  isObject(index) && Array.isArray(index[key])
    ? (index[key] as unknown[]).filter((e): e is T => isObject(e) && typeof e.id === 'number')
    : [];

const same = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

const entryOf = ({ id, name, folderId, order }: MemoEntry) => ({ id, name, folderId, order });

function mergeList<T extends { id: number }>(
  base: T[],
  mine: T[],
  disk: T[],
  comparable: (item: T) => unknown,
  keep: (id: number) => boolean,
  fromDisk: (item: T) => T,
): T[] {
  const before = new Map(base.map((x) => [x.id, x]));
  const here = new Map(mine.map((x) => [x.id, x]));
  const changedHere = (id: number) => {
    const was = before.get(id);
    const now = here.get(id);
    return was !== undefined && (now === undefined || !same(comparable(was), comparable(now)));
  };
  const out: T[] = [];
  const taken = new Set<number>();
  for (const item of disk) {
    if (taken.has(item.id)) continue;
    taken.add(item.id);
    const mineItem = here.get(item.id);
    if (!changedHere(item.id)) out.push(mineItem ? { ...mineItem, ...comparable(fromDisk(item)) as object } : fromDisk(item));
    else if (mineItem) out.push(mineItem);
  }
  for (const item of mine) {
    if (taken.has(item.id)) continue;
    // Not in the file: added here, changed here, or kept; otherwise removed elsewhere.
    if (!before.has(item.id) || changedHere(item.id) || keep(item.id)) out.push(item);
  }
  return out;
}

export interface IndexMerge {
  slice: MemoSlice;
  /** Memos that went (removed elsewhere). */
  removed: number[];
}

/** Null when the file holds no usable index (no folders): nothing to merge. */
export function mergeIndex(
  base: unknown,
  mine: MemoSlice,
  disk: unknown,
  pages: StoredPage[],
  keep: (id: number) => boolean,
): IndexMerge | null {
  const diskFolders = listOf<Folder>(disk, 'folders');
  if (diskFolders.length === 0) return null;
  const folders = mergeList<Folder>(listOf(base, 'folders'), mine.folders, diskFolders, (f) => ({ id: f.id, name: f.name }), () => false, (f) => f);
  if (folders.length === 0) return null;
  const text = new Map(pages.map((p) => [p.id, p.content]));
  const listed = mergeList<Memo>(
    listOf<MemoEntry>(base, 'memos').map((e) => ({ ...entryOf(e), content: '' })),
    mine.memos,
    listOf<MemoEntry>(disk, 'memos').map((e) => ({ ...entryOf(e), content: text.get(e.id) ?? '' })),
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
  };
}
