// The AI mode: a small browser frame around the native browser pane. The
// view measures its pane area and has the back end lay the pane over it
// while the AI mode shows and no overlay covers the window, follows the
// pane's page addresses in its address field, and hands text from the other
// modes to the clipboard for pasting into the AI site.
import { useEffect, useRef, useState } from 'preact/hooks';
import { AddressBar } from './address-bar';
import { watchHandOver } from './hand-over';
import { copyToClipboard, useNotes } from './notes';
import { addressForPlacement, lastPaneAddress, paneAsked, rememberPaneAddress } from './pane-memory';
import { followPane } from './pane-placement';
import { wirePaneTabStop } from './pane-tab-stop';
import { SITES } from './sites';
import { hasText } from './text';
import { browserCurrentUrl, browserHide, browserNavigate, browserShow } from '../bridge/commands';
import { onBrowserDownload, onBrowserUrl } from '../bridge/events';
import { isOverlayOpen, onOverlay } from '../page-events';
import { appStore, useApp } from '../store/app';
import { failureText } from '../store/failure-text';
import type { AppState } from '../store/records';
import './ai-view.css';

const HANDED_OVER = 'BOARD の文章をコピーしました。Ctrl+V で貼れます';
const MEMO_COPIED = 'メモをコピーしました。Ctrl+V で貼れます';
const savedNote = (name: string) => `${name} を保存しました`;
const notSavedNote = (name: string, reason = '') => `${name} を保存できませんでした${reason ? `: ${reason}` : ''}`;

const activeMemoText = (s: AppState) => s.memos.find((m) => m.id === s.activeMemoId)?.content ?? '';

export function AiView() {
  const mode = useApp((s) => s.mode);
  // A boolean, so typing in the memo does not redraw this view.
  const canCopyMemo = useApp((s) => hasText(activeMemoText(s)));
  const [address, setAddress] = useState(lastPaneAddress);
  const [editing, setEditing] = useState(false);
  const [overlayOpen, setOverlayOpen] = useState(isOverlayOpen);
  const { error, info, setError, setInfo } = useNotes();
  const area = useRef<HTMLDivElement>(null);
  // Read by callbacks that outlive a render.
  const live = useRef({ address, editing, wanted: false });
  live.current.address = address;
  live.current.editing = editing;

  const wanted = mode === 'ai' && !overlayOpen;
  live.current.wanted = wanted;

  useEffect(() => {
    // What was raised between this view's first render and now counts too.
    setOverlayOpen(isOverlayOpen());
    return onOverlay(setOverlayOpen);
  }, []);
  useEffect(() => {
    const show = (url: string) => {
      rememberPaneAddress(url);
      if (!live.current.editing) setAddress(url);
    };
    // A view built anew over a pane that lives on shows the pane's page,
    // which may have moved on while no view was there to hear it.
    if (paneAsked()) browserCurrentUrl().then(show, () => {});
    return onBrowserUrl(show);
  }, []);

  useEffect(() => {
    if (!wanted || !area.current) return;
    const stop = followPane(area.current, (bounds) => {
      // Only the very first placement carries an address, so re-placing the
      // pane (after a mode switch, a fold or a lock) keeps the user's page.
      browserShow(bounds, addressForPlacement(live.current.address)).then(
        () => setError(''),
        (thrown) => setError(failureText(thrown)),
      );
    });
    return () => {
      stop();
      void browserHide().catch(() => {});
    };
  }, [wanted]);

  useEffect(() => (wanted && area.current ? wirePaneTabStop(area.current) : undefined), [wanted]);

  // Removal hides the pane even when it was not wanted at that moment.
  useEffect(
    () => () => {
      if (!live.current.wanted) void browserHide().catch(() => {});
    },
    [],
  );

  useEffect(
    () =>
      onBrowserDownload(({ name, saved, reason }) => setInfo(saved ? savedNote(name) : notSavedNote(name, reason))),
    [],
  );

  useEffect(() => watchHandOver(appStore, (text) => copyToClipboard(text, HANDED_OVER, setInfo)), []);

  const navigate = (text: string) => {
    setEditing(false);
    live.current.editing = false;
    browserNavigate(text).then(
      (url) => {
        setAddress(url);
        setError('');
      },
      (thrown) => setError(failureText(thrown)),
    );
  };

  const restore = () => {
    setEditing(false);
    live.current.editing = false;
    browserCurrentUrl().then(setAddress, () => {});
  };

  const note = error || info;
  return (
    <div class="ai-view">
      <AddressBar
        address={address}
        onAddress={setAddress}
        onEditing={(value) => {
          live.current.editing = value;
          setEditing(value);
        }}
        onNavigate={navigate}
        onRestore={restore}
      />
      <div class="ab-chips" role="group" aria-label="AIサイト">
        {SITES.map((site) => (
          <button key={site.label} type="button" class="ab-chip" onClick={() => navigate(site.url)}>
            {site.label}
          </button>
        ))}
        <button
          type="button"
          class="ab-chip ab-copy"
          title="開いているメモをコピーします。AI の入力欄で Ctrl+V"
          disabled={!canCopyMemo}
          onClick={() => copyToClipboard(activeMemoText(appStore.get()), MEMO_COPIED, setInfo)}
        >
          メモをコピー
        </button>
      </div>
      <div class="live-slot" role="status">
        {note && <p class={error ? 'ab-note err' : 'ab-note'}>{note}</p>}
      </div>
      <div class="browser-view" ref={area}>
        {overlayOpen && <p>設定を閉じると戻ります</p>}
      </div>
    </div>
  );
}
