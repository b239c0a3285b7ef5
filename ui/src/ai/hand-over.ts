// Text from the other modes (a memo selection, a task) arrives in the
// store's `aiDraft` together with a switch to AI mode. Whenever the draft
// holds text while the mode is "ai", it is handed to `copy` and the draft is
// cleared at once, without waiting for the copy.
import type { AppStore } from '../store/app-store';

export function watchHandOver(store: AppStore, copy: (text: string) => void): () => void {
  const check = () => {
    const { aiDraft, mode } = store.get();
    if (aiDraft === null || mode !== 'ai') return;
    store.setAiDraft(null);
    copy(aiDraft);
  };
  check();
  return store.subscribe((state, previous) => {
    if (state.aiDraft !== previous.aiDraft || state.mode !== previous.mode) check();
  });
}
