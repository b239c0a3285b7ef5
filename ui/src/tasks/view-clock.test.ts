import { expect, it } from 'vitest';
import type { Task } from '../store/records';
import { nextChange } from './view-clock';

const at = (local: string) => new Date(local);
const timed = (due: string, dueTime: string): Task => ({ id: dueTime, title: 't', done: false, order: 1, due, dueTime, allDay: false });

it.each<[string, Task[], string]>([
  ['no tasks: local midnight', [], '2025-07-10T00:00:00'],
  ['a time later today: the end of its minute', [timed('2025-07-09', '10:30'), timed('2025-07-09', '11:00')], '2025-07-09T10:31:00'],
  ['a time already past: midnight', [timed('2025-07-09', '09:30')], '2025-07-10T00:00:00'],
  ['a time in the current minute: its end', [timed('2025-07-09', '10:00')], '2025-07-09T10:01:00'],
  ['a time just after midnight: midnight first', [timed('2025-07-10', '00:00')], '2025-07-10T00:00:00'],
  ['a time with allDay absent counts as all-day', [{ ...timed('2025-07-09', '10:30'), allDay: undefined }], '2025-07-10T00:00:00'],
])('%s', (_what, open, next) => {
  expect(nextChange(open, at('2025-07-09T10:00:30'))).toBe(at(next).getTime());
});
