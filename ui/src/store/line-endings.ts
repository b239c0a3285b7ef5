// A page's lines and the ending each line was written with. A page keeps the
// bytes it came with: one written elsewhere with CR LF stays CR LF, and the
// board works on its lines as a person sees them (no carriage returns), so a
// caret can never land between a CR and its LF and nothing counts the CRs.
// Only a line feed ends a line; a carriage return right before one belongs
// to the ending, any other stays in its line as a character.

export type Ending = '\r\n' | '\n';

export interface PageLines {
  /** The lines joined by single line feeds: the text as a person sees it. */
  text: string;
  /** The ending after each line but the last (as many as the text has line feeds). */
  endings: Ending[];
}

/** The text as a person sees it: each CR LF a single line feed. */
export function seenText(page: string): string {
  return page.includes('\r') ? page.replace(/\r\n/g, '\n') : page;
}

export function splitEndings(page: string): PageLines {
  const endings: Ending[] = [];
  for (let at = page.indexOf('\n'); at !== -1; at = page.indexOf('\n', at + 1)) {
    endings.push(at > 0 && page.charCodeAt(at - 1) === 13 ? '\r\n' : '\n');
  }
  return { text: seenText(page), endings };
}

/** The page text again: `text`'s line feeds replaced by the endings, in order. */
export function joinEndings(text: string, endings: readonly Ending[]): string {
  if (!endings.includes('\r\n')) return text;
  let out = '';
  let from = 0;
  for (const ending of endings) {
    const at = text.indexOf('\n', from);
    if (at === -1) break;
    out += text.slice(from, at) + ending;
    from = at + 1;
  }
  return out + text.slice(from);
}

/** The ending a line added at the end of the page gets: the page's last one, or a line feed. */
export function lastEnding(page: string): Ending {
  const at = page.lastIndexOf('\n');
  return at > 0 && page.charCodeAt(at - 1) === 13 ? '\r\n' : '\n';
}
