import { describe, expect, it } from 'vitest';
import { mergeIndex } from './index-merge';
import type { MemoSlice } from './memo-ops';
import type { MemoIndex } from './records';
import { storedPages } from './page-adoption';

type Entry = [id: number, name: string, folderId: number];

const index = (memos: Entry[], folders: Array<[number, string]> = [[1, 'F1']], active = memos[0]?.[0] ?? 1): MemoIndex => ({
  folders: folders.map(([id, name]) => ({ id, name })),
  memos: memos.map(([id, name, folderId], i) => ({ id, name, folderId, order: i + 1 })),
  activeMemoId: active,
  activeFolderId: folders[0][0],
});

const slice = (i: MemoIndex, text: Record<number, string> = {}): MemoSlice => ({
  ...i,
  memos: i.memos.map((m) => ({ ...m, content: text[m.id] ?? '' })),
});

const pagesOf = (...ids: number[]) => ids.map((id) => ({ id, content: `text ${id}` }));
const summary = (s: MemoSlice) => s.memos.map((m) => [m.id, m.name, m.folderId]);

describe('memo index changed elsewhere', () => {
  const base = index([[1, 'one', 1], [2, 'two', 1]]);
  const none = () => false;

  it.each<[string, MemoIndex, MemoIndex, number[], Entry[]]>([
    ['a page added there appears', base, index([[1, 'one', 1], [2, 'two', 1], [7, 'seven', 1]]), [1, 2, 7], [[1, 'one', 1], [2, 'two', 1], [7, 'seven', 1]]],
    ['a page removed there goes', base, index([[1, 'one', 1]]), [1], [[1, 'one', 1]]],
    ['a rename there is taken', base, index([[1, 'one', 1], [2, 'deux', 1]]), [1, 2], [[1, 'one', 1], [2, 'deux', 1]]],
    ['a page added here stays', index([[1, 'one', 1], [2, 'two', 1], [9, 'nine', 1]]), base, [1, 2, 9], [[1, 'one', 1], [2, 'two', 1], [9, 'nine', 1]]],
    ['a page removed here stays removed', index([[1, 'one', 1]]), base, [1], [[1, 'one', 1]]],
    ['a rename here wins over an unchanged entry there', index([[1, 'one', 1], [2, 'zwei', 1]]), base, [1, 2], [[1, 'one', 1], [2, 'zwei', 1]]],
    ['a page file without an entry joins the first folder', base, base, [1, 2, 5], [[1, 'one', 1], [2, 'two', 1], [5, 'text 5', 1]]],
  ])('%s', (_, mine, disk, pages, expected) => {
    const merged = mergeIndex(base, slice(mine), disk, pagesOf(...pages), none)!;
    expect(summary(merged.slice)).toEqual(expected);
  });

  it('keeps the open page that was removed elsewhere, with its text', () => {
    const mine = slice({ ...base, activeMemoId: 2 }, { 2: 'まだ編集中' });
    const merged = mergeIndex(base, mine, index([[1, 'one', 1]]), pagesOf(1), (id) => id === 2)!;
    expect(merged.slice.memos.map((m) => [m.id, m.content])).toEqual([[1, ''], [2, 'まだ編集中']]);
    expect(merged.removed).toEqual([]);
  });

  it('moves the memos of a folder removed elsewhere to the first folder and keeps the active one', () => {
    const two = index([[1, 'one', 1], [2, 'two', 2]], [[1, 'F1'], [2, 'F2']], 2);
    const merged = mergeIndex(two, slice({ ...two, activeFolderId: 2 }), index([[1, 'one', 1], [2, 'two', 2]], [[1, 'F1']]), pagesOf(1, 2), none)!;
    expect(merged.slice.folders).toEqual([{ id: 1, name: 'F1' }]);
    expect(summary(merged.slice)).toEqual([[1, 'one', 1], [2, 'two', 1]]);
    expect(merged.slice).toMatchObject({ activeMemoId: 2, activeFolderId: 1 });
  });

  it('gives a new page its text from its file', () => {
    const merged = mergeIndex(base, slice(base), index([[1, 'one', 1], [2, 'two', 1], [7, 'seven', 1]]), pagesOf(1, 2, 7), none)!;
    expect(merged.slice.memos.find((m) => m.id === 7)?.content).toBe('text 7');
  });

  it('places a sync conflict copy beside the page it copies, named as a copy', () => {
    const two = index([[1, 'one', 1], [2, '買い物', 2]], [[1, 'F1'], [2, 'F2']]);
    const pages = storedPages([...pagesOf(1, 2), { id: 99999999, content: 'x', copyOf: 2, copyTag: 'sync-conflict-20261216-101010-ABCDEFG' }]);
    const merged = mergeIndex(two, slice(two), two, pages, none)!;
    expect(summary(merged.slice).at(-1)).toEqual([99999999, '買い物 (競合)', 2]);
  });

  it('does nothing with a file that holds no usable index', () => {
    expect(mergeIndex(base, slice(base), { folders: [] }, pagesOf(1), none)).toBeNull();
    expect(mergeIndex(base, slice(base), null, pagesOf(1), none)).toBeNull();
  });
});
