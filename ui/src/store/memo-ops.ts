// The memo and folder operations as pure functions: each answers the new
// slice of state, or null when the operation changes nothing (unknown id,
// blank name, a limit reached).
import { MAX_FOLDERS, MAX_MEMOS, type AppState, type Memo, type MemoIndex } from './records';

export type MemoSlice = Pick<AppState, 'folders' | 'memos' | 'activeMemoId' | 'activeFolderId'>;

const byOrder = (a: Memo, b: Memo) => a.order - b.order;

export function switchMemo(s: MemoSlice, id: number): MemoSlice | null {
  const memo = s.memos.find((m) => m.id === id);
  return memo ? { ...s, activeMemoId: id, activeFolderId: memo.folderId } : null;
}

/** Moves by `step` through the active folder's memos, in order, round the ends. */
export function nextMemo(s: MemoSlice, step: number): MemoSlice | null {
  const list = s.memos.filter((m) => m.folderId === s.activeFolderId).sort(byOrder);
  const n = list.length;
  if (n === 0) return null;
  const i = list.findIndex((m) => m.id === s.activeMemoId);
  const position = (((i + step + n) % n) + n) % n;
  return switchMemo(s, list[position].id);
}

/** `id` is the new memo's id, chosen by the caller (fresh-id.ts). */
export function addMemo(s: MemoSlice, id: number, folderId?: number): MemoSlice | null {
  if (s.memos.length >= MAX_MEMOS) return null;
  const folder = folderId ?? s.activeFolderId;
  const memo: Memo = {
    id,
    name: `メモ ${s.memos.filter((m) => m.folderId === folder).length + 1}`,
    folderId: folder,
    order: s.memos.reduce((max, m) => Math.max(max, m.order), 0) + 1,
    content: '',
  };
  return { ...s, memos: [...s.memos, memo], activeMemoId: memo.id, activeFolderId: folder };
}

export function removeMemo(s: MemoSlice, id: number): MemoSlice | null {
  const removed = s.memos.find((m) => m.id === id);
  if (!removed || s.memos.length <= 1) return null;
  const memos = s.memos.filter((m) => m !== removed);
  if (s.activeMemoId !== id) return { ...s, memos };
  const sameFolder = memos.filter((m) => m.folderId === removed.folderId).sort(byOrder);
  const next = sameFolder[0] ?? memos[0];
  return { ...s, memos, activeMemoId: next.id, activeFolderId: next.folderId };
}

export function renameMemo(s: MemoSlice, id: number, name: string): MemoSlice | null {
  const trimmed = name.trim();
  if (!trimmed || !s.memos.some((m) => m.id === id)) return null;
  return { ...s, memos: s.memos.map((m) => (m.id === id ? { ...m, name: trimmed } : m)) };
}

/** `id` is the new folder's id, chosen by the caller (fresh-id.ts). */
export function addFolder(s: MemoSlice, id: number, name?: string): MemoSlice | null {
  if (s.folders.length >= MAX_FOLDERS) return null;
  const folder = {
    id,
    name: name?.trim() || `フォルダ ${s.folders.length + 1}`,
  };
  return { ...s, folders: [...s.folders, folder], activeFolderId: folder.id };
}

export function renameFolder(s: MemoSlice, id: number, name: string): MemoSlice | null {
  const trimmed = name.trim();
  if (!trimmed || !s.folders.some((f) => f.id === id)) return null;
  return { ...s, folders: s.folders.map((f) => (f.id === id ? { ...f, name: trimmed } : f)) };
}

/** Removes a folder; its memos move to the first remaining folder. */
export function removeFolder(s: MemoSlice, id: number): MemoSlice | null {
  if (s.folders.length <= 1 || !s.folders.some((f) => f.id === id)) return null;
  const folders = s.folders.filter((f) => f.id !== id);
  const target = folders[0].id;
  return {
    ...s,
    folders,
    memos: s.memos.map((m) => (m.folderId === id ? { ...m, folderId: target } : m)),
    activeFolderId: s.activeFolderId === id ? target : s.activeFolderId,
  };
}

export function switchFolder(s: MemoSlice, id: number): MemoSlice {
  return { ...s, activeFolderId: id };
}

/** The memo index as stored: folders as they are, memos without their text. */
export function buildMemoIndex(s: MemoSlice): MemoIndex {
  return {
    folders: s.folders,
    memos: s.memos.map(({ id, name, folderId, order }) => ({ id, name, folderId, order })),
    activeMemoId: s.activeMemoId,
    activeFolderId: s.activeFolderId,
  };
}
