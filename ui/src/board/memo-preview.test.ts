import { describe, expect, it } from 'vitest';
import { EMPTY_PREVIEW, memoPreview } from './memo-preview';

describe('memoPreview', () => {
  const cases: Array<[string, string, string]> = [
    ['empty text', '', EMPTY_PREVIEW],
    ['only blank lines', '\n \n\u3000\n', EMPTY_PREVIEW],
    ['only marks', '# \n', EMPTY_PREVIEW],
    ['marks then text on a later line', '\n\n- [ ] 牛乳', '牛乳'],
    ['heading mark', '＃ 買い物', '買い物'],
    ['quote and box marks mixed', '> - [x] 済み', '済み'],
    ['capital X is kept', '- X線', 'X線'],
    ['small x is a mark', 'xylophone', 'ylophone'],
    ['text after the first line is ignored', '一行目\n二行目', '一行目'],
    ['cut at 26 units, not trimmed at the end', '# ' + 'あいうえお '.repeat(6), 'あいうえお あいうえお あいうえお あいうえお あいうえお '.slice(0, 26)],
    ['a CR LF ending is no part of the line', '# 見出し\r\n本文', '見出し'],
    ['an emoji counts two units', '😀'.repeat(13) + '後', '😀'.repeat(13)],
    // Unit 26 would be the first half of a pair: the pair is left out whole.
    ['no half pair at the cut', 'a' + '😀'.repeat(13), 'a' + '😀'.repeat(12)],
    ['pair ending exactly at the cut', 'aa' + '😀'.repeat(12) + 'b', 'aa' + '😀'.repeat(12)],
  ];
  it.each(cases)('%s', (_name, text, preview) => {
    expect(memoPreview(text)).toBe(preview);
  });

  it('never ends in a lone high surrogate', () => {
    for (let lead = 0; lead < 4; lead++) {
      const p = memoPreview('b'.repeat(lead) + '𠮷'.repeat(20));
      expect(p.length).toBeLessThanOrEqual(26);
      expect(p.codePointAt(p.length - 1)! < 0xd800 || p.codePointAt(p.length - 1)! > 0xdbff).toBe(true);
    }
  });
});
