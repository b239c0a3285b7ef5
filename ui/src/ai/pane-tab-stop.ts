// The browser pane's page as one stop in the document's Tab order, at the
// place of the area it covers: Tab on the control before the area goes to
// the page's first control, Shift+Tab on the control after it to the page's
// last, and Tab leaving the page at either end (the back end says so) comes
// back to the control on that side. The pane is a web view of its own, which
// the engine's Tab never reaches; the focus is set on the control before the
// keyboard moves, so a screen reader hears the control and nothing between.
import { browserFocus } from '../bridge/commands';
import { onBrowserTab } from '../bridge/events';
import { isTabKey, tabStops } from '../frame/document-tab-ring';

function beside(area: HTMLElement, doc: Document) {
  const stops = tabStops(doc);
  const next = stops.findIndex((s) => !!(area.compareDocumentPosition(s) & Node.DOCUMENT_POSITION_FOLLOWING));
  const at = next === -1 ? stops.length : next;
  return { stops, before: stops[at - 1], after: stops[at] };
}

export function wirePaneTabStop(area: HTMLElement, doc: Document = document): () => void {
  const onKey = (e: KeyboardEvent) => {
    if (!isTabKey(e) || e.defaultPrevented || e.ctrlKey || e.altKey || e.metaKey || e.isComposing) return;
    const { before, after } = beside(area, doc);
    if (!(e.shiftKey ? after : before) || doc.activeElement !== (e.shiftKey ? after : before)) return;
    e.preventDefault();
    browserFocus(e.shiftKey ? 'last' : 'first').catch(() => {
      // No page to go to: on past it, as if it were not there.
      (e.shiftKey ? before : after)?.focus();
    });
  };
  // Ahead of the document's own Tab ring, which then leaves the key alone.
  doc.addEventListener('keydown', onKey, true);
  const unlisten = onBrowserTab((direction) => {
    const { stops, before, after } = beside(area, doc);
    const target = direction === 'forward' ? (after ?? stops[0]) : (before ?? stops[stops.length - 1]);
    // Taken anew even when it kept the focus meanwhile: the screen reader
    // hears of a focus only as it moves.
    if (target && target === doc.activeElement) target.blur();
    target?.focus();
    void browserFocus('document').catch(() => undefined);
  });
  return () => {
    doc.removeEventListener('keydown', onKey, true);
    unlisten();
  };
}
