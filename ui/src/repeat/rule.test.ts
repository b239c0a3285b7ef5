// Which stored rules a task repeats by, and how the rows word them.
import { describe, expect, it } from 'vitest';
import { readRule, repeatLabel, writeRule } from './rule';

describe('a stored repeat', () => {
  it.each([
    ['FREQ=DAILY', '毎日'],
    ['FREQ=DAILY;INTERVAL=2', '2日ごと'],
    ['FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR', '平日'],
    ['FREQ=WEEKLY;BYDAY=MO,TH', '毎週 月・木'],
    ['FREQ=WEEKLY;BYDAY=TH,MO', '毎週 月・木'],
    ['FREQ=WEEKLY;BYDAY=SA,SU', '毎週 土・日'],
    ['FREQ=WEEKLY;INTERVAL=2;BYDAY=FR', '隔週 金'],
    ['FREQ=WEEKLY;INTERVAL=3;BYDAY=FR', '3週ごと 金'],
    ['FREQ=WEEKLY', '毎週'],
    ['FREQ=MONTHLY;BYMONTHDAY=25', '毎月25日'],
    ['FREQ=MONTHLY;BYMONTHDAY=-1', '毎月末'],
    ['FREQ=MONTHLY;BYDAY=2TU', '毎月 第2火曜'],
    ['FREQ=MONTHLY;BYDAY=-1FR', '毎月 最終金曜'],
    ['FREQ=YEARLY;BYMONTH=8;BYMONTHDAY=10', '毎年 8月10日'],
    ['RRULE:FREQ=WEEKLY;BYDAY=TH', '毎週 木'],
    ['freq=weekly;byday=th', '毎週 木'],
    ['FREQ=WEEKLY;BYDAY=TH;UNTIL=20251231', '毎週 木'],
    ['FREQ=WEEKLY;WKST=SU;BYDAY=TH', '毎週 木'],
  ])('%s reads as %s', (rule, label) => {
    expect(repeatLabel(rule)).toBe(label);
  });

  it.each([
    ['no value', undefined],
    ['not text', { FREQ: 'DAILY' }],
    ['empty', ''],
    ['a phrase', '毎週木曜'],
    ['no frequency', 'BYDAY=TH'],
    ['a frequency of hours', 'FREQ=HOURLY'],
    ['a count, which needs a start the task does not keep', 'FREQ=DAILY;COUNT=3'],
    ['a set position', 'FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=-1'],
    ['a part given twice', 'FREQ=DAILY;FREQ=WEEKLY'],
    ['a weekday that is none', 'FREQ=WEEKLY;BYDAY=XX'],
    ['a day of the month out of range', 'FREQ=MONTHLY;BYMONTHDAY=32'],
    ['a zero interval', 'FREQ=DAILY;INTERVAL=0'],
    ['an ordinal in a weekly rule', 'FREQ=WEEKLY;BYDAY=2TU'],
    ['a yearly rule with a day but no month', 'FREQ=YEARLY;BYMONTHDAY=10'],
    ['a malformed end', 'FREQ=DAILY;UNTIL=tomorrow'],
  ])('does not repeat with %s', (_, value) => {
    expect(repeatLabel(value)).toBeNull();
  });

  it('writes back what it reads, parts in a fixed order', () => {
    expect(writeRule(readRule('BYDAY=2TU;FREQ=MONTHLY')!)).toBe('FREQ=MONTHLY;BYDAY=2TU');
    expect(writeRule(readRule('FREQ=YEARLY;BYMONTHDAY=10;BYMONTH=8;INTERVAL=2')!)).toBe('FREQ=YEARLY;INTERVAL=2;BYMONTH=8;BYMONTHDAY=10');
  });
});
