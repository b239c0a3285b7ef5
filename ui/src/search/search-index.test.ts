import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Folder, Memo, Task } from '../store/records';
import { createSearchIndex, NO_RESULTS, SHOWN_PER_GROUP, type Searched } from './search-index';

const NOW = new Date(2025, 6, 9, 10, 0);

const folders: Folder[] = [
  { id: 1, name: 'メモ' },
  { id: 2, name: '仕事' },
];
const memo = (id: number, folderId: number, order: number, name: string, content: string): Memo => ({
  id,
  folderId,
  order,
  name,
  content,
});
const task = (id: string, order: number, title: string, extra: Partial<Task> = {}): Task => ({
  id,
  order,
  title,
  done: false,
  ...extra,
});

const state: Searched = {
  folders,
  memos: [
    memo(3, 2, 1, '議事録', '# 週次\n予算のカイギは木曜\nｶｲｷﾞ室を予約\nかいぎ'),
    memo(1, 1, 2, '買い物', '牛乳\nパン'),
    memo(2, 1, 1, 'かいぎメモ', '持ち物: 資料'),
  ],
  tasks: [
    task('t-done', 1, '会議の議事録を送る', { done: true, doneAt: '2025-07-09T00:00:00.000Z' }),
    task('t-open', 2, 'カイギ室の予約', { due: '2025-07-10', dueTime: '15:00', allDay: false }),
    task('t-plain', 3, '牛乳を買う'),
  ],
};

const search = (query: string, from: Searched = state) => {
  const index = createSearchIndex();
  index.update(from);
  index.prepare(Infinity);
  return index.search(query, NOW);
};

afterEach(() => vi.restoreAllMocks());

describe('searching pages and tasks', () => {
  it('groups pages in folder and page order, each with its folder, marked line and further matches', () => {
    const found = search('かいぎ');
    expect(found.pages).toEqual([
      {
        memoId: 2,
        name: { text: 'かいぎメモ', marks: [[0, 3]] },
        folder: 'メモ',
        line: null,
        start: 0,
        end: 0,
        more: 0,
      },
      {
        memoId: 3,
        name: { text: '議事録', marks: [] },
        folder: '仕事',
        line: { text: '予算のカイギは木曜', marks: [[3, 6]] },
        start: 8,
        end: 11,
        more: 2,
      },
    ]);
    expect(found.pageCount).toBe(2);
  });

  it('lists open tasks before done ones, with the due label', () => {
    const found = search('室');
    expect(found.tasks).toEqual([
      { taskId: 't-open', title: { text: 'カイギ室の予約', marks: [[3, 4]] }, due: '7/10(木) 15:00', done: false },
    ]);
    expect(search('議').tasks.map((t) => [t.taskId, t.done])).toEqual([['t-done', true]]);
    expect(search('かいぎ').tasks.map((t) => t.taskId)).toEqual(['t-open']);
    expect(search('予約 かいぎ').taskCount).toBe(1);
  });

  // query, the pages found, why
  const pageCases: Array<[string, number[], string]> = [
    ['議事録 予算', [3], 'a word in the name and one in the text'],
    ['木曜 予算', [3], 'words on one line, in any order'],
    ['週次 予約', [3], 'words on different lines'],
    ['仕事 予算', [], 'the folder name is not the page'],
    ['牛乳 資料', [], 'words on different pages'],
  ];
  it.each(pageCases)('%j finds pages %j (%s)', (query, ids) => {
    expect(search(query).pages.map((p) => p.memoId)).toEqual(ids);
  });

  it('selects the match in the page text as written, half-width or not', () => {
    const found = search('がいど', { folders, memos: [memo(1, 1, 1, 'a', 'x\nこれはｶﾞｲﾄﾞの話')], tasks: [] });
    const [page] = found.pages;
    expect([page.start, page.end]).toEqual([5, 10]);
    expect(page.line).toEqual({ text: 'これはｶﾞｲﾄﾞの話', marks: [[3, 8]] });
  });

  it('a page written with CR LF: the match where the editor shows it, the line without its CR', () => {
    const page = (text: string) => search('会議', { folders, memos: [memo(1, 1, 1, 'a', text)], tasks: [] }).pages[0];
    const lf = page('一行目\n二行目\n予算の会議\n');
    const crlf = page('一行目\r\n二行目\r\n予算の会議\r\n');
    expect([crlf.start, crlf.end]).toEqual([11, 13]);
    expect(crlf).toEqual(lf);
  });

  it('cuts a long line to a window around its first match', () => {
    const line = `${'あ'.repeat(300)}目印${'い'.repeat(300)}`;
    const [page] = search('目印', { folders, memos: [memo(1, 1, 1, 'a', line)], tasks: [] }).pages;
    expect(page.line!.text).toBe(`…${'あ'.repeat(12)}目印${'い'.repeat(146)}`);
    expect(page.line!.marks).toEqual([[13, 15]]);
    expect([page.start, page.end]).toEqual([300, 302]);
  });

  it('draws a limited number of results and counts the rest', () => {
    const memos = Array.from({ length: SHOWN_PER_GROUP + 7 }, (_, i) => memo(i + 1, 1, i + 1, `p${i}`, '共通'));
    const tasks = Array.from({ length: SHOWN_PER_GROUP + 2 }, (_, i) => task(`t${i}`, i, '共通'));
    const found = search('共通', { folders, memos, tasks });
    expect([found.pages.length, found.pageCount, found.tasks.length, found.taskCount]).toEqual([
      SHOWN_PER_GROUP,
      SHOWN_PER_GROUP + 7,
      SHOWN_PER_GROUP,
      SHOWN_PER_GROUP + 2,
    ]);
  });
});

describe('what a search costs', () => {
  it('an empty or white-space query folds nothing', () => {
    const index = createSearchIndex();
    index.update(state);
    index.prepare(Infinity);
    const normalize = vi.spyOn(String.prototype, 'normalize');
    expect([index.search(''), index.search(' \u3000\t')]).toEqual([NO_RESULTS, NO_RESULTS]);
    expect(normalize).not.toHaveBeenCalled();
  });

  it('folds each page once, and again only when it changed', () => {
    const index = createSearchIndex();
    index.update(state);
    index.prepare(Infinity);
    const normalize = vi.spyOn(String.prototype, 'normalize');
    index.search('かいぎ');
    index.search('かいぎ 予約');
    const folds = () => normalize.mock.contexts.map(String).filter((s) => s.length > 12);
    expect(folds()).toEqual([]);

    const memos = state.memos.map((m) => (m.id === 1 ? { ...m, content: '牛乳\nパン\n追記した行です' } : m));
    index.update({ ...state, memos });
    expect(index.search('追記')).toMatchObject({ pageCount: 0, complete: false });
    index.prepare(Infinity);
    expect(folds()).toEqual(['牛乳\nパン\n追記した行です']);
    expect(index.search('追記').pages.map((p) => p.memoId)).toEqual([1]);
  });

  it('folds waiting pages a few at a time, searching those that are ready', () => {
    const index = createSearchIndex();
    index.update(state);
    expect(index.search('かいぎ')).toMatchObject({ pageCount: 0, taskCount: 1, complete: false });
    // A budget used up folds one page and stops.
    expect(index.prepare(0)).toBe(false);
    expect(index.search('かいぎ')).toMatchObject({ pageCount: 1, complete: false });
    expect(index.prepare(Infinity)).toBe(true);
    expect(index.search('かいぎ')).toMatchObject({ pageCount: 2, complete: true });
  });
});
