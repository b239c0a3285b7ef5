// The versions of a page this window has seen, to find the version two
// machines last shared when a sync engine leaves a conflict copy: the page
// file holds one machine's version and the copy the other's. The version
// both started from is the last one this window took from the file (read at
// start or changed elsewhere) before it wrote the version that is its own.
// A base newer than the real one would silently undo the other side's
// edits, so when in doubt the answer is older, or none.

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

/** The version `page` and `copy` both grew from, or undefined when it cannot be told. */
export function sharedBase(history: readonly SeenText[], page: string, copy: string): string | undefined {
  let i = history.length - 1;
  while (i >= 0 && !(history[i].own && (history[i].text === page || history[i].text === copy))) i--;
  for (i--; i >= 0; i--) if (!history[i].own) return history[i].text;
  return undefined;
}
