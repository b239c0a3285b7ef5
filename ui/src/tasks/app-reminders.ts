// The main window's reminders, over the store's task list. They outlive the
// tasks view, and follow every change of the list whether or not the view is
// shown: a task the quick window files while the panel is folded away is
// reminded too.
import { appStore } from '../store/app';
import { createReminders, webNotifier } from './reminders';

const reminders = createReminders(() => appStore.get().tasks, webNotifier);
let following = false;

/** Schedules afresh now (the view was created) and on every later change of the list. */
export function runReminders(): void {
  if (!following) {
    following = true;
    appStore.subscribe((state, previous) => {
      if (state.tasks !== previous.tasks) void reminders.run();
    });
  }
  void reminders.run();
}
