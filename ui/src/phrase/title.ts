// What is left of a phrase once its date and time are out.
import { type Phrase, dropPrefix, dropSuffix, squeezeSpaces } from "./text";

const PARTICLES = ["までに", "まで", "に"];

/**
 * Cuts the の that joined a date to a time that is already out, with the
 * particle that followed the time: 明日の10時に面談 is 面談. `at` is where the
 * date stood.
 */
export function dropJoiningNo(phrase: Phrase, at: number): void {
  const text = phrase.read;
  if (text[at] !== "の") return;
  const next = at + 1;
  const particle = PARTICLES.find((p) => text.startsWith(p, next));
  if (particle) phrase.cut(at, next + particle.length);
  else if (next === text.length || /\s/u.test(text[next])) phrase.cut(at, next);
}

/** One particle at most goes at each end, and white-space runs become one space. */
export function cleanTitle(text: string): string {
  const head = dropPrefix(text.trimStart(), ["の", ...PARTICLES]).trimStart();
  return squeezeSpaces(dropSuffix(head.trimEnd(), PARTICLES));
}
