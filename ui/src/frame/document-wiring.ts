// What the main frame does to the whole document: the colour theme on the
// root element, the keyboard shortcuts, and no file ever opened by a drop.
import { carriesFiles } from '../photos/image-files';
import type { AppStore } from '../store/app-store';
import { shortcutFor } from './keyboard';

export function wireDocument(store: AppStore): () => void {
  const root = document.documentElement;
  const applyTheme = () => root.setAttribute('data-theme', store.get().config.theme === 'dark' ? 'dark' : 'light');
  applyTheme();
  const stopTheme = store.subscribe((state, previous) => {
    if (state.config.theme !== previous.config.theme) applyTheme();
  });

  const onKey = (event: KeyboardEvent) => {
    const shortcut = shortcutFor(event);
    if (!shortcut) return;
    event.preventDefault();
    if ('mode' in shortcut) store.setMode(shortcut.mode);
    else store.nextMemo(shortcut.step);
  };
  // Views that take files handle them themselves; a file dropped anywhere
  // else must not reach the web view's default. Text keeps its default, so it
  // can be dragged within a page or into a field.
  const suppress = (event: DragEvent) => {
    if (carriesFiles(event.dataTransfer)) event.preventDefault();
  };

  document.addEventListener('keydown', onKey);
  document.addEventListener('dragover', suppress);
  document.addEventListener('drop', suppress);
  return () => {
    stopTheme();
    document.removeEventListener('keydown', onKey);
    document.removeEventListener('dragover', suppress);
    document.removeEventListener('drop', suppress);
  };
}
