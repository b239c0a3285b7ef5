// What the settings card's chips say and what a click on each changes to.
// Pure functions of the settings.
import type { Config } from '../store/records';

export const themeText = (theme: unknown) => (theme === 'dark' ? 'ダーク → ライト' : 'ライト → ダーク');
/** What a click on the theme chip does, in words: its arrow is hidden from screen readers. */
export const themeHint = (theme: unknown) => (theme === 'dark' ? 'ライトに切り替えます' : 'ダークに切り替えます');
export const nextTheme = (theme: unknown): Config['theme'] => (theme === 'dark' ? 'light' : 'dark');

export const autoCollapseText = (on: unknown) => (on === true ? 'ON' : 'OFF');

export function autostartText(busy: boolean, enabled: boolean): string {
  if (busy) return '確認中';
  return enabled ? '自動起動 ON' : '自動起動 OFF';
}

export const RECORDING_TEXT = 'キーを押す…';
export const hotkeyChipText = (recording: boolean, quickKey: string) => (recording ? RECORDING_TEXT : quickKey);

export const targetText = (target: unknown) => (target === 'task' ? 'タスク' : 'メモ');
export const nextTarget = (target: unknown): Config['quickTarget'] => (target === 'task' ? 'memo' : 'task');

const CALENDAR_TEXT: Record<Config['calendarAccess'], string> = {
  read: '読み取りのみ',
  create: '作成まで',
  edit: '作成と変更',
};
const CALENDAR_NEXT: Record<Config['calendarAccess'], Config['calendarAccess']> = {
  read: 'create',
  create: 'edit',
  edit: 'read',
};
const isCalendarAccess = (value: unknown): value is Config['calendarAccess'] =>
  typeof value === 'string' && Object.hasOwn(CALENDAR_TEXT, value);

/** An unknown value shows nothing; a click on it starts the cycle again at "read". */
export const calendarText = (access: unknown) => (isCalendarAccess(access) ? CALENDAR_TEXT[access] : '');
export const nextCalendarAccess = (access: unknown): Config['calendarAccess'] =>
  isCalendarAccess(access) ? CALENDAR_NEXT[access] : 'read';

export const opacityLabel = (opacity: number) => `透明度 ${opacity}%`;

/** The slider's value as the whole percent the setting holds. */
export const opacityFromSlider = (value: string) => Math.round(Number(value));

/** The hotkey summary at the foot of the card, one line each. */
export function hotkeySummary(quickKey: string): string[] {
  return [
    'Ctrl+Shift+Space … 表示 / 非表示',
    'Ctrl+Shift+1 … BOARD を最前面に出す',
    'Ctrl+Shift+2 … TASK / Ctrl+Shift+3 … AI',
    'Ctrl+Shift+L … 内容を隠す',
    `${quickKey} … クイック入力（上で変更できます）`,
  ];
}
