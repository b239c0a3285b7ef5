// Calendar dates the tasks view works with: YYYY-MM-DD strings in local time,
// compared as text.
import { localDateString } from '../phrase';

/** The local date `days` calendar days after `now`'s date. */
export function dayAfter(now: Date, days: number): string {
  return localDateString(new Date(now.getFullYear(), now.getMonth(), now.getDate() + days));
}

/** The coming Saturday; on a Saturday, that same day. */
export function weekend(now: Date): string {
  return dayAfter(now, (6 - now.getDay() + 7) % 7);
}

export type ChipKey = 'today' | 'tomorrow' | 'weekend';

/** The quick due chips, in the order they are shown. */
export function chipDates(now: Date): ReadonlyArray<{ key: ChipKey; label: string; date: string }> {
  return [
    { key: 'today', label: '今日', date: dayAfter(now, 0) },
    { key: 'tomorrow', label: '明日', date: dayAfter(now, 1) },
    { key: 'weekend', label: '週末', date: weekend(now) },
  ];
}
