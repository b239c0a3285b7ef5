import { expect, it } from 'vitest';
import * as rows from './settings-rows';

// [what, computed, expected]
const table: Array<[string, unknown, unknown]> = [
  ['theme light', rows.themeText('light'), 'ライト → ダーク'],
  ['theme dark', rows.themeText('dark'), 'ダーク → ライト'],
  ['light goes dark', rows.nextTheme('light'), 'dark'],
  ['dark goes light', rows.nextTheme('dark'), 'light'],
  ['auto collapse on', rows.autoCollapseText(true), 'ON'],
  ['auto collapse off', rows.autoCollapseText(false), 'OFF'],
  ['autostart busy wins', rows.autostartText(true, true), '確認中'],
  ['autostart on', rows.autostartText(false, true), '自動起動 ON'],
  ['autostart off', rows.autostartText(false, false), '自動起動 OFF'],
  ['hotkey chip recording', rows.hotkeyChipText(true, 'Ctrl+Shift+N'), 'キーを押す…'],
  ['hotkey chip idle', rows.hotkeyChipText(false, 'Ctrl+Alt+K'), 'Ctrl+Alt+K'],
  ['target task', rows.targetText('task'), 'タスク'],
  ['target memo', rows.targetText('memo'), 'メモ'],
  ['task goes memo', rows.nextTarget('task'), 'memo'],
  ['memo goes task', rows.nextTarget('memo'), 'task'],
  ['calendar read', rows.calendarText('read'), '読み取りのみ'],
  ['calendar create', rows.calendarText('create'), '作成まで'],
  ['calendar edit', rows.calendarText('edit'), '作成と変更'],
  ['calendar unknown shows nothing', rows.calendarText('delete'), ''],
  ['calendar inherited key is no value', rows.calendarText('toString'), ''],
  ['read goes create', rows.nextCalendarAccess('read'), 'create'],
  ['create goes edit', rows.nextCalendarAccess('create'), 'edit'],
  ['edit goes read', rows.nextCalendarAccess('edit'), 'read'],
  ['unknown goes read', rows.nextCalendarAccess('delete'), 'read'],
  ['opacity label', rows.opacityLabel(85), '透明度 85%'],
  ['slider value is whole', rows.opacityFromSlider('72.6'), 73],
  ['slider minimum', rows.opacityFromSlider('50'), 50],
];

it.each(table)('%s', (_what, computed, expected) => {
  expect(computed).toBe(expected);
});

it('three clicks on the calendar chip return it to its first value', () => {
  let access: unknown = 'create';
  for (let i = 0; i < 3; i++) access = rows.nextCalendarAccess(access);
  expect(access).toBe('create');
});

it('the hotkey summary ends with the current quick key', () => {
  expect(rows.hotkeySummary('Ctrl+Alt+K')).toEqual([
    'Ctrl+Shift+Space … 表示 / 非表示',
    'Ctrl+Shift+1 … BOARD を最前面に出す',
    'Ctrl+Shift+2 … TASK / Ctrl+Shift+3 … AI',
    'Ctrl+Shift+L … 内容を隠す',
    'Ctrl+Alt+K … クイック入力（上で変更できます）',
  ]);
});
