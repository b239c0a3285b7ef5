// Long lists draw their first rows at once and the rest a chunk at a time
// right after, each chunk in a task of its own, so the first paint of a list
// of thousands stays quick and input is never held up for long. Every row is
// soon in the document: reachable with Tab and a place to drop a dragged row.
import { useEffect, useState } from 'preact/hooks';

export const FIRST_ROWS = 30;
export const MORE_ROWS = 100;

/**
 * How many of `total` rows to draw now, growing by itself until all are
 * drawn, and a way to draw at least `rows` at once (a row asked to be shown).
 */
export function useGrowingLimit(total: number): [number, (rows: number) => void] {
  const [limit, setLimit] = useState(FIRST_ROWS);
  useEffect(() => {
    if (limit >= total) return undefined;
    const next = setTimeout(() => setLimit((n) => n + MORE_ROWS), 0);
    return () => clearTimeout(next);
  }, [limit, total]);
  return [limit, (rows) => setLimit((n) => Math.max(n, rows))];
}

/** Spends a budget of `limit` rows over groups in order: each group's `shown` is its share. */
export function takeAcross<I, T extends { tasks: I[] }>(groups: T[], limit: number): Array<T & { shown: I[] }> {
  let left = limit;
  return groups.map((group) => {
    const shown = group.tasks.slice(0, Math.max(0, left));
    left -= shown.length;
    return { ...group, shown };
  });
}
