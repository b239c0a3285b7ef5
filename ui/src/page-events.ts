// The one event the document raises inside its own page, never through the
// back end: "ts:overlay", whose detail says whether an overlay (the settings
// card) covers the window, so the AI view can hide its native pane.
const OVERLAY = 'ts:overlay';

// The last state raised, for a view built while an overlay is already open
// (the AI view comes back after a lock or a collapse with the card still up).
let overlayOpen = false;

export function raiseOverlay(open: boolean): void {
  overlayOpen = open;
  window.dispatchEvent(new CustomEvent<boolean>(OVERLAY, { detail: open }));
}

export function isOverlayOpen(): boolean {
  return overlayOpen;
}

export function onOverlay(handler: (open: boolean) => void): () => void {
  const listener = (event: Event) => handler((event as CustomEvent<unknown>).detail === true);
  window.addEventListener(OVERLAY, listener);
  return () => window.removeEventListener(OVERLAY, listener);
}
