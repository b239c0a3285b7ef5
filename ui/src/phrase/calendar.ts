// Local calendar arithmetic. Dates are midnights of local days; adding days
// goes through the Date constructor, so month and year ends and daylight
// saving changes carry over on their own.

/** Sunday first, as `Date.getDay()` numbers them. */
export const WEEKDAYS = "日月火水木金土";

export function pad2(n: number): string {
  return String(n).padStart(2, "0");
}

export function localDateString(date: Date): string {
  return `${String(date.getFullYear()).padStart(4, "0")}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}

export function clockText(hour: number, minute: number): string {
  return `${pad2(hour)}:${pad2(minute)}`;
}

/** Midnight of the local day of `d`, plus `days` calendar days. */
export function localDay(d: Date, days = 0): Date {
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() + days);
}

/** Day `day` of the month `months` after today's; a day beyond the month's end carries into the next. */
export function dayOfMonth(today: Date, months: number, day: number): Date {
  return new Date(today.getFullYear(), today.getMonth() + months, day);
}

/** The last day of the month `months` after today's. */
export function monthEnd(today: Date, months: number): Date {
  return dayOfMonth(today, months + 1, 0);
}

/** Days from today to the next weekday `w` strictly after today: 1 to 7. */
export function daysUntil(w: string, today: Date): number {
  return (WEEKDAYS.indexOf(w) - today.getDay() + 7) % 7 || 7;
}

/** Place in a week that runs Monday (0) to Sunday (6). */
function weekPlace(day: number): number {
  return (day + 6) % 7;
}

/** Weekday `w` of the week `weeks` after the current one (weeks run Monday to Sunday). */
export function dayOfWeek(w: string, today: Date, weeks: number): Date {
  return localDay(today, weekPlace(WEEKDAYS.indexOf(w)) - weekPlace(today.getDay()) + 7 * weeks);
}

/** Day `day` of month `month`, this year or, once passed, next year; overflow carries into the next month. */
export function monthDay(month: number, day: number, today: Date): Date | undefined {
  if (month < 1 || month > 12 || day < 1 || day > 31) return undefined;
  const thisYear = new Date(today.getFullYear(), month - 1, day);
  return thisYear < today ? new Date(today.getFullYear() + 1, month - 1, day) : thisYear;
}

/** The date exactly as written with its year, or undefined when that day does not exist. */
export function yearMonthDay(year: number, month: number, day: number): Date | undefined {
  const date = new Date(2000, 0, 1);
  date.setFullYear(year, month - 1, day); // the constructor would read years below 100 as 19xx
  return date.getMonth() === month - 1 && date.getDate() === day ? date : undefined;
}

/** The next day `day` that is today or later, in this month or the next; undefined when neither has it. */
export function nextDayNumbered(day: number, today: Date): Date | undefined {
  for (const months of today.getDate() <= day ? [0, 1] : [1]) {
    const date = dayOfMonth(today, months, day);
    if (date.getDate() === day) return date;
  }
  return undefined;
}

/** The same day `months` months on, or that month's last day when it is shorter. */
export function monthsLater(today: Date, months: number): Date {
  const end = monthEnd(today, months);
  return today.getDate() > end.getDate() ? end : dayOfMonth(today, months, today.getDate());
}
