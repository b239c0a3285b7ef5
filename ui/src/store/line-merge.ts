// A three-way merge of page texts by lines: the changes from `base` to each
// side are applied together. Two changes collide when they touch the same
// base lines (or one inserts inside lines the other replaced) with different
// results; lines both sides insert at the same place are kept, ours first.

export interface LineMerge {
  text: string;
  /** False when the sides collided; `text` is then ours unchanged. */
  clean: boolean;
}

interface Hunk {
  /** Replaced base lines [start, end). */
  start: number;
  end: number;
  lines: string[];
}

/** Above this many cells the middle of a change counts as one hunk (the pages are small). */
const MAX_TABLE = 4_000_000;

/** The changes from `base` to `side`, in base order. */
function hunks(base: string[], side: string[]): Hunk[] {
  let head = 0;
  while (head < base.length && head < side.length && base[head] === side[head]) head++;
  let tail = 0;
  while (tail < base.length - head && tail < side.length - head && base[base.length - 1 - tail] === side[side.length - 1 - tail]) tail++;
  const a = base.slice(head, base.length - tail);
  const b = side.slice(head, side.length - tail);
  if (a.length === 0 && b.length === 0) return [];
  if ((a.length + 1) * (b.length + 1) > MAX_TABLE) return [{ start: head, end: head + a.length, lines: b }];
  // Longest common subsequence of the middles, then the runs between matches.
  const w = b.length + 1;
  const table = new Uint32Array((a.length + 1) * w);
  for (let i = a.length - 1; i >= 0; i--)
    for (let j = b.length - 1; j >= 0; j--)
      table[i * w + j] = a[i] === b[j] ? table[(i + 1) * w + j + 1] + 1 : Math.max(table[(i + 1) * w + j], table[i * w + j + 1]);
  const out: Hunk[] = [];
  let i = 0;
  let j = 0;
  let from: [number, number] | null = null;
  const close = () => {
    if (from) out.push({ start: head + from[0], end: head + i, lines: b.slice(from[1], j) });
    from = null;
  };
  while (i < a.length || j < b.length) {
    if (i < a.length && j < b.length && a[i] === b[j]) {
      close();
      i++;
      j++;
    } else {
      from ??= [i, j];
      if (j < b.length && (i === a.length || table[i * w + j + 1] >= table[(i + 1) * w + j])) j++;
      else i++;
    }
  }
  close();
  return out;
}

const sameLines = (x: string[], y: string[]) => x.length === y.length && x.every((line, k) => line === y[k]);

function collide(x: Hunk, y: Hunk): boolean {
  if (x.start === y.start && x.end === y.end && sameLines(x.lines, y.lines)) return false;
  const xEmpty = x.start === x.end;
  const yEmpty = y.start === y.end;
  if (xEmpty && yEmpty) return false;
  if (xEmpty) return y.start < x.start && x.start < y.end;
  if (yEmpty) return x.start < y.start && y.start < x.end;
  return x.start < y.end && y.start < x.end;
}

/** How many lines differ between two texts: removed plus added. */
export function lineDistance(a: string, b: string): number {
  if (a === b) return 0;
  return hunks(a.split('\n'), b.split('\n')).reduce((sum, h) => sum + (h.end - h.start) + h.lines.length, 0);
}

export function mergeLines(base: string, ours: string, theirs: string): LineMerge {
  if (ours === theirs || theirs === base) return { text: ours, clean: true };
  if (ours === base) return { text: theirs, clean: true };
  const baseLines = base.split('\n');
  const mine = hunks(baseLines, ours.split('\n'));
  const other = hunks(baseLines, theirs.split('\n'));
  for (const x of mine) for (const y of other) if (collide(x, y)) return { text: ours, clean: false };
  // Apply both, in base order; at one place ours comes first, and an
  // identical change is applied once.
  const all = [...mine.map((h) => ({ h, side: 0 })), ...other.map((h) => ({ h, side: 1 }))].sort(
    (p, q) => p.h.start - q.h.start || (p.h.start === p.h.end ? 0 : 1) - (q.h.start === q.h.end ? 0 : 1) || p.side - q.side,
  );
  const out: string[] = [];
  let at = 0;
  let last: Hunk | null = null;
  for (const { h } of all) {
    if (last && last.start === h.start && last.end === h.end && sameLines(last.lines, h.lines)) continue;
    out.push(...baseLines.slice(at, h.start), ...h.lines);
    at = Math.max(at, h.end);
    last = h;
  }
  out.push(...baseLines.slice(at));
  return { text: out.join('\n'), clean: true };
}
