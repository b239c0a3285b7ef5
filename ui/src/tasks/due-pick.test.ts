import { describe, expect, it } from 'vitest';
import { parseTaskPhrase } from '../phrase';
import { dueButtonLabel, NO_PICK, pickChip, pickFromButton, repeatChoices, taskFromInput, type Pick } from './due-pick';
import { chipDates, weekend } from './task-dates';

// Wednesday 9 July 2025, 10:00 local time.
const NOW = new Date(2025, 6, 9, 10, 0);
const picked = (date: string, time?: string): Pick =>
  time ? { date, allDay: false, time } : { ...NO_PICK, date };

describe('adding from the input line', () => {
  it.each<[string, string, Pick, ReturnType<typeof taskFromInput>]>([
    ['a parsed date and time', '明日15時 歯医者', NO_PICK,
      { title: '歯医者', due: '2025-07-10', options: { allDay: false, dueTime: '15:00' } }],
    ['a picked weekend beats a parsed date', '明日 買い物', picked('2025-07-12'),
      { title: '買い物', due: '2025-07-12', options: { allDay: true } }],
    ['a parsed time beats a picked time', '15時 会議', picked('2025-07-09', '18:30'),
      { title: '会議', due: '2025-07-09', options: { allDay: false, dueTime: '15:00' } }],
    ['a picked date and time', '会議', picked('2025-07-09', '18:30'),
      { title: '会議', due: '2025-07-09', options: { allDay: false, dueTime: '18:30' } }],
    ['a picked all-day date keeps no time', '会議', { date: '2025-07-20', allDay: true, time: '18:30' },
      { title: '会議', due: '2025-07-20', options: { allDay: true } }],
    ['no due at all', '牛乳を買う', NO_PICK, { title: '牛乳を買う' }],
    ['an empty title', '明日', NO_PICK, null],
    ['white space only', '　 ', picked('2025-07-09'), null],
    ['a repeat the phrase names', '毎週木曜 ゴミ', NO_PICK,
      { title: 'ゴミ', due: '2025-07-10', options: { allDay: true, repeat: 'FREQ=WEEKLY;BYDAY=TH' } }],
    ['a repeat chosen in the panel', '会議', { ...picked('2025-07-11'), repeat: 'FREQ=WEEKLY;INTERVAL=2;BYDAY=FR' },
      { title: '会議', due: '2025-07-11', options: { allDay: true, repeat: 'FREQ=WEEKLY;INTERVAL=2;BYDAY=FR' } }],
    ['the panel changes the phrase\'s repeat', '毎週木曜 ゴミ', { ...picked('2025-07-10'), repeat: 'FREQ=DAILY' },
      { title: 'ゴミ', due: '2025-07-10', options: { allDay: true, repeat: 'FREQ=DAILY' } }],
    ['the panel removes the phrase\'s repeat', '毎週木曜 ゴミ', { ...picked('2025-07-10'), repeat: null },
      { title: 'ゴミ', due: '2025-07-10', options: { allDay: true } }],
  ])('%s', (_, text, pick, expected) => {
    expect(taskFromInput(text, pick, NOW)).toEqual(expected);
  });
});

describe('the due button', () => {
  it.each<[string, Pick, string]>([
    ['', NO_PICK, '詳細を設定'],
    ['明日15時 歯医者', NO_PICK, '7/10 15:00'],
    ['明日', NO_PICK, '7/10 全日'],
    ['会議', picked('2025-11-05'), '11/5 全日'],
    ['会議', picked('2025-07-09', '18:30'), '7/9 18:30'],
    ['15時 会議', picked('2025-07-12', '18:30'), '7/12 15:00'],
    ['15時 会議', picked('2025-07-12'), '7/12 15:00'],
    ['毎週月・木 ジム', NO_PICK, '7/10 全日 ↻ 毎週 月・木'],
    ['毎週木曜 ゴミ', { ...picked('2025-07-10'), repeat: null }, '7/10 全日'],
  ])('reads %j with %j as %j', (text, pick, label) => {
    expect(dueButtonLabel(parseTaskPhrase(text, NOW), pick)).toBe(label);
  });

  it.each<[string, string, Pick, Pick]>([
    ['takes today without a parsed date', '会議', NO_PICK, picked('2025-07-09')],
    ['takes the parsed date, all-day', '金曜 会議', NO_PICK, picked('2025-07-11')],
    ['takes the parsed date and time', '明日15時 歯医者', NO_PICK, picked('2025-07-10', '15:00')],
    ['leaves an existing pick alone', '明日15時 歯医者', picked('2025-07-12'), picked('2025-07-12')],
  ])('%s', (_, text, pick, expected) => {
    expect(pickFromButton(pick, parseTaskPhrase(text, NOW), NOW)).toEqual(expected);
  });
});

describe('chips', () => {
  it('clicking the same chip twice leaves no pick; another chip moves the pick and resets all-day', () => {
    const today = chipDates(NOW)[0].date;
    const once = pickChip(NO_PICK, today);
    expect(once).toEqual(picked('2025-07-09'));
    expect(pickChip(once, today)).toEqual(NO_PICK);
    expect(pickChip(picked('2025-07-09', '18:30'), '2025-07-10')).toEqual({ date: '2025-07-10', allDay: true, time: '18:30' });
  });

  it.each<[string, Date, string[]]>([
    ['Wednesday 10:00', NOW, ['2025-07-09', '2025-07-10', '2025-07-12']],
    ['08:00 local picks that same date', new Date(2025, 6, 9, 8, 0), ['2025-07-09', '2025-07-10', '2025-07-12']],
    ['just after midnight', new Date(2025, 6, 10, 0, 1), ['2025-07-10', '2025-07-11', '2025-07-12']],
    ['a Saturday is its own weekend', new Date(2025, 6, 12, 23, 59), ['2025-07-12', '2025-07-13', '2025-07-12']],
    ['a Sunday looks six days ahead', new Date(2025, 6, 13, 12, 0), ['2025-07-13', '2025-07-14', '2025-07-19']],
    ['across a month and year end', new Date(2025, 11, 31, 9, 0), ['2025-12-31', '2026-01-01', '2026-01-03']],
  ])('on %s', (_, now, dates) => {
    expect(chipDates(now).map((c) => c.date)).toEqual(dates);
    expect(weekend(now)).toBe(dates[2]);
  });
});

describe('the repeat choices of the due panel', () => {
  it('offers the days of the picked date, and a rule the phrase named that is none of them', () => {
    expect(repeatChoices('2025-07-31').map((c) => [c.label, c.value])).toEqual([
      ['しない', ''],
      ['毎日', 'FREQ=DAILY'],
      ['平日', 'FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR'],
      ['毎週 木', 'FREQ=WEEKLY;BYDAY=TH'],
      ['隔週 木', 'FREQ=WEEKLY;INTERVAL=2;BYDAY=TH'],
      ['毎月31日', 'FREQ=MONTHLY;BYMONTHDAY=31'],
      ['毎年 7月31日', 'FREQ=YEARLY;BYMONTH=7;BYMONTHDAY=31'],
    ]);
    expect(repeatChoices('2025-07-10', 'FREQ=WEEKLY;BYDAY=MO,TH').at(-1)).toEqual({ value: 'FREQ=WEEKLY;BYDAY=MO,TH', label: '毎週 月・木' });
    expect(repeatChoices('2025-07-10', 'FREQ=WEEKLY;BYDAY=TH')).toHaveLength(7);
  });
});
