// Animates the window's size in physical pixels, one applied step at a time,
// until it arrives or a newer animation takes over.
import type { PhysicalSize } from '../bridge/shell';

export type Easing = (t: number) => number;

/** Collapsing. */
export const easeInOutCubic: Easing = (t) => (t < 0.5 ? 4 * t * t * t : 1 - (-2 * t + 2) ** 3 / 2);
/** Expanding. */
export const easeOutQuint: Easing = (t) => 1 - (1 - t) ** 5;

export const STEP_PAUSE_MS = 16;

export interface SizeAnimation {
  from: PhysicalSize;
  to: PhysicalSize;
  durationMs: number;
  easing: Easing;
  /** False once a newer request has superseded this one. */
  current: () => boolean;
  /** Sets the physical size; resolves once the shell has applied it. */
  setSize: (size: PhysicalSize) => Promise<unknown>;
}

export const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Resolves true when the animation completed, false when it was superseded. */
export async function animateSize(a: SizeAnimation): Promise<boolean> {
  const start = performance.now();
  while (a.current()) {
    const t = Math.min(1, (performance.now() - start) / a.durationMs);
    const e = a.easing(t);
    await a.setSize({
      width: Math.round(a.from.width + (a.to.width - a.from.width) * e),
      height: Math.round(a.from.height + (a.to.height - a.from.height) * e),
    });
    if (t >= 1) return true;
    await wait(STEP_PAUSE_MS);
  }
  return false;
}
