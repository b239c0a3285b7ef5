// Whether the last thing the user did was a key press rather than a press of
// the pointer: a field that takes a click's focus without a ring shows one
// when the keyboard brought the focus there. Listens from the first use on.
let keyboardLast = false;
let listening = false;

export function watchInputModality(): void {
  if (listening || typeof document === 'undefined') return;
  listening = true;
  document.addEventListener('keydown', () => void (keyboardLast = true), true);
  document.addEventListener('pointerdown', () => void (keyboardLast = false), true);
}

export const lastInputWasKeyboard = (): boolean => keyboardLast;
