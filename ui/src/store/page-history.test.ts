import { describe, expect, it } from 'vitest';
import { mergeCopies } from './copy-merge';
import { remember, sharedBase, type SeenText } from './page-history';

const seen = (...steps: Array<[text: string, own: boolean]>): SeenText[] =>
  steps.reduce<SeenText[]>((h, [text, own]) => remember(h, text, own), []);

describe('the version a page and its conflict copy share', () => {
  const lines = (...l: string[]) => l.join('\n');
  const X = lines('t', 'a', 'b', 'c');
  // Shared after an earlier exchange: one line added to X.
  const S = lines('t', 'a', 'b', 'c', 'shared');
  const page = lines('t', 'A', 'b', 'c', 'shared');
  const copy = lines('t', 'a', 'b', 'C', 'shared');
  const ownStep = lines('t', 'A', 'b', 'c');

  it.each<[string, SeenText[], string | undefined]>([
    ['on the machine that lost: read, wrote the copy, read the page', seen([X, false], [S, false], [copy, true], [page, false]), S],
    ['on the machine that won: read, wrote, wrote the page', seen([X, false], [S, false], [lines('t', 'A', 'b', 'c', 'shared'), true]), S],
    ['its own edits shared earlier', seen([X, false], [S, true], [page, true]), S],
    ['a version of its own beside the shared one', seen([X, false], [S, false], [ownStep, true], [page, true]), S],
    ['only the two versions seen', seen([page, true], [copy, false]), undefined],
  ])('%s', (_, history, base) => {
    expect(sharedBase(history, page, copy)).toBe(base);
  });

  it('keeps a bounded history without repeats', () => {
    let h: SeenText[] = [];
    for (let i = 0; i < 200; i++) h = remember(remember(h, `t${i}`, true), `t${i}`, true);
    expect(h).toHaveLength(50);
    expect(h.at(-1)).toEqual({ text: 't199', own: true });
  });
});

describe('conflict copies merged into their page', () => {
  const memo = (id: number, content: string) => ({ id, name: `m${id}`, folderId: 1, order: id, content });
  const history = () => seen(['l1\nl2\nl3', false], ['A1\nl2\nl3', true], ['l1\nl2\nB3', false]);

  it.each<[string, string, string, string | undefined]>([
    ['different lines: both edits in the page', 'l1\nl2\nB3', 'A1\nl2\nl3', 'A1\nl2\nB3'],
    ['the same line: the page stays, the copy stays a page', 'l1\nl2\nB3', 'l1\nl2\nA3', undefined],
  ])('%s', (_, page, copy, merged) => {
    const h = caseHistory(page, copy);
    const out = mergeCopies([memo(6, page), memo(99, copy)], new Map([[99, 6]]), new Set(), () => h);
    expect(out.pages.get(6)).toBe(merged);
    expect(out.settled).toEqual([99]);
    // Only a copy with nothing of its own left has done its job.
    expect(out.absorbed).toEqual(merged === undefined ? [] : [99]);
  });

  it('waits while the copy and the page still hold the same text, and merges a settled copy never again', () => {
    const same = mergeCopies([memo(6, 'A1\nl2\nl3'), memo(99, 'A1\nl2\nl3')], new Map([[99, 6]]), new Set(), history);
    expect(same).toEqual({ settled: [], absorbed: [], pages: new Map() });
    const again = mergeCopies([memo(6, 'l1\nl2\nB3'), memo(99, 'A1\nl2\nl3')], new Map([[99, 6]]), new Set([99]), history);
    expect(again.pages.size).toBe(0);
  });

  /** The machine that lost: it wrote the copy's text, then the page's came in. */
  function caseHistory(page: string, copy: string) {
    return seen(['l1\nl2\nl3', false], [copy, true], [page, false]);
  }
});
