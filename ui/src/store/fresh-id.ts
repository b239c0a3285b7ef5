// Ids for new pages and folders. Two machines that share the data folder
// through a sync engine add pages while apart; counting up from the largest
// id would give both the same "board-{id}.md". A random id from a range of
// about four billion makes that as good as impossible, stays an unsigned
// 32-bit integer as the files and the index expect, and leaves the small ids
// that existing pages and folders have alone.

export const FRESH_ID_LOW = 2 ** 24;
const SPAN = 2 ** 32 - FRESH_ID_LOW;

/** A random id in [2^24, 2^32) that none of `taken` has. */
export function freshId(taken: ReadonlyArray<{ id: number }>, random: () => number = Math.random): number {
  const used = new Set(taken.map((item) => item.id));
  // Bounded: with at most a few hundred ids taken, the first draw is free but for a freak.
  for (let attempt = 0; attempt < 64; attempt++) {
    const id = FRESH_ID_LOW + Math.floor(random() * SPAN);
    if (!used.has(id)) return id;
  }
  // Counting up from the largest id could leave the range; the first free id in it cannot.
  let id = FRESH_ID_LOW;
  while (used.has(id)) id++;
  return id;
}

/**
 * The id an index entry gets when an earlier entry already has its id (a
 * hand edit or a sync engine's merge): in the same range as a new id, but
 * worked out from the entry and its place, so two machines that repair the
 * same file give the entry the same id (and so the same page file).
 */
export function repairedId(entry: unknown, position: number, taken: ReadonlySet<number>): number {
  for (let salt = 0; ; salt++) {
    const text = `${position}#${salt}#${JSON.stringify(entry) ?? ''}`;
    let h = 0x811c9dc5;
    for (let i = 0; i < text.length; i++) h = Math.imul(h ^ text.charCodeAt(i), 0x01000193) >>> 0;
    h = Math.imul(h ^ (h >>> 16), 0x45d9f3b) >>> 0;
    const id = FRESH_ID_LOW + ((h ^ (h >>> 13)) >>> 0) % SPAN;
    if (!taken.has(id)) return id;
  }
}
