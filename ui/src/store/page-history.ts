// The versions of a page this window has seen, to find the version two
// machines last shared when a sync engine leaves a conflict copy: the page
// file holds one machine's version and the copy the other's. The version
// both grew from is the one from which the two differ least in all: from an
// older one, the edits both already shared count twice; from a newer one on
// either side's own path, the other side has to undo that side's edits,
// which count just as much. Ties go to the older version, and the page's and
// the copy's own texts are never the base: a base too new would silently
// undo the other machine's edits.
import { lineDistance } from './line-merge';

export interface SeenText {
  text: string;
  /** Written by this window; otherwise read from the file. */
  own: boolean;
}

/** Versions kept per page. */
export const HISTORY_LENGTH = 50;

export function remember(history: readonly SeenText[], text: string, own: boolean): SeenText[] {
  const last = history.at(-1);
  if (last && last.text === text && last.own === own) return history as SeenText[];
  return [...history, { text, own }].slice(-HISTORY_LENGTH);
}

/** The version `page` and `copy` both grew from, or undefined when none seen fits. */
export function sharedBase(history: readonly SeenText[], page: string, copy: string): string | undefined {
  let best: string | undefined;
  let bestScore = Infinity;
  for (const { text } of history) {
    if (text === page || text === copy) continue;
    const score = lineDistance(text, page) + lineDistance(text, copy);
    if (score < bestScore) {
      best = text;
      bestScore = score;
    }
  }
  return best;
}
