// The coloured drawing of a page under the transparent editor: one element
// per line, in a single flow of text like the editor's own, so that lines
// break and stack exactly as they do there. Only the lines that changed since
// the last drawing are rebuilt; the result is the same as drawing the whole
// page, at the cost of one line.
import { lineChange } from './line-diff';
import { classifyLine } from './line-kind';

function span(className: string, text: string): HTMLSpanElement {
  const element = document.createElement('span');
  element.className = className;
  element.textContent = text;
  return element;
}

/** The pieces of a page: each line with the line feed that ends it (the last has none). */
export function linePieces(text: string): string[] {
  const lines = text.split('\n');
  return lines.map((line, i) => (i < lines.length - 1 ? `${line}\n` : line));
}

/** The element of one line; an empty marked body is drawn as a single space. */
export function lineElement(piece: string): HTMLSpanElement {
  const ended = piece.endsWith('\n');
  const line = ended ? piece.slice(0, -1) : piece;
  const { kind, marker, body } = classifyLine(line);
  const element = span(`ln ln-${kind}`, '');
  if (kind === 'heading' || kind === 'check' || kind === 'bullet') {
    element.append(span('mk', marker), span('bd', body || ' '));
  } else {
    element.append(line);
  }
  if (ended) element.append('\n');
  return element;
}

/** Draws the page text into the layer, given the pieces it holds now; answers the new pieces. */
export function drawLines(layer: HTMLElement, shown: readonly string[], text: string): string[] {
  const pieces = linePieces(text);
  const change = lineChange(shown, pieces);
  if (!change) return pieces;
  const { start, oldEnd, newEnd } = change;
  for (let i = oldEnd - 1; i >= start; i--) layer.children[i].remove();
  const fresh = document.createDocumentFragment();
  for (let i = start; i < newEnd; i++) fresh.append(lineElement(pieces[i]));
  layer.insertBefore(fresh, layer.children[start] ?? null);
  return pieces;
}
