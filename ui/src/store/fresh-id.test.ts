import { describe, expect, it, vi } from 'vitest';
import { startStore, useFakeClock } from '../testing/store-harness';
import { FRESH_ID_LOW, freshId, repairedId } from './fresh-id';

const U32_MAX = 2 ** 32 - 1;
const inRange = (id: number) => Number.isInteger(id) && id >= FRESH_ID_LOW && id <= U32_MAX;

useFakeClock(Date.parse('2025-07-09T12:00:00.000Z'));

describe('fresh ids', () => {
  it.each([
    ['the lowest draw', () => 0],
    ['the highest draw', () => 1 - Number.EPSILON],
    ['an ordinary draw', () => 0.5],
  ])('stay unsigned 32-bit integers in range for %s', (_name, random) => {
    expect(inRange(freshId([{ id: 3 }], random))).toBe(true);
  });

  it('never take an id a page or folder has, even when every draw lands on one', () => {
    const top = { id: U32_MAX };
    const taken = [top, { id: FRESH_ID_LOW }, { id: FRESH_ID_LOW + 1 }, { id: 7 }];
    const ids = taken.map((t) => t.id);
    for (const random of [() => 1 - Number.EPSILON, () => 0]) {
      const id = freshId(taken, random);
      expect(ids).not.toContain(id);
      expect(inRange(id)).toBe(true);
    }
  });

  it('repaired ids stay in range, skip taken ones and agree between machines', () => {
    const entry = { id: 5, name: 'メモ' };
    const first = repairedId(entry, 2, new Set());
    expect(inRange(first)).toBe(true);
    expect(repairedId(entry, 2, new Set())).toBe(first);
    const second = repairedId(entry, 2, new Set([first]));
    expect(second).not.toBe(first);
    expect(inRange(second)).toBe(true);
  });

  it('reach the files as integers: the page file and the index entry carry the same id', async () => {
    const { fake, store, state } = await startStore({ boards: { '1': 'a' } }, { settle: true });
    store.addMemo();
    store.addFolder('フォルダ');
    const id = state().activeMemoId;
    await vi.advanceTimersByTimeAsync(1000);
    expect(fake.docs.boards.has(id)).toBe(true);
    const index = fake.docs.memoIndex as { memos: Array<{ id: unknown }>; folders: Array<{ id: unknown }> };
    const stored = [...index.memos, ...index.folders].map((e) => e.id);
    expect(stored).toContain(id);
    for (const stored_id of stored) expect(Number.isInteger(stored_id)).toBe(true);
  });
});
