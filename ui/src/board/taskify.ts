// Turning memo text into tasks: the candidates a text still offers, the
// results' labels, and the lines of a selection.
import { extractTasks, memoTasks, parseTaskPhrase, type ParsedTask } from '../phrase';
import type { Task } from '../store/records';

/** Trimmed titles of the tasks that are not done. */
export function openTitles(tasks: readonly Task[]): Set<string> {
  return new Set(tasks.filter((t) => !t.done).map((t) => String(t.title).trim()));
}

export interface TaskifyPlan {
  /** Candidates not yet among the open tasks, in order. */
  fresh: ParsedTask[];
  /** Candidates already open. */
  skipped: number;
}

export function planTaskify(text: string, open: ReadonlySet<string>, now: Date = new Date()): TaskifyPlan {
  const all = extractTasks(text, now);
  const fresh = all.filter((c) => !open.has(c.title.trim()));
  return { fresh, skipped: all.length - fresh.length };
}

/**
 * Whether the text offers at least one candidate not yet open: stops at the
 * first, so a long page is read whole only when it offers nothing.
 */
export function hasFreshCandidate(text: string, open: ReadonlySet<string>, now: Date = new Date()): boolean {
  for (const candidate of memoTasks(text, now)) if (!open.has(candidate.title.trim())) return true;
  return false;
}

/** The message of the folder panel after taskifying. */
export function taskifyPanelText(added: number, skipped: number): string {
  if (added > 0) return `${added}件をタスク化${skipped > 0 ? `(${skipped}件は追加済み)` : ''}`;
  return skipped > 0 ? 'すべて追加済み' : 'タスク候補なし';
}

/** The label the top bar's taskify button shows after taskifying. */
export function taskifyButtonText(added: number, skipped: number): string {
  if (added > 0) return `${added}件追加`;
  return skipped > 0 ? '追加済み' : '候補なし';
}

const LEADING_MARK = /^[-#]\s+/u;

/** The tasks a selected text converts to: one per line that keeps some text. */
export function selectionTasks(selected: string, now: Date = new Date()): ParsedTask[] {
  return selected
    .trim()
    .split('\n')
    .map((line) => line.replace(LEADING_MARK, '').trim())
    .filter((line) => line !== '')
    .map((line) => parseTaskPhrase(line, now));
}
