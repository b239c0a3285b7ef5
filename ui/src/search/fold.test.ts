import { describe, expect, it } from 'vitest';
import { containsAll, fold, foldLine, markRanges, queryWords } from './fold';

const finds = (query: string, text: string) => {
  const words = queryWords(query);
  return words.length > 0 && containsAll(fold(text), words);
};

describe('the matching rules', () => {
  // query, text, found, rule
  const rules: Array<[string, string, boolean, string]> = [
    ['abc', 'ＡＢＣ', true, 'full-width letters are the ASCII ones'],
    ['ＡＢＣ', 'xabcx', true, 'and the other way round'],
    ['ABC', 'abc', true, 'case does not count'],
    ['Straße', 'STRAẞE', true, 'case does not count beyond ASCII'],
    ['12', '１２', true, 'full-width digits are digits'],
    ['カタカナ', 'ｶﾀｶﾅ', true, 'half-width katakana is katakana'],
    ['ガイド', 'ｶﾞｲﾄﾞ', true, 'a half-width voiced mark composes with its kana'],
    ['が', 'か\u3099', true, 'a combining voiced mark composes'],
    ['かいぎ', 'カイギ', true, 'hiragana finds katakana'],
    ['カイギ', 'かいぎ', true, 'katakana finds hiragana'],
    ['ｶｲｷﾞ', 'かいぎ', true, 'half-width katakana finds hiragana'],
    ['ゞ', 'ヾ', true, 'the iteration marks pair up too'],
    ['かいぎ', '会議', false, 'kanji are not read as kana'],
    ['会議', 'かいぎ', false, 'nor kana as kanji'],
    ['かいき', 'かいぎ', false, 'a voiced kana is another kana'],
    ['平成', '㍻元年', true, 'compatibility forms unfold'],
    ['(株)', '㈱テスト', true, 'and parenthesised ones'],
    ['テスト 会議', '会議のテスト', true, 'several words: all, in any order'],
    ['テスト　会議', '会議のテスト', true, 'an ideographic space separates words too'],
    ['会議 予算', '会議のテスト', false, 'one missing word rules the text out'],
    ['テスト', 'テ スト', false, 'white space in the text is not skipped'],
    ['', 'anything', false, 'an empty query finds nothing'],
    [' \u3000\t\n', 'anything', false, 'nor does one of white space only'],
  ];
  it.each(rules)('%j in %j: %s (%s)', (query, text, found) => {
    expect(finds(query, text)).toBe(found);
  });

  it('reads a query as its distinct words, longest first', () => {
    expect(queryWords('  ab ＡＢ　c abc\t')).toEqual(['abc', 'ab', 'c']);
  });
});

describe('a line folded piece by piece', () => {
  const lines = ['ｶﾞｲﾄﾞを読む', '㍻元年の会議', 'Ａｂｃ abc', 'か\u3099き', 'e\u0301te ÉTÉ', '絵文字😀のあと', 'İstanbul', '\r'];
  it.each(lines)('folds %j as the whole text is folded', (line) => {
    expect(foldLine(line).folded).toBe(fold(line));
  });

  // line, words, original ranges
  const marks: Array<[string, string, Array<[number, number]>]> = [
    ['ｶﾞｲﾄﾞを読む', 'ガイド', [[0, 5]]],
    ['㍻元年', '成', [[0, 1]]],
    ['Ａｂｃ abc', 'ABC', [[0, 3], [4, 7]]],
    ['abcd', 'ab bc', [[0, 3]]],
    ['😀かいぎ😀', 'カイギ', [[2, 5]]],
    ['か\u3099き', 'が', [[0, 2]]],
    ['ありません', 'x', []],
  ];
  it.each(marks)('marks in %j the words %j at %j', (line, query, ranges) => {
    expect(markRanges(foldLine(line), queryWords(query))).toEqual(ranges);
  });
});
