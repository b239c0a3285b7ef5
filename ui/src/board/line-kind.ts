// How a memo line is drawn: its kind, read from its very first characters,
// and the split into the marker (the mark and the white space after it) and
// the body. Marker followed by body is always the whole line.
//
// A line comes without its ending (the editor keeps a CR LF's CR apart), so
// a page written with CR LF is coloured like any other. "Anything" after a
// mark is characters that are not line terminators: a stray CR inside a line
// leaves it plain.

export type LineKind = 'heading' | 'check' | 'bullet' | 'quote' | 'plain';

export interface ClassifiedLine {
  kind: LineKind;
  marker: string;
  body: string;
}

const DASH = '[-－ー–—]';

// Tried in this order; each captures the marker, then the body.
const PATTERNS: ReadonlyArray<[LineKind, RegExp]> = [
  ['heading', /^([#＃]\s*)(.*)$/u],
  ['check', new RegExp(`^(${DASH}\\s*\\[\\s?\\]\\s*)(.*)$`, 'u')],
  ['bullet', new RegExp(`^(${DASH}\\s*)(.*)$`, 'u')],
  ['quote', /^([>＞]\s*)(.*)$/u],
];

export function classifyLine(line: string): ClassifiedLine {
  for (const [kind, pattern] of PATTERNS) {
    const m = pattern.exec(line);
    if (m) return { kind, marker: m[1], body: m[2] };
  }
  return { kind: 'plain', marker: '', body: line };
}
