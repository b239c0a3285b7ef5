// How the settings card is put away besides its toggle button: Escape that
// nothing else took, and a press anywhere outside the card and that button
// (whose own click toggles the card).
import type { RefObject } from 'preact';
import { useEffect, useRef } from 'preact/hooks';
import { onEscape } from '../frame/escape-key';

export function useCardDismissal(open: boolean, keep: ReadonlyArray<RefObject<Element>>, close: () => void): void {
  const latest = useRef(close);
  latest.current = close;
  useEffect(() => {
    if (!open) return undefined;
    const onKey = onEscape(() => latest.current());
    const onPress = (event: PointerEvent) => {
      const target = event.target as Node | null;
      if (!keep.some((ref) => target && ref.current?.contains(target))) latest.current();
    };
    document.addEventListener('keydown', onKey);
    document.addEventListener('pointerdown', onPress, true);
    return () => {
      document.removeEventListener('keydown', onKey);
      document.removeEventListener('pointerdown', onPress, true);
    };
  }, [open]);
}
