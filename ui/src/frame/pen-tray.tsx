// The pen tray: one marker pen per mode; the current one is lifted and uncapped.
import type { Mode } from '../store/records';
import { MARKERS } from './modes';
import './pen-tray.css';

export function PenTray({ mode, onSelect }: { mode: Mode; onSelect: (mode: Mode) => void }) {
  return (
    <nav class="pen-tray" aria-label="モード">
      {MARKERS.map((marker) => {
        const active = marker.mode === mode;
        return (
          <button
            type="button"
            key={marker.mode}
            class={`marker marker-${marker.mode}${active ? ' is-active' : ''}`}
            aria-label={marker.name}
            aria-pressed={active}
            onClick={() => onSelect(marker.mode)}
          >
            <span class="marker-tip" aria-hidden="true" />
            <span class="marker-cap" aria-hidden="true" />
            <span class="marker-body">{marker.label}</span>
          </button>
        );
      })}
    </nav>
  );
}
