// Lines appended to a page by the quick input window, and how to recognise
// them when this window has its own unsaved edit of the same page.

/** Appends a line the way the quick window does: one line feed between, none doubled. */
export function appendLine(page: string, line: string): string {
  if (page === '') return line;
  return page.endsWith('\n') ? page + line : `${page}\n${line}`;
}

/**
 * When `disk` is `base` followed by lines appended with `appendLine`,
 * answers those lines (joined by line feeds); otherwise null.
 */
export function appendedLines(base: string, disk: string): string | null {
  if (disk.length <= base.length || !disk.startsWith(base)) return null;
  const rest = disk.slice(base.length);
  if (base === '' || base.endsWith('\n')) return rest;
  return rest.startsWith('\n') && rest.length > 1 ? rest.slice(1) : null;
}
