// Press, drag and click on the collapsed launcher: a short press expands the
// window, a press that travels 4 pixels moves it instead, and the click that
// ends such a drag is swallowed.

export const DRAG_THRESHOLD = 4;
/** After a drag, clicks are ignored for this long. */
export const DRAG_SETTLE_MS = 150;

export interface LauncherGestures {
  /** A press of the primary button at a screen position. */
  press(x: number, y: number): void;
  move(x: number, y: number): void;
  /** Release or cancel. */
  release(): void;
  /** The button's click; `viaKeyboard` for one made by Enter or Space. */
  click(viaKeyboard?: boolean): void;
}

export function createLauncherGestures(
  startDragging: () => Promise<unknown>,
  expand: (viaKeyboard: boolean) => void,
): LauncherGestures {
  let origin: { x: number; y: number } | null = null;
  let dragging = false;
  return {
    press(x, y) {
      origin = { x, y };
      dragging = false;
    },
    move(x, y) {
      if (!origin || dragging) return;
      if (Math.abs(x - origin.x) < DRAG_THRESHOLD && Math.abs(y - origin.y) < DRAG_THRESHOLD) return;
      origin = null;
      dragging = true;
      void startDragging()
        .catch(() => {
          dragging = false;
        })
        .finally(() => {
          setTimeout(() => (dragging = false), DRAG_SETTLE_MS);
        });
    },
    release() {
      origin = null;
    },
    click(viaKeyboard = false) {
      if (dragging) {
        dragging = false;
        return;
      }
      expand(viaKeyboard);
    },
  };
}
