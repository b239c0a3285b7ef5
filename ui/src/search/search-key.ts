// Ctrl+Shift+F anywhere in the main document opens the search card. The
// key is taken at the document before any element sees it, so the memo
// editor's own Ctrl+F does not open the find bar as well.
import { openSearch } from './search-opener';

type Keys = Pick<KeyboardEvent, 'ctrlKey' | 'shiftKey' | 'altKey' | 'metaKey' | 'code' | 'key'>;

/** The letter as the layout types it; on a layout without Latin letters, the physical F key. */
export function isSearchKey(e: Keys): boolean {
  if (!e.ctrlKey || !e.shiftKey || e.altKey || e.metaKey) return false;
  return /^[a-z]$/i.test(e.key) ? e.key.toLowerCase() === 'f' : e.code === 'KeyF';
}

export function wireSearchKey(): () => void {
  const onKey = (event: KeyboardEvent) => {
    if (!isSearchKey(event) || event.isComposing) return;
    event.preventDefault();
    event.stopPropagation();
    openSearch();
  };
  document.addEventListener('keydown', onKey, true);
  return () => document.removeEventListener('keydown', onKey, true);
}
