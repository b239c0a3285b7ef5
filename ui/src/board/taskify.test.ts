import { describe, expect, it } from 'vitest';
import type { Task } from '../store/records';
import { hasFreshCandidate, openTitles, planTaskify, selectionTasks, taskifyButtonText, taskifyPanelText } from './taskify';

/** Wednesday 9 July 2025, 10:00 local. */
const NOW = new Date(2025, 6, 9, 10);

const task = (title: string, done = false): Task => ({ id: title, title, done, order: 1 });

describe('candidates of a text', () => {
  it('leaves out the candidates that are open tasks, trimmed, and counts them', () => {
    const open = openTitles([task(' 牛乳を買う '), task('卵', true), task('パン')]);
    expect(open).toEqual(new Set(['牛乳を買う', 'パン']));
    const plan = planTaskify('- 牛乳を買う\n- 卵\n- パン\n- 明日15時 歯医者', open, NOW);
    expect(plan.fresh).toEqual([
      { title: '卵', allDay: true },
      { title: '歯医者', due: '2025-07-10', dueTime: '15:00', allDay: false },
    ]);
    expect(plan.skipped).toBe(2);
  });

  it('says whether a candidate is left, agreeing with the full plan', () => {
    const open = new Set(['牛乳を買う']);
    for (const text of ['', '- 牛乳を買う', '- 牛乳を買う\n- 卵', '明日 歯医者。', '   \n']) {
      expect(hasFreshCandidate(text, open, NOW), text).toBe(planTaskify(text, open, NOW).fresh.length > 0);
    }
  });

  it('finds nothing in an empty page', () => {
    expect(planTaskify('', new Set(), NOW)).toEqual({ fresh: [], skipped: 0 });
  });
});

describe('taskify labels', () => {
  const cases: Array<[number, number, string, string]> = [
    [1, 0, '1件をタスク化', '1件追加'],
    [2, 3, '2件をタスク化(3件は追加済み)', '2件追加'],
    [0, 2, 'すべて追加済み', '追加済み'],
    [0, 0, 'タスク候補なし', '候補なし'],
  ];
  it.each(cases)('%i new, %i skipped', (added, skipped, panel, button) => {
    expect(taskifyPanelText(added, skipped)).toBe(panel);
    expect(taskifyButtonText(added, skipped)).toBe(button);
  });
});

describe('selectionTasks', () => {
  const cases: Array<[string, string, Array<[string, string?]>]> = [
    ['one line', '牛乳', [['牛乳']]],
    ['marks followed by white space go', '- 牛乳\n# 見出し\n\n  ', [['牛乳'], ['見出し']]],
    ['a mark without white space stays', '-牛乳\n#タグ', [['-牛乳'], ['#タグ']]],
    ['full-width marks are not removed', '－ 牛乳', [['－ 牛乳']]],
    ['a line of only a mark is skipped', '- \n#\u3000\nパン', [['パン']]],
    ['due dates are read', '明日 歯医者', [['歯医者', '2025-07-10']]],
  ];
  it.each(cases)('%s', (_name, text, rows) => {
    const got = selectionTasks(text, NOW).map((t) => (t.due ? [t.title, t.due] : [t.title]));
    expect(got).toEqual(rows);
  });
});
