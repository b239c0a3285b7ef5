// Ticking a repeating task: the next occurrence filed with the tick, once
// the rule library has loaded.
import { localDateString } from '../phrase';
import { loadRuleLibrary, nextDue, nextOccurrenceId, ruleLibraryLoaded } from '../repeat/next';
import { readRule } from '../repeat/rule';
import type { Task } from './records';
import { toggleTask } from './task-ops';

/** `toggleTask` with repeats: ticking a repeating task files the next one, unticking takes it back. */
export function tickTask(tasks: Task[], id: string, now: Date): Task[] | null {
  const today = localDateString(now);
  return toggleTask(tasks, id, now.toISOString(), (t) => nextDue(t.repeat, t.due, today), nextOccurrenceId);
}

const needsRules = (task: Task | undefined) => task !== undefined && !task.done && readRule(task.repeat) !== null;

/**
 * Runs `apply` at once, or, when it ticks a repeating task before the rule
 * library is there, as soon as the library has loaded (in call order with
 * other ticks that waited). A library that fails to load leaves the tick
 * without its next occurrence rather than lost.
 */
export function afterRules(tasks: readonly Task[], id: string, apply: () => void): void {
  if (ruleLibraryLoaded() || !needsRules(tasks.find((t) => t.id === id))) apply();
  else void loadRuleLibrary().then(apply, apply);
}

/** Starts loading the library when a list holds an open repeating task, so its tick is immediate. */
export function preloadRulesFor(tasks: readonly Task[]): void {
  if (!ruleLibraryLoaded() && tasks.some(needsRules)) void loadRuleLibrary().catch(() => {});
}
