import { describe, expect, it } from 'vitest';
import { mergeLines } from './line-merge';
import { pageFromDisk } from './page-from-disk';

const lines = (...l: string[]) => l.join('\n');

describe('three-way line merge', () => {
  it.each([
    // [case, base, ours, theirs, merged]
    ['different lines changed', lines('a', 'b', 'c'), lines('A', 'b', 'c'), lines('a', 'b', 'C'), lines('A', 'b', 'C')],
    ['neighbouring lines changed', lines('a', 'b', 'c'), lines('a', 'B', 'c'), lines('a', 'b', 'C'), lines('a', 'B', 'C')],
    ['lines added at both ends', lines('a', 'b'), lines('0', 'a', 'b'), lines('a', 'b', 'z'), lines('0', 'a', 'b', 'z')],
    ['both add lines at one place: ours first', lines('a', 'b'), lines('a', 'x', 'b'), lines('a', 'y', 'b'), lines('a', 'x', 'y', 'b')],
    ['the same change on both sides', lines('a', 'b'), lines('a', 'B'), lines('a', 'B'), lines('a', 'B')],
    ['a line removed here, another changed there', lines('a', 'b', 'c'), lines('a', 'c'), lines('a', 'b', 'C'), lines('a', 'C')],
    ['only theirs changed', 'x', 'x', 'y', 'y'],
    ['only ours changed', 'x', 'y', 'x', 'y'],
    ['from an empty page', '', 'mine', '', 'mine'],
    ['a trailing line feed on one side', lines('a', 'b'), lines('a', 'b', ''), lines('A', 'b'), lines('A', 'b', '')],
    ['Japanese lines', lines('買い物', '牛乳'), lines('買い物', '牛乳', '卵'), lines('買い物リスト', '牛乳'), lines('買い物リスト', '牛乳', '卵')],
  ])('merges cleanly: %s', (_, base, ours, theirs, merged) => {
    expect(mergeLines(base, ours, theirs)).toEqual({ text: merged, clean: true });
  });

  it.each([
    ['the same line changed differently', lines('a', 'b', 'c'), lines('a', 'B1', 'c'), lines('a', 'B2', 'c')],
    ['a line changed here, removed there', lines('a', 'b', 'c'), lines('a', 'B', 'c'), lines('a', 'c')],
    ['a line added inside lines replaced there', lines('a', 'b', 'c'), lines('a', 'b', 'x', 'c'), lines('a', 'Q')],
    ['overlapping ranges', lines('a', 'b', 'c', 'd'), lines('a', 'B', 'C', 'd'), lines('a', 'b', 'X', 'Y')],
  ])('collides and keeps ours: %s', (_, base, ours, theirs) => {
    expect(mergeLines(base, ours, theirs)).toEqual({ text: ours, clean: false });
  });
});

describe('an open page whose file changed', () => {
  it.each([
    ['no unsaved edit: the file replaces the text', 'a', 'a', 'a\nb', { content: 'a\nb', conflict: null }],
    ['unsaved edit on another line: merged', 'a\nb', 'A\nb', 'a\nB', { content: 'A\nB', conflict: null }],
    ['unsaved edit on the same line: ours stays, theirs kept aside', 'a', 'mine', 'theirs', { content: 'mine', conflict: 'theirs' }],
  ])('%s', (_, base, shown, disk, outcome) => {
    expect(pageFromDisk(base, shown, disk)).toEqual(outcome);
  });
});
