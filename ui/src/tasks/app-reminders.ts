// The main window's reminders, over the store's task list. They outlive the
// tasks view: the next run after the view comes back replaces them.
import { appStore } from '../store/app';
import { createReminders, webNotifier } from './reminders';

export const appReminders = createReminders(() => appStore.get().tasks, webNotifier);
