// Lines appended to a page by the quick input window, and how to recognise
// them when this window has its own unsaved edit of the same page.
import { lastEnding } from './line-endings';

const endsLine = (page: string) => page.endsWith('\n');

/** Appends a line the way the quick window does: one line break between, none doubled, in the page's own ending. */
export function appendLine(page: string, line: string): string {
  if (page === '') return line;
  return endsLine(page) ? page + line : page + lastEnding(page) + line;
}

/**
 * When `disk` is `base` followed by lines appended with `appendLine`,
 * answers those lines (joined by the page's endings); otherwise null.
 */
export function appendedLines(base: string, disk: string): string | null {
  if (disk.length <= base.length || !disk.startsWith(base)) return null;
  const rest = disk.slice(base.length);
  if (base === '' || endsLine(base)) return rest;
  const ending = lastEnding(base);
  return rest.startsWith(ending) && rest.length > ending.length ? rest.slice(ending.length) : null;
}
