// The main window's store, and the hook through which views read it.
import { createAppStore } from './app-store';
import type { AppState } from './records';
import { useSelector } from './use-store';

export const appStore = createAppStore();

/** Reads the selected part of the app state and redraws when it changes. */
export function useApp<T>(select: (state: AppState) => T, equal?: (a: T, b: T) => boolean): T {
  return useSelector(appStore, select, equal);
}
