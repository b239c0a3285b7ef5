// Keeps the native pane over its area while the pane is wanted: any layout
// change asks for a placement, and requests made within one animation frame
// collapse into a single placement in that frame (the last request wins).
import type { PaneBounds } from '../bridge/commands';

/** Below this many CSS pixels in width or height the area is not placed. */
export const MIN_PANE_SIZE = 80;

/** The mode switch animates the sections; these catch the area's final place. */
export const SETTLE_TIMERS_MS = [250, 600, 1200] as const;

/** The area's rectangle in CSS pixels relative to the viewport, or null when it is too small. */
export function measurePane(area: Element): PaneBounds | null {
  const r = area.getBoundingClientRect();
  if (r.width < MIN_PANE_SIZE || r.height < MIN_PANE_SIZE) return null;
  return { x: r.left, y: r.top, width: r.width, height: r.height };
}

/**
 * Starts following `area`; `place` runs at most once per frame with the
 * measured rectangle. Returns the function that stops everything (pending
 * frame, size watching, listeners and timers).
 */
export function followPane(area: Element, place: (bounds: PaneBounds) => void): () => void {
  let frame = 0;
  const request = () => {
    cancelAnimationFrame(frame);
    frame = requestAnimationFrame(() => {
      frame = 0;
      const bounds = measurePane(area);
      if (bounds) place(bounds);
    });
  };
  const observer = new ResizeObserver(request);
  observer.observe(area);
  window.addEventListener('resize', request);
  // Captured, so a transition or animation ending anywhere in the document counts.
  document.addEventListener('transitionend', request, true);
  document.addEventListener('animationend', request, true);
  const timers = SETTLE_TIMERS_MS.map((ms) => setTimeout(request, ms));
  request();
  return () => {
    cancelAnimationFrame(frame);
    observer.disconnect();
    window.removeEventListener('resize', request);
    document.removeEventListener('transitionend', request, true);
    document.removeEventListener('animationend', request, true);
    for (const timer of timers) clearTimeout(timer);
  };
}
