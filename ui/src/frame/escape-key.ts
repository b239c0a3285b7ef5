// Escape on a card, bar or panel puts it away. A control inside that took
// the Escape for itself (a field's own undo of an edit, say) has marked the
// event handled, and the card stays.
export function onEscape(close: () => void) {
  return (e: KeyboardEvent) => {
    if (e.key !== 'Escape' || e.defaultPrevented) return;
    e.preventDefault();
    close();
  };
}
