// The mode markers of the pen tray, in tray order.
import type { Mode } from '../store/records';

export interface Marker {
  mode: Mode;
  label: string;
  /** Accessible name. */
  name: string;
}

export const MARKERS: readonly Marker[] = [
  { mode: 'board', label: 'BOARD', name: 'ホワイトボード' },
  { mode: 'tasks', label: 'TASK', name: 'タスクリスト' },
  { mode: 'ai', label: 'AI', name: 'AIモード' },
];
