// Finding text in the page: the match offsets, stepping between them and the
// count shown in the find bar.

/** Offsets of the non-overlapping matches of `query` in `text`, ignoring case. */
export function findMatches(text: string, query: string): number[] {
  if (query === '') return [];
  const haystack = text.toLowerCase();
  const needle = query.toLowerCase();
  const step = Math.max(1, needle.length);
  const offsets: number[] = [];
  for (let at = haystack.indexOf(needle); at !== -1; at = haystack.indexOf(needle, at + step)) offsets.push(at);
  return offsets;
}

/** The position reached by going to `k` among `count` matches, or null when there are none. */
export function wrapPosition(k: number, count: number): number | null {
  if (count === 0) return null;
  return ((k % count) + count) % count;
}

export function findCountText(query: string, count: number, position: number): string {
  if (query === '') return '';
  if (count === 0) return '一致なし';
  if (position < 0) return `${count} 件`;
  return `${position + 1} / ${count}`;
}
