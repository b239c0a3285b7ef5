// The one event the document raises inside its own page, never through the
// back end: "ts:overlay", whose detail says whether an overlay (the settings
// card) covers the window, so the AI view can hide its native pane.
const OVERLAY = 'ts:overlay';

export function raiseOverlay(open: boolean): void {
  window.dispatchEvent(new CustomEvent<boolean>(OVERLAY, { detail: open }));
}

export function onOverlay(handler: (open: boolean) => void): () => void {
  const listener = (event: Event) => handler((event as CustomEvent<unknown>).detail === true);
  window.addEventListener(OVERLAY, listener);
  return () => window.removeEventListener(OVERLAY, listener);
}
