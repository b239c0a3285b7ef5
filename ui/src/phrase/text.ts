// The text being taken apart. Patterns read numbers written with full-width
// digits, slash or colon (as Japanese input methods often type them) as their
// ASCII forms, but a title keeps what the user typed. Every one of those
// characters maps to a single ASCII one, so the text and its ASCII twin share
// their positions and are cut in step.
//
// JavaScript's `\s` and `trim()` cover exactly the white-space set the
// document uses (U+0009–U+000D, U+0020, U+00A0, U+1680, U+2000–U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000, U+FEFF).

const FULL_WIDTH_OFFSET = 0xfee0; // "０" U+FF10 − "0" U+0030, likewise "／" and "："

function asciiForms(text: string, chars: RegExp): string {
  return text.replace(chars, (c) => String.fromCharCode(c.charCodeAt(0) - FULL_WIDTH_OFFSET));
}

/** Full-width digits, slash and colon as ASCII. */
export function asciiNumbers(text: string): string {
  return asciiForms(text, /[０-９／：]/gu);
}

/** Full-width digits as ASCII; other characters as typed. */
export function asciiDigits(text: string): string {
  return asciiForms(text, /[０-９]/gu);
}

/** A text as typed (`raw`) and as patterns read it (`read`), cut in step. */
export class Phrase {
  raw: string;
  read: string;

  constructor(raw: string) {
    this.raw = raw;
    this.read = asciiNumbers(raw);
  }

  cut(start: number, end: number): void {
    const same = this.read === this.raw;
    this.raw = cutOut(this.raw, start, end);
    this.read = same ? this.raw : cutOut(this.read, start, end);
  }
}

export function cutOut(text: string, start: number, end: number): string {
  return text.slice(0, start) + text.slice(end);
}

/** Where position `at` lands once [start, end) is cut out. */
export function shiftPast(at: number, start: number, end: number): number {
  return at <= start ? at : at >= end ? at - (end - start) : start;
}

export function squeezeSpaces(text: string): string {
  return text.replace(/\s{2,}/gu, " ").trim();
}

export function dropPrefix(text: string, words: readonly string[]): string {
  const word = words.find((w) => text.startsWith(w));
  return word ? text.slice(word.length) : text;
}

export function dropSuffix(text: string, words: readonly string[]): string {
  const word = words.find((w) => text.endsWith(w));
  return word ? text.slice(0, -word.length) : text;
}

/** The end of a match of the sticky `pattern` at `at`, or `at` when it does not fit there. */
export function extendOver(pattern: RegExp, text: string, at: number): number {
  pattern.lastIndex = at;
  return pattern.test(text) ? pattern.lastIndex : at;
}
