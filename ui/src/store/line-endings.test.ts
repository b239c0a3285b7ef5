import { describe, expect, it } from 'vitest';
import { joinEndings, lastEnding, seenText, splitEndings, type Ending } from './line-endings';

describe('line endings', () => {
  it.each<[string, string, Ending[]]>([
    ['', '', []],
    ['one line', 'one line', []],
    ['a\nb\n', 'a\nb\n', ['\n', '\n']],
    ['一行目\r\n二行目\r\n', '一行目\n二行目\n', ['\r\n', '\r\n']],
    ['a\r\nb\nc', 'a\nb\nc', ['\r\n', '\n']],
    ['\r\n\r\n', '\n\n', ['\r\n', '\r\n']],
    // A CR that ends no line is a character of its line, as are the CRs before a CR LF's own.
    ['a\rb\r\r\nc\r', 'a\rb\r\nc\r', ['\r\n']],
  ])('%j splits into its lines and endings and joins back byte for byte', (page, text, endings) => {
    expect(splitEndings(page)).toEqual({ text, endings });
    expect(seenText(page)).toBe(text);
    expect(joinEndings(text, endings)).toBe(page);
  });

  it.each([
    ['', '\n'],
    ['no break', '\n'],
    ['a\r\nb', '\r\n'],
    ['a\r\nb\n', '\n'],
    ['a\nb\r\n', '\r\n'],
    ['\r\n', '\r\n'],
  ])('a line added to %j gets %j', (page, ending) => {
    expect(lastEnding(page)).toBe(ending);
  });
});
