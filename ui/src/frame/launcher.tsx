// The collapsed window: one button that expands on a click and moves the
// window when dragged.
import { useMemo } from 'preact/hooks';
import { startDragging } from '../bridge/shell';
import type { Mode } from '../store/records';
import { createLauncherGestures } from './launcher-gestures';
import './launcher.css';

export function Launcher({ mode, onExpand }: { mode: Mode; onExpand: (viaKeyboard: boolean) => void }) {
  const gestures = useMemo(() => createLauncherGestures(startDragging, onExpand), [onExpand]);
  return (
    <button
      type="button"
      class={`compact-launcher compact-${mode}`}
      aria-label="Tessarindoを開く"
      title="クリックで開く / ドラッグで移動"
      onPointerDown={(e) => {
        if (e.button === 0) gestures.press(e.screenX, e.screenY);
      }}
      onPointerMove={(e) => gestures.move(e.screenX, e.screenY)}
      onPointerUp={gestures.release}
      onPointerCancel={gestures.release}
      // A click made by a key (Enter, Space) carries no pointer detail.
      onClick={(e) => gestures.click(e.detail === 0)}
    >
      <span class="launcher-logo" aria-hidden="true">
        TS
      </span>
      <span class="launcher-bars" aria-hidden="true">
        <i />
        <i />
        <i />
      </span>
    </button>
  );
}
