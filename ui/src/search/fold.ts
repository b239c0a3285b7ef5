// How text is compared when searching everything the user wrote: NFKC (so
// full-width and half-width forms meet), lower case, and hiragana read as
// katakana (かいぎ finds カイギ; kanji stay as they are). Pure functions.
//
// A whole page is folded in one go (native normalisation, fast); a line
// feed never takes part in a composition, so line k of the folded text is
// the fold of line k of the original. Inside one line the offsets are
// mapped back by folding it again piece by piece (`foldLine`).

const HIRAGANA = /[\u3041-\u3096\u309d\u309e]/;
const KATAKANA_SHIFT = 0x60;
const decoder = new TextDecoder('utf-16le');

function hiraganaToKatakana(text: string): string {
  // One code unit in, one out: a typed copy decoded natively is many times
  // faster than a replace with a callback on a page of Japanese.
  const units = new Uint16Array(text.length);
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    units[i] = (c >= 0x3041 && c <= 0x3096) || c === 0x309d || c === 0x309e ? c + KATAKANA_SHIFT : c;
  }
  return decoder.decode(units);
}

/** The text as searches compare it. */
export function fold(text: string): string {
  const folded = text.normalize('NFKC').toLowerCase();
  return HIRAGANA.test(folded) ? hiraganaToKatakana(folded) : folded;
}

/**
 * The words of a query, folded: all must occur. White space (the document's
 * set, which is JavaScript's `\s`) separates them; repeats count once; the
 * longest come first, as they rule a page out soonest.
 */
export function queryWords(query: string): string[] {
  if (!/\S/.test(query)) return [];
  const words = new Set(fold(query).split(/\s+/));
  words.delete('');
  return [...words].sort((a, b) => b.length - a.length);
}

/** True when every word occurs in the folded text. */
export function containsAll(folded: string, words: readonly string[]): boolean {
  for (const word of words) if (!folded.includes(word)) return false;
  return true;
}

/** A line folded piece by piece, with the way back to the original's offsets. */
export interface FoldedLine {
  folded: string;
  /** For each folded offset (and the end), where its piece starts in the original. */
  start: Int32Array;
  /** For each folded offset, where its piece ends in the original. */
  end: Int32Array;
}

// A code point whose fold starts with a combining mark (a half-width voiced
// mark, an accent, a Hangul vowel or final) joins the piece before it: NFKC
// composes across it, so the two are folded together.
const JOINS = /^[\p{M}\u1160-\u11ff]/u;
const pieces = new Map<string, { folded: string; joins: boolean }>();

function foldPoint(point: string) {
  let known = pieces.get(point);
  if (!known) {
    const folded = fold(point);
    known = { folded, joins: JOINS.test(folded) };
    pieces.set(point, known);
  }
  return known;
}

export function foldLine(line: string): FoldedLine {
  const parts: string[] = [];
  const bounds: number[] = [];
  let pieceStart = 0;
  let points = 0;
  const close = (until: number) => {
    const piece = line.slice(pieceStart, until);
    parts.push(points === 1 ? foldPoint(piece).folded : fold(piece));
    bounds.push(pieceStart, until);
    pieceStart = until;
    points = 0;
  };
  for (let at = 0; at < line.length; ) {
    const size = line.codePointAt(at)! > 0xffff ? 2 : 1;
    if (points > 0 && !foldPoint(line.slice(at, at + size)).joins) close(at);
    points++;
    at += size;
  }
  if (points > 0) close(line.length);

  const folded = parts.join('');
  const start = new Int32Array(folded.length + 1);
  const end = new Int32Array(folded.length + 1);
  let f = 0;
  parts.forEach((part, i) => {
    for (let k = 0; k < part.length; k++, f++) {
      start[f] = bounds[2 * i];
      end[f] = bounds[2 * i + 1];
    }
  });
  start[f] = line.length;
  end[f] = line.length;
  return { folded, start, end };
}

/** Ranges in the original line, ascending and disjoint, where the words occur. */
export function markRanges(line: FoldedLine, words: readonly string[]): Array<[number, number]> {
  const found: Array<[number, number]> = [];
  for (const word of words) {
    for (let at = line.folded.indexOf(word); at !== -1; at = line.folded.indexOf(word, at + word.length)) {
      found.push([line.start[at], line.end[at + word.length - 1]]);
    }
  }
  found.sort((a, b) => a[0] - b[0] || b[1] - a[1]);
  const merged: Array<[number, number]> = [];
  for (const range of found) {
    const last = merged[merged.length - 1];
    if (last && range[0] <= last[1]) last[1] = Math.max(last[1], range[1]);
    else merged.push([range[0], range[1]]);
  }
  return merged;
}
