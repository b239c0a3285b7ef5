// The part of a page that changed between two versions, by lines: the
// rendering layer redraws only that part, so a keystroke on a long page costs
// one line, not the whole page.

export interface LineChange {
  /** First line that differs (the same index in both versions). */
  start: number;
  /** End (exclusive) of the replaced lines in the old version. */
  oldEnd: number;
  /** End (exclusive) of the replacing lines in the new version. */
  newEnd: number;
}

/** Common head and tail kept, the middle replaced; null when nothing changed. */
export function lineChange(before: readonly string[], after: readonly string[]): LineChange | null {
  const shorter = Math.min(before.length, after.length);
  let start = 0;
  while (start < shorter && before[start] === after[start]) start++;
  if (start === before.length && start === after.length) return null;
  let tail = 0;
  while (tail < shorter - start && before[before.length - 1 - tail] === after[after.length - 1 - tail]) tail++;
  return { start, oldEnd: before.length - tail, newEnd: after.length - tail };
}
