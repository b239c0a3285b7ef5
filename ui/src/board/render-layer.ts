// The coloured drawing of a page under the transparent editor: one element
// per line, flowing like the editor's own text, so that lines break and stack
// exactly as they do there. Only the lines that changed since the last
// drawing are rebuilt, and the lines are grouped in blocks of a few dozen so
// that the engine lays out again only the block that changed: the result is
// the same as drawing the whole page, at the cost of one block.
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
    element.append(line || ' ');
  }
  if (ended) element.append('\n');
  return element;
}

const BLOCK_LINES = 48;

function block(): HTMLDivElement {
  const element = document.createElement('div');
  element.className = 'ln-block';
  return element;
}

/** Moves lines beyond the block size into new blocks after it. */
function split(first: HTMLElement) {
  let source = first;
  while (source.childElementCount > 2 * BLOCK_LINES) {
    const next = block();
    const range = document.createRange();
    range.setStartBefore(source.children[BLOCK_LINES]);
    range.setEndAfter(source.lastChild!);
    next.append(range.extractContents());
    source.after(next);
    source = next;
  }
}

/** Draws the page text into the layer, given the pieces it holds now; answers the new pieces. */
export function drawLines(layer: HTMLElement, shown: readonly string[], text: string): string[] {
  const pieces = linePieces(text);
  const change = lineChange(shown, pieces);
  if (!change) return pieces;
  const { start, oldEnd, newEnd } = change;
  if (layer.childElementCount === 0) layer.append(block());
  const blocks = Array.from(layer.children) as HTMLElement[];
  // The block holding line `start` (or the last block, for lines added at the end).
  let index = 0;
  let before = 0;
  while (index < blocks.length - 1 && before + blocks[index].childElementCount <= start) {
    before += blocks[index].childElementCount;
    index++;
  }
  const target = blocks[index];
  const offset = start - before;
  let left = oldEnd - start;
  for (let b = index, at = offset; left > 0; b++, at = 0) {
    while (left > 0 && at < blocks[b].childElementCount) {
      blocks[b].children[at].remove();
      left--;
    }
  }
  const fresh = document.createDocumentFragment();
  for (let i = start; i < newEnd; i++) fresh.append(lineElement(pieces[i]));
  target.insertBefore(fresh, target.children[offset] ?? null);
  for (const b of blocks) if (b.childElementCount === 0 && layer.childElementCount > 1) b.remove();
  if (target.isConnected) split(target);
  return pieces;
}
