// The colours of the line kinds (line-kind.ts), drawn for the lines in view
// only: a keystroke costs the same on any length of page.
import { RangeSetBuilder } from '@codemirror/state';
import { Decoration, ViewPlugin, type DecorationSet, type EditorView, type ViewUpdate } from '@codemirror/view';
import { classifyLine, type LineKind } from './line-kind';

const LINE: Record<LineKind, Decoration> = {
  heading: Decoration.line({ class: 'ln-heading' }),
  check: Decoration.line({ class: 'ln-check' }),
  bullet: Decoration.line({ class: 'ln-bullet' }),
  quote: Decoration.line({ class: 'ln-quote' }),
  plain: Decoration.line({ class: 'ln-plain' }),
};
const MARKER = Decoration.mark({ class: 'mk' });
const BODY = Decoration.mark({ class: 'bd' });

function lineKinds(view: EditorView): DecorationSet {
  const builder = new RangeSetBuilder<Decoration>();
  const doc = view.state.doc;
  let next = 0;
  for (const { from, to } of view.visibleRanges) {
    for (let pos = Math.max(from, next); pos <= to; pos = next) {
      const line = doc.lineAt(pos);
      const { kind, marker, body } = classifyLine(line.text);
      builder.add(line.from, line.from, LINE[kind]);
      if (kind === 'heading' || kind === 'check' || kind === 'bullet') {
        const split = line.from + marker.length;
        if (marker) builder.add(line.from, split, MARKER);
        if (body) builder.add(split, line.to, BODY);
      }
      next = line.to + 1;
    }
  }
  return builder.finish();
}

export const lineKindPlugin = ViewPlugin.fromClass(
  class {
    decorations: DecorationSet;
    constructor(view: EditorView) {
      this.decorations = lineKinds(view);
    }
    update(update: ViewUpdate) {
      if (update.docChanged || update.viewportChanged) this.decorations = lineKinds(update.view);
    }
  },
  { decorations: (plugin) => plugin.decorations },
);
