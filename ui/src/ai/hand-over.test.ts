import { describe, expect, it } from 'vitest';
import { startStore, useFakeClock } from '../testing/store-harness';
import { watchHandOver } from './hand-over';

describe('hand-over of aiDraft', () => {
  useFakeClock(Date.parse('2025-07-09T09:00:00'));

  it('copies the draft once AI mode and the draft meet, and clears it at once', async () => {
    const { store } = await startStore({ config: { mode: 'board' } }, { settle: true });
    const copied: string[] = [];
    const stop = watchHandOver(store, (text) => copied.push(text));

    // A draft outside AI mode waits for the mode.
    store.setAiDraft('明日15時 歯医者');
    expect(copied).toEqual([]);
    store.setMode('ai');
    expect(copied).toEqual(['明日15時 歯医者']);
    expect(store.get().aiDraft).toBeNull();

    // In AI mode a new draft goes out straight away; an empty text counts as text.
    for (const text of ['# 見出し\n- 行', '']) store.setAiDraft(text);
    expect(copied).toEqual(['明日15時 歯医者', '# 見出し\n- 行', '']);
    expect(store.get().aiDraft).toBeNull();

    stop();
    store.setAiDraft('after');
    expect(copied).toHaveLength(3);
  });

  it('a draft already waiting when the view starts in AI mode is handed over', async () => {
    const { store } = await startStore({ config: { mode: 'ai' } }, { settle: true });
    store.setAiDraft('waiting');
    const copied: string[] = [];
    watchHandOver(store, (text) => copied.push(text))();
    expect(copied).toEqual(['waiting']);
  });
});
