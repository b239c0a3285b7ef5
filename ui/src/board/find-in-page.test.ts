import { describe, expect, it } from 'vitest';
import { findCountText, findMatches, wrapPosition } from './find-in-page';

describe('findMatches', () => {
  const cases: Array<[string, string, number[]]> = [
    ['abab ABAB', 'ab', [0, 2, 5, 7]],
    ['aaaa', 'aa', [0, 2]],
    ['aaaa', 'A', [0, 1, 2, 3]],
    ['abc', '', []],
    ['abc', 'x', []],
    ['明日の明日', '明日', [0, 3]],
    ['😀a😀', '😀', [0, 3]],
  ];
  it.each(cases)('%j for %j', (text, query, offsets) => {
    expect(findMatches(text, query)).toEqual(offsets);
  });
});

describe('stepping between matches', () => {
  const cases: Array<[number, number, number | null]> = [
    // target position, matches, resulting position
    [0, 4, 0], // Enter from −1
    [-2, 4, 2], // Shift+Enter from −1: the second-to-last
    [-2, 1, 0], // … or the only one
    [4, 4, 0],
    [-1, 4, 3],
    [5, 0, null],
  ];
  it.each(cases)('to %i of %i', (k, count, position) => {
    expect(wrapPosition(k, count)).toBe(position);
  });
});

describe('findCountText', () => {
  const cases: Array<[string, number, number, string]> = [
    ['', 0, -1, ''],
    ['', 3, 1, ''],
    ['zz', 0, -1, '一致なし'],
    ['ab', 4, -1, '4 件'],
    ['ab', 4, 0, '1 / 4'],
    ['ab', 4, 3, '4 / 4'],
  ];
  it.each(cases)('%j with %i matches at %i', (query, count, position, text) => {
    expect(findCountText(query, count, position)).toBe(text);
  });
});
