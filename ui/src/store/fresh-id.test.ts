import { describe, expect, it } from 'vitest';
import { FRESH_ID_LOW, freshId } from './fresh-id';

describe('fresh ids', () => {
  it('stay unsigned 32-bit integers above the counted-up ids, and skip taken ones', () => {
    const draws = [0, 0, 0.999999999];
    const taken = [{ id: FRESH_ID_LOW }, { id: 3 }];
    const id = freshId(taken, () => draws.shift()!);
    expect(id).toBe(FRESH_ID_LOW + Math.floor(0.999999999 * (2 ** 32 - FRESH_ID_LOW)));
    expect(id).toBeLessThanOrEqual(0xffffffff);
  });

  it('of two machines apart differ', () => {
    const a = new Set(Array.from({ length: 100 }, () => freshId([])));
    expect(a.size).toBe(100);
  });
});
