// The text being taken apart. Patterns read numbers written with full-width
// digits, slash or colon (as Japanese input methods often type them) as their
// ASCII forms, and kanji numbers where they are numbers (numerals.ts), but a
// title keeps what the user typed: the two texts are cut in step.
//
// JavaScript's `\s` and `trim()` cover exactly the white-space set the
// document uses (U+0009–U+000D, U+0020, U+00A0, U+1680, U+2000–U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000, U+FEFF).

import { readNumerals } from "./numerals";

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

/**
 * A text as typed (`raw`) and as patterns read it (`read`), cut in step.
 * Positions are those of `read`; a kanji number may read longer or shorter
 * than it is written, so cuts go through the map back to the typed text.
 */
export class Phrase {
  raw: string;
  read: string;
  private at: number[] | null;

  /** `digitsOnly`: full-width slash and colon stay as typed. */
  constructor(raw: string, digitsOnly = false) {
    const form = readNumerals(raw);
    this.raw = raw;
    this.read = digitsOnly ? asciiDigits(form.read) : asciiNumbers(form.read);
    this.at = form.at;
  }

  cut(start: number, end: number): void {
    const at = this.at;
    this.read = cutOut(this.read, start, end);
    if (!at) {
      this.raw = cutOut(this.raw, start, end);
      return;
    }
    const [from, to] = [at[start], at[end]];
    this.raw = cutOut(this.raw, from, to);
    const shift = to - from;
    const kept = at.slice(0, start);
    for (let i = end; i < at.length; i++) kept.push(at[i] - shift);
    this.at = kept;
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
