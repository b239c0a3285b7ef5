// A text field's hint drawn by the document over the engine's placeholder.
// The engine hands a screen reader the placeholder as written, so an ellipsis
// is read out as dots (and aria-placeholder beside it goes unused). The
// field's placeholder holds the words alone (spokenHint), drawn transparent:
// it is what the reader says, and the reader needs a placeholder there to
// speak the field at all when Tab comes back to it. The hint as shown is
// drawn here, hidden from the reader, while the field is empty.
import type { ComponentChildren } from 'preact';
import './field-hint.css';

/** The hint as read aloud: its ellipses left out. */
export function spokenHint(hint: string): string {
  return hint
    .replace(/\.{2,}|…/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
}

/** Wraps the field; `empty` says whether it holds no text. */
export function FieldHint({ hint, empty, children }: { hint: string; empty: boolean; children: ComponentChildren }) {
  return (
    <span class="field-hint-box">
      {children}
      {empty && (
        <span class="field-hint" aria-hidden="true">
          {hint}
        </span>
      )}
    </span>
  );
}
