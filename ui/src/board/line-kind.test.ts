import { describe, expect, it } from 'vitest';
import { LIST_DASHES } from '../phrase';
import { classifyLine, type LineKind } from './line-kind';

describe('classifyLine', () => {
  const cases: Array<[string, LineKind, string, string]> = [
    // line, kind, marker, body
    ['# 見出し', 'heading', '# ', '見出し'],
    ['＃見出し', 'heading', '＃', '見出し'],
    ['# ', 'heading', '# ', ''],
    ['#', 'heading', '#', ''],
    [' # 見出し', 'plain', '', ' # 見出し'],
    ['#\u3000全角空白', 'heading', '#\u3000', '全角空白'],
    ['- 牛乳を買う', 'bullet', '- ', '牛乳を買う'],
    ['ー 長音で始まる', 'bullet', 'ー ', '長音で始まる'],
    ['— em dash', 'bullet', '— ', 'em dash'],
    ['-', 'bullet', '-', ''],
    ['- [ ] 箱', 'check', '- [ ] ', '箱'],
    ['-[] 空箱', 'check', '-[] ', '空箱'],
    ['- [  ] 二つの空白', 'bullet', '- ', '[  ] 二つの空白'],
    ['- [x] 済み', 'bullet', '- ', '[x] 済み'],
    ['- [ ]', 'check', '- [ ]', ''],
    ['> 引用', 'quote', '> ', '引用'],
    ['＞引用', 'quote', '＞', '引用'],
    ['ただの行', 'plain', '', 'ただの行'],
    ['', 'plain', '', ''],
    ['＊ 星', 'plain', '', '＊ 星'],
    // A carriage return left before the line feed by another editor.
    ['# 見出し\r', 'plain', '', '# 見出し\r'],
    ['- 項目\r', 'plain', '', '- 項目\r'],
    ['> 引用\r', 'plain', '', '> 引用\r'],
    ['#\r', 'heading', '#\r', ''],
    ['ただの行\r', 'plain', '', 'ただの行\r'],
    ['# 😀 絵文字', 'heading', '# ', '😀 絵文字'],
  ];
  it.each(cases)('%j is %s', (line, kind, marker, body) => {
    const got = classifyLine(line);
    expect(got).toEqual({ kind, marker, body });
    expect(got.marker + got.body).toBe(line);
  });

  it('takes every list dash, and nothing else, as a task-line mark', () => {
    for (const dash of LIST_DASHES) expect(classifyLine(`${dash} a`).kind).toBe('bullet');
    for (const other of ['‐', '−', '―', '〜', '_', '*']) expect(classifyLine(`${other} a`).kind).toBe('plain');
  });
});
