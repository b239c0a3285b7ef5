// Whether the search card is open, who asked for it and where the focus goes
// back to. The card shows only while the frame shows the modes (it hosts
// the card); asked for at another time, nothing opens.
import { createStore } from '../store/create-store';

export interface SearchCardState {
  open: boolean;
  /** Counts the requests, so a second request puts the focus back in the open card. */
  asked: number;
}

export const searchCard = createStore<SearchCardState>({ open: false, asked: 0 });

let hosts = 0;
let returnTo: Element | null = null;

export function openSearch(): void {
  if (hosts === 0) return;
  const { open, asked } = searchCard.get();
  if (!open) returnTo = document.activeElement;
  searchCard.set({ open: true, asked: asked + 1 });
}

/** Closes the card; with `restoreFocus`, the focus goes back where it was when the card opened. */
export function closeSearch(restoreFocus: boolean): void {
  if (!searchCard.get().open) return;
  const back = returnTo;
  returnTo = null;
  if (restoreFocus) {
    if (back instanceof HTMLElement && back.isConnected && back !== document.body) back.focus();
    else (document.activeElement as HTMLElement | null)?.blur();
  }
  searchCard.set({ open: false });
}

/** Called by the component that shows the card while it is mounted; answers its removal. */
export function hostSearch(): () => void {
  hosts++;
  return () => {
    hosts--;
    returnTo = null;
    if (searchCard.get().open) searchCard.set({ open: false });
  };
}
