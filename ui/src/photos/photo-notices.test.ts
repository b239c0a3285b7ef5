import { describe, expect, it } from 'vitest';
import { batchNotice, NOTICE } from './photo-notices';

describe('batchNotice', () => {
  const cases: Array<[number, number, number, string | null]> = [
    // added, failed, skipped
    [3, 0, 0, '3枚を追加'],
    [2, 1, 0, '2枚を追加（1枚は失敗）'],
    [2, 1, 4, '2枚を追加（1枚は失敗）'],
    [0, 2, 0, NOTICE.allFailed],
    [2, 0, 3, '2枚を追加（上限のため3枚は見送り）'],
    [0, 0, 0, null],
  ];
  it.each(cases)('%i added, %i failed, %i skipped', (added, failed, skipped, text) => {
    expect(batchNotice(added, failed, skipped)).toBe(text);
  });

  it.each<[number, number, number, number, string]>([
    [1, 0, 0, 1, '1枚を追加（1枚は一部が欠けた画像です）'],
    [2, 1, 0, 1, '2枚を追加（1枚は失敗）（1枚は一部が欠けた画像です）'],
    [2, 0, 3, 2, '2枚を追加（上限のため3枚は見送り）（2枚は一部が欠けた画像です）'],
    [0, 1, 0, 1, '写真を追加できませんでした（1枚は一部が欠けた画像です）'],
  ])('%i added, %i failed, %i skipped, %i cut short says so', (added, failed, skipped, cut, text) => {
    expect(batchNotice(added, failed, skipped, cut)).toBe(text);
  });

  it('uses full-width parentheses and the limit of twelve', () => {
    expect(NOTICE.limit).toBe('写真は1メモ 12 枚までです');
    expect(NOTICE.removed).toBe('削除しました\uff08photos/_deleted に残ります\uff09');
  });
});
