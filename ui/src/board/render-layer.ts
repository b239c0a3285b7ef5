// The coloured drawing of a page under the transparent editor: one block per
// line. Only the lines that changed since the last drawing are rebuilt, so
// the result is the same as drawing the whole page, at the cost of one line.
import { lineChange } from './line-diff';
import { classifyLine } from './line-kind';

function span(className: string, text: string): HTMLSpanElement {
  const element = document.createElement('span');
  element.className = className;
  element.textContent = text;
  return element;
}

/** The block of one line; an empty part is drawn as a single space so the block keeps its height. */
export function lineBlock(line: string): HTMLDivElement {
  const block = document.createElement('div');
  const { kind, marker, body } = classifyLine(line);
  block.className = `ln ln-${kind}`;
  if (kind === 'heading' || kind === 'check' || kind === 'bullet') {
    block.append(span('mk', marker), span('bd', body || ' '));
  } else {
    block.textContent = line || ' ';
  }
  return block;
}

/** Draws the page text into the layer, given the lines it holds now; answers the new lines. */
export function drawLines(layer: HTMLElement, shown: readonly string[], text: string): string[] {
  const lines = text.split('\n');
  const change = lineChange(shown, lines);
  if (!change) return lines;
  const { start, oldEnd, newEnd } = change;
  for (let i = oldEnd - 1; i >= start; i--) layer.children[i].remove();
  const fresh = document.createDocumentFragment();
  for (let i = start; i < newEnd; i++) fresh.append(lineBlock(lines[i]));
  layer.insertBefore(fresh, layer.children[start] ?? null);
  return lines;
}
