import { describe, expect, it } from 'vitest';
import { lineChange } from './line-diff';

describe('lineChange', () => {
  const cases: Array<[string, string, string, [number, number, number] | null]> = [
    ['nothing changed', 'a\nb', 'a\nb', null],
    ['one line edited', 'a\nb\nc', 'a\nB\nc', [1, 2, 2]],
    ['line inserted in the middle', 'a\nc', 'a\nb\nc', [1, 1, 2]],
    ['line removed at the end', 'a\nb\nc', 'a\nb', [2, 3, 2]],
    ['line added at the start', 'b', 'a\nb', [0, 0, 1]],
    ['repeated lines: the head wins', 'x\nx', 'x\nx\nx', [2, 2, 3]],
    ['everything replaced', 'a', 'b\nc', [0, 1, 2]],
  ];
  it.each(cases)('%s', (_name, before, after, change) => {
    const b = before.split('\n');
    const a = after.split('\n');
    const got = lineChange(b, a);
    expect(got && [got.start, got.oldEnd, got.newEnd]).toEqual(change);
    if (got) {
      // Applying the change to the old lines gives the new ones.
      const patched = [...b.slice(0, got.start), ...a.slice(got.start, got.newEnd), ...b.slice(got.oldEnd)];
      expect(patched).toEqual(a);
    }
  });
});
