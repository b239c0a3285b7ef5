// A list of records with ids, merged three ways: `base` is the list both
// sides last shared, `mine` this window's, `disk` the file's.
// - a record this window has not changed since `base` takes the file's
//   version, or goes when the file dropped it;
// - one changed here keeps this window's version, and one removed here
//   stays removed;
// - one added on either side is kept; `keep` names records that never go.
// The file's order comes first, then what only this window has.

import { sameValue as same } from './same-value';

export function mergeList<T extends { id: number }>(
  base: T[],
  mine: T[],
  disk: T[],
  comparable: (item: T) => unknown,
  keep: (id: number) => boolean,
  fromDisk: (item: T) => T,
): T[] {
  const before = new Map(base.map((x) => [x.id, x]));
  const here = new Map(mine.map((x) => [x.id, x]));
  const changedHere = (id: number) => {
    const was = before.get(id);
    const now = here.get(id);
    return was !== undefined && (now === undefined || !same(comparable(was), comparable(now)));
  };
  const out: T[] = [];
  const taken = new Set<number>();
  for (const item of disk) {
    if (taken.has(item.id)) continue;
    taken.add(item.id);
    const mineItem = here.get(item.id);
    if (!changedHere(item.id)) out.push(mineItem ? { ...mineItem, ...comparable(fromDisk(item)) as object } : fromDisk(item));
    else if (mineItem) out.push(mineItem);
  }
  for (const item of mine) {
    if (taken.has(item.id)) continue;
    // Not in the file: added here, changed here, or kept; otherwise removed elsewhere.
    if (!before.has(item.id) || changedHere(item.id) || keep(item.id)) out.push(item);
  }
  return out;
}
