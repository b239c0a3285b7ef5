// Page files that the memo index does not list join the memos: a plain page
// goes to the first folder under its derived title, a sync engine's conflict
// copy goes to the folder of the page it copies, named as a copy of it.
import { conflictPageName } from './conflict-names';
import { derivedTitle } from './derived-title';
import type { Folder, Memo } from './records';

export interface StoredPage {
  id: number;
  content: string;
  /** The SHA-256 of the file's bytes, as the back end answered it. */
  hash?: string;
  /** Set on a sync engine's conflict copy: the id of the page it copies. */
  copyOf?: number;
  /** The engine's tag of the copy. */
  copyTag?: string;
}

/** The page list as the back end answers it, shapes checked; never empty. */
export function storedPages(answer: unknown): StoredPage[] {
  const pages: StoredPage[] = [];
  for (const p of Array.isArray(answer) ? answer : []) {
    if (p === null || typeof p !== 'object' || typeof p.id !== 'number') continue;
    const page: StoredPage = { id: p.id, content: typeof p.content === 'string' ? p.content : '' };
    if (typeof p.hash === 'string') page.hash = p.hash;
    if (typeof p.copyOf === 'number') {
      page.copyOf = p.copyOf;
      page.copyTag = typeof p.copyTag === 'string' ? p.copyTag : '';
    }
    pages.push(page);
  }
  return pages.length ? pages : [{ id: 1, content: '' }];
}

/** `memos` followed by a memo for every page none of them has, in page order. */
export function adoptPages(memos: Memo[], folders: Folder[], pages: StoredPage[]): Memo[] {
  const out = [...memos];
  const known = new Set(out.map((m) => m.id));
  for (const page of pages) {
    if (known.has(page.id)) continue;
    known.add(page.id);
    const original = page.copyOf === undefined ? undefined : out.find((m) => m.id === page.copyOf);
    const folderId = original && folders.some((f) => f.id === original.folderId) ? original.folderId : folders[0].id;
    const title = original?.name ?? (derivedTitle(page.content) || 'メモ');
    const name = page.copyOf === undefined ? title : conflictPageName(title);
    out.push({ id: page.id, name, folderId, order: out.length + 1, content: page.content });
  }
  return out;
}
