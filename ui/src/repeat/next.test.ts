// The next occurrence after a tick, by the rule library, and the id it is filed under.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadRuleLibrary, nextDue, nextOccurrenceId } from './next';

beforeAll(() => loadRuleLibrary());

describe('the next occurrence', () => {
  // [rule, due of the done occurrence, today, next due]
  it.each([
    ['FREQ=WEEKLY;BYDAY=TH', '2025-07-10', '2025-07-09', '2025-07-17'],
    ['FREQ=WEEKLY;BYDAY=MO,TH', '2025-07-10', '2025-07-10', '2025-07-14'],
    ['FREQ=WEEKLY;INTERVAL=2;BYDAY=FR', '2025-07-11', '2025-07-11', '2025-07-25'],
    ['FREQ=DAILY', '2025-07-09', '2025-07-09', '2025-07-10'],
    ['FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR', '2025-07-11', '2025-07-11', '2025-07-14'],
    ['FREQ=MONTHLY;BYMONTHDAY=31', '2025-07-31', '2025-07-31', '2025-08-31'],
    ['FREQ=MONTHLY;BYMONTHDAY=31', '2025-08-31', '2025-08-31', '2025-10-31'],
    ['FREQ=MONTHLY;BYMONTHDAY=-1', '2026-01-31', '2026-01-31', '2026-02-28'],
    ['FREQ=MONTHLY;BYDAY=2TU', '2025-07-08', '2025-07-08', '2025-08-12'],
    ['FREQ=MONTHLY;BYDAY=-1FR', '2025-07-25', '2025-07-25', '2025-08-29'],
    ['FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29', '2028-02-29', '2028-02-29', '2032-02-29'],
    ['RRULE:FREQ=YEARLY;BYMONTH=8;BYMONTHDAY=10', '2025-08-10', '2025-08-10', '2026-08-10'],
    // Ticked late: the next day still to come, today included, never one already past.
    ['FREQ=WEEKLY;BYDAY=TH', '2025-06-26', '2025-07-09', '2025-07-10'],
    ['FREQ=DAILY', '2025-07-01', '2025-07-09', '2025-07-09'],
    // Without a due, from today.
    ['FREQ=WEEKLY;BYDAY=TH', undefined, '2025-07-10', '2025-07-17'],
  ])('%s, done on %s, ticked %s: %s', (rule, due, today, next) => {
    expect(nextDue(rule, due, today)).toBe(next);
  });

  it.each([['FREQ=WEEKLY;BYDAY=TH;UNTIL=20250716'], ['FREQ=SECONDLY'], ['FREQ=DAILY;COUNT=2'], [''], [42]])(
    'is none for %j',
    (rule) => {
      expect(nextDue(rule, '2025-07-10', '2025-07-10')).toBeUndefined();
    },
  );

  it('is filed under an id of the UUID form that is the same on every machine and differs by task', () => {
    const id = nextOccurrenceId('5b1c2c43-6b0a-4c38-9a53-2d1d1e0f0a01');
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(nextOccurrenceId('5b1c2c43-6b0a-4c38-9a53-2d1d1e0f0a01')).toBe(id);
    const ids = new Set(Array.from({ length: 1000 }, (_, i) => nextOccurrenceId(`task-${i}`)));
    expect(ids.size).toBe(1000);
    expect(nextOccurrenceId(id)).not.toBe(id);
  });
});
