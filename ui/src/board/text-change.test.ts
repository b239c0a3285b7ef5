import { describe, expect, it } from 'vitest';
import { textChange } from './text-change';

const apply = (text: string, c: { from: number; to: number; insert: string }) => text.slice(0, c.from) + c.insert + text.slice(c.to);

describe('textChange', () => {
  it.each([
    ['a line appended', '一行目', '一行目\n牛乳を買う', { from: 3, to: 3, insert: '\n牛乳を買う' }],
    ['a character typed in the middle', 'abcd', 'abXcd', { from: 2, to: 2, insert: 'X' }],
    ['a repeated run grows at its end', 'aaa', 'aaaa', { from: 3, to: 3, insert: 'a' }],
    ['a line removed', 'a\nb\nc', 'a\nc', { from: 2, to: 4, insert: '' }],
    ['everything replaced', 'abc', 'xyz', { from: 0, to: 3, insert: 'xyz' }],
    ['a carriage return added before a line feed', 'a\nb', 'a\r\nb', { from: 1, to: 1, insert: '\r' }],
    // One emoji for another sharing the high surrogate: the pair is replaced whole.
    ['emoji with the same high surrogate', 'x😀y', 'x😁y', { from: 1, to: 3, insert: '😁' }],
    // Sharing the low surrogate: the tail does not start inside the pair.
    ['emoji with the same low surrogate', 'x\u{1F600}y', 'x\u{1F400}y', { from: 1, to: 3, insert: '\u{1F400}' }],
  ])('%s', (_, before, after, change) => {
    expect(textChange(before, after)).toEqual(change);
    expect(apply(before, change)).toBe(after);
  });

  it('answers null for equal texts', () => {
    expect(textChange('同じ', '同じ')).toBeNull();
  });
});
