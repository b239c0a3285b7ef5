// A name for a page that the memo index does not list, taken from its text.

const MAX_TITLE = 24;

/**
 * The first non-blank line, without leading heading, quote, list and
 * check-box marks, trimmed and cut to 24 UTF-16 code units. Empty when the
 * text has no such line. JavaScript's white space (`\s`, `trim`) is exactly
 * the set the document trims everywhere.
 */
export function derivedTitle(text: string): string {
  const line = text.split('\n').find((l) => l.trim() !== '');
  if (line === undefined) return '';
  const title = line.replace(/^[#＃>＞\-[\]x\s]+/, '').trim();
  let cut = title.slice(0, MAX_TITLE);
  // Never end on half a surrogate pair: the back end cannot store one.
  if (/[\uD800-\uDBFF]$/.test(cut)) cut = cut.slice(0, -1);
  return cut;
}
