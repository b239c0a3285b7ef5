// Tab past the document's last control (or Shift+Tab before its first) goes
// round to the other end instead of out of the document: out there the web
// view's own container takes the focus, a stop with nothing to operate that
// a screen reader reads as "unavailable". The AI mode's page, a web view of
// its own, takes its turn in the middle (ai/pane-tab-stop.ts).
const TABBABLE =
  'button, input, select, textarea, a[href], [contenteditable="true"], [contenteditable=""], [tabindex]:not([tabindex="-1"])';

/** Tab or Shift+Tab: the engine gives Shift+Tab (the toolkit's ISO_Left_Tab) the key "Unidentified", its code stays Tab. */
export function isTabKey(e: Pick<KeyboardEvent, 'key' | 'code'>): boolean {
  return e.key === 'Tab' || e.code === 'Tab';
}

/** The controls Tab visits, in document order. */
export function tabStops(doc: Document): HTMLElement[] {
  return [...doc.querySelectorAll<HTMLElement>(TABBABLE)].filter(
    (el) =>
      el.tabIndex >= 0 &&
      !(el as HTMLButtonElement).disabled &&
      !el.closest('[inert]') &&
      el.getClientRects().length > 0 &&
      getComputedStyle(el).visibility !== 'hidden',
  );
}

export function wireDocumentTabRing(doc: Document = document): () => void {
  const onKey = (e: KeyboardEvent) => {
    if (!isTabKey(e) || e.defaultPrevented || e.ctrlKey || e.altKey || e.metaKey) return;
    const stops = tabStops(doc);
    if (stops.length === 0) return;
    const active = doc.activeElement;
    const nowhere = !active || active === doc.body;
    const at = nowhere ? -1 : stops.findIndex((s) => s === active || s.contains(active));
    let next: HTMLElement | undefined;
    if (e.shiftKey && (at === 0 || nowhere)) next = stops[stops.length - 1];
    else if (!e.shiftKey && (at === stops.length - 1 || nowhere)) next = stops[0];
    if (!next) return;
    e.preventDefault();
    next.focus();
  };
  doc.addEventListener('keydown', onKey);
  return () => doc.removeEventListener('keydown', onKey);
}
