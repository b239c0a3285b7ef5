// The second line of a memo row in the folder panel: what the page is about.
import { seenText } from '../store/line-endings';

export const EMPTY_PREVIEW = '（空のメモ）';
const PREVIEW_UNITS = 26;

// Marks and boxes that start list and heading lines, with white space.
const LEADING_MARKS = /^[#＃>＞\-[\]x\s]+/u;

export function memoPreview(text: string): string {
  // A line without its ending: the CR of a CR LF is no part of the 26 units.
  const line = seenText(text).split('\n').find((l) => l.trim() !== '');
  if (line === undefined) return EMPTY_PREVIEW;
  const rest = line.replace(LEADING_MARKS, '');
  let end = Math.min(PREVIEW_UNITS, rest.length);
  // Never leave half of a surrogate pair at the cut: it would draw as a broken glyph.
  if (end < rest.length && isHighSurrogate(rest.charCodeAt(end - 1))) end -= 1;
  const preview = rest.slice(0, end);
  return preview === '' ? EMPTY_PREVIEW : preview;
}

function isHighSurrogate(unit: number): boolean {
  return unit >= 0xd800 && unit <= 0xdbff;
}
