// While the settings card is open, Tab and Shift+Tab go round its own
// controls: past the last one the focus would fall silently into the view
// under the card. Tab on the card's toggle goes into the card.
import type { RefObject } from 'preact';
import { useEffect } from 'preact/hooks';
import { isTabKey } from '../frame/document-tab-ring';

const TABBABLE = 'button, input, select, textarea, a[href], [tabindex]:not([tabindex="-1"])';

function tabbables(root: Element): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(TABBABLE)].filter(
    (el) => !(el as HTMLButtonElement).disabled && el.tabIndex >= 0 && el.getClientRects().length > 0,
  );
}

export function useCardTabRing(card: RefObject<HTMLElement>, toggle: RefObject<HTMLElement>, open: boolean): void {
  useEffect(() => {
    if (!open) return undefined;
    const onKey = (e: KeyboardEvent) => {
      const root = card.current;
      if (!isTabKey(e) || e.defaultPrevented || e.ctrlKey || e.altKey || e.metaKey || !root) return;
      const stops = tabbables(root);
      if (document.activeElement === toggle.current && !e.shiftKey && stops.length > 0) {
        e.preventDefault();
        return void stops[0].focus();
      }
      // Focus elsewhere outside the card (a click put it there) moves as usual.
      if (!root.contains(document.activeElement)) return;
      const at = stops.indexOf(document.activeElement as HTMLElement);
      let next: HTMLElement | null = null;
      if (e.shiftKey && at <= 0) next = stops[stops.length - 1];
      else if (!e.shiftKey && at === stops.length - 1) next = stops[0];
      if (!next) return;
      e.preventDefault();
      next.focus();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [open]);
}
