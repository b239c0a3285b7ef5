// A text field's hint drawn by the document in place of the engine's
// placeholder. The engine hands a screen reader the placeholder attribute as
// written, so an ellipsis is read out as dots, and it ignores aria-placeholder
// beside that attribute. The field carries aria-placeholder with the words
// alone (spokenHint); the drawn hint, hidden from the reader, shows while the
// field is empty.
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
