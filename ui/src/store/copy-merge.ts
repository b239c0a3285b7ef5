// A sync engine's conflict copy of a page merged back into the page: with
// the version both machines shared as the base (page-history.ts), edits of
// different lines on the two machines all end up in the page, and the copy,
// with nothing of its own left, goes; where both changed the same lines the
// copy stays a page of its own. Each copy is
// merged once, as soon as the page and the copy differ (on the machine that
// lost, the copy can show up before the other machine's version has
// replaced the page file).
import { mergeLines } from './line-merge';
import { sharedBase, type SeenText } from './page-history';
import type { Memo } from './records';

export interface CopyMerge {
  /** Copies dealt with now: not to be merged again. */
  settled: number[];
  /** Copies whose every change is now in their page: the copy has nothing more to show. */
  absorbed: number[];
  /** New page texts by page id. */
  pages: Map<number, string>;
}

export function mergeCopies(
  memos: readonly Memo[],
  copies: ReadonlyMap<number, number>,
  settledBefore: ReadonlySet<number>,
  history: (id: number) => readonly SeenText[],
): CopyMerge {
  const out: CopyMerge = { settled: [], absorbed: [], pages: new Map() };
  for (const [copyId, pageId] of copies) {
    if (settledBefore.has(copyId)) continue;
    const page = memos.find((m) => m.id === pageId);
    const copy = memos.find((m) => m.id === copyId);
    const text = out.pages.get(pageId) ?? page?.content;
    if (!page || !copy || text === undefined || text === copy.content) continue;
    out.settled.push(copyId);
    const base = sharedBase(history(pageId), text, copy.content);
    if (base === undefined) continue;
    const merged = mergeLines(base, text, copy.content);
    if (!merged.clean) continue;
    if (merged.text !== text) out.pages.set(pageId, merged.text);
    out.absorbed.push(copyId);
  }
  return out;
}
