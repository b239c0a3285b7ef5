// The one event the document raises inside its own page, never through the
// back end: "ts:overlay", whose detail says whether an overlay (the settings
// card, the search card) covers the window, so the AI view can hide its
// native pane. Each overlay reports under its own name; the pane may come
// back only when none is left open.
const OVERLAY = 'ts:overlay';
const openOverlays = new Set<string>();

export function raiseOverlay(name: string, open: boolean): void {
  if (open) openOverlays.add(name);
  else openOverlays.delete(name);
  window.dispatchEvent(new CustomEvent<boolean>(OVERLAY, { detail: openOverlays.size > 0 }));
}

/** Whether an overlay is open now, for a view built while one is (the AI view after a lock or a collapse). */
export function isOverlayOpen(): boolean {
  return openOverlays.size > 0;
}

export function onOverlay(handler: (open: boolean) => void): () => void {
  const listener = (event: Event) => handler((event as CustomEvent<unknown>).detail === true);
  window.addEventListener(OVERLAY, listener);
  return () => window.removeEventListener(OVERLAY, listener);
}
