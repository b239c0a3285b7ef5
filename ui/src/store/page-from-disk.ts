// What an open page shows after its file changed elsewhere, from the text
// last read or written (`base`), the shown text and the file's new text.
import { mergeLines } from './line-merge';

export interface PageOutcome {
  /** The page's text from now on. */
  content: string;
  /** The other version, to be kept as a page of its own, when the sides collided. */
  conflict: string | null;
}

export function pageFromDisk(base: string, shown: string, disk: string): PageOutcome {
  // No unsaved edit: the file's text replaces the shown one.
  if (shown === base) return { content: disk, conflict: null };
  const merged = mergeLines(base, shown, disk);
  return merged.clean ? { content: merged.text, conflict: null } : { content: shown, conflict: disk };
}
