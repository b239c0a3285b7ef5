import { describe, expect, it } from 'vitest';
import { derivedTitle } from './derived-title';

describe('derivedTitle', () => {
  it.each([
    ['  # 買い物リスト\n卵', '買い物リスト'],
    ['- [x] 牛乳', '牛乳'],
    ['\n \u3000\n＃＞ 見出し  \n次', '見出し'],
    ['\uFEFF\t>  引用', '引用'],
    ['xx-ray', 'ray'],
    ['', ''],
    ['  \n\t\n', ''],
    ['# ---', ''],
    ['長'.repeat(30), '長'.repeat(24)],
    // 23 letters and an emoji: the pair would be cut in half, so it goes whole.
    [`${'a'.repeat(23)}😀b`, 'a'.repeat(23)],
  ])('%j gives %j', (text, title) => {
    expect(derivedTitle(text)).toBe(title);
  });
});
