// Puts the keyboard focus back on what opened a card, menu or viewer when it
// closes, so a keyboard user goes on where they were. Only when the focus
// would otherwise be lost: inside the closing part, or nowhere (the page
// itself). A click that moved the focus elsewhere keeps it there.
import type { RefObject } from 'preact';
import { useLayoutEffect } from 'preact/hooks';

/** While `open`, remembers the element focused when it opened; on closing, focuses it again. */
export function useFocusReturn(part: RefObject<Element>, open = true): void {
  useLayoutEffect(() => {
    if (!open) return undefined;
    const opener = document.activeElement;
    return () => {
      const now = document.activeElement;
      const lost = !now || now === document.body || part.current?.contains(now) === true;
      if (lost && opener instanceof HTMLElement && opener !== document.body && opener.isConnected) {
        opener.focus({ preventScroll: true });
      }
    };
  }, [open]);
}
