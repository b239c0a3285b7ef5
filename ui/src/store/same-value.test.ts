import { describe, expect, it } from 'vitest';
import { sameValue } from './same-value';

describe('sameValue', () => {
  it.each([
    ['fields in another order', { a: 1, b: { c: [1, 2], d: 'x' } }, { b: { d: 'x', c: [1, 2] }, a: 1 }, true],
    ['a field set to undefined is absent', { a: 1, b: undefined }, { a: 1 }, true],
    ['a missing field against null', { a: 1 }, { a: 1, b: null }, false],
    ['lists keep their order', [1, 2], [2, 1], false],
    ['a list is not an object', [], {}, false],
    ['a number is not its text', { a: 1 }, { a: '1' }, false],
    ['one more field', { a: 1 }, { a: 1, b: 2 }, false],
    ['nested difference', { a: { b: [{ c: 1 }] } }, { a: { b: [{ c: 2 }] } }, false],
  ])('%s', (_name, a, b, same) => {
    expect(sameValue(a, b)).toBe(same);
    expect(sameValue(b, a)).toBe(same);
  });
});
