// The memo board (BOARD mode): top bar, folder panel or find bar, editor,
// photo strip and foot bar, with the context menu above and the photo viewer
// and drop zone over it all. Data lives in the store; only screen state here.
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { Announcer } from '../frame/announcer';
import { ContextMenu } from './context-menu';
import { EncodingNotice } from './encoding-notice';
import { findMatches, wrapPosition } from './find-in-page';
import { FindBar } from './find-bar';
import { FolderPanel } from './folder-panel';
import { FootBar } from './foot-bar';
import { MemoEditor, type EditorHandle } from './memo-editor';
import { boardPageStates } from './page-states';
import { hasFreshCandidate, openTitles, planTaskify, selectionTasks, taskifyButtonText, taskifyPanelText } from './taskify';
import { TopBar } from './top-bar';
import { useSettled } from './use-settled';
import { useTimedText } from './use-timed-text';
import type { ParsedTask } from '../phrase';
import { carriesFiles, imageFilesOf } from '../photos/image-files';
import { createPhotoController, isFull } from '../photos/photo-controller';
import { PhotoConfirm, PhotoStrip, PhotoViewer } from '../photos/photo-strip';
import { usePhotoPaste } from '../photos/use-photo-paste';
import { useReveal } from '../search/reveal';
import { appStore, useApp } from '../store/app';
import { seenText } from '../store/line-endings';
import type { Memo } from '../store/records';
import { canAddMemo } from './memo-limit';
import { useSelector } from '../store/use-store';
import './board.css';
import '../photos/photos.css';

const FLASH_MS = 1800;
const PANEL_MESSAGE_MS = 2200;

function addTasks(tasks: ParsedTask[]) {
  for (const t of tasks) {
    appStore.addTask(t.title, t.due, t.due ? { allDay: t.allDay, dueTime: t.dueTime, repeat: t.repeat } : undefined);
  }
}

export function BoardView() {
  const folders = useApp((s) => s.folders);
  const memos = useApp((s) => s.memos);
  const activeMemoId = useApp((s) => s.activeMemoId);
  const activeFolderId = useApp((s) => s.activeFolderId);
  const tasks = useApp((s) => s.tasks);
  const notice = useApp((s) => s.notice);

  const [panelOpen, setPanelOpen] = useState(false);
  const [findOpen, setFindOpen] = useState(false);
  const [query, setQuery] = useState('');
  const [position, setPosition] = useState(-1);
  const [menu, setMenu] = useState<{ x: number; y: number; text: string } | null>(null);
  const [dropping, setDropping] = useState(false);
  const [viewing, setViewing] = useState<string | null>(null);
  const [confirming, setConfirming] = useState<string | null>(null);
  const [saved, flashSaved] = useTimedText(FLASH_MS);
  const [taskifyLabel, showTaskifyLabel] = useTimedText(FLASH_MS);
  const [panelMessage, showPanelMessage] = useTimedText(PANEL_MESSAGE_MS);

  const root = useRef<HTMLDivElement>(null);
  const editor = useRef<EditorHandle>(null);
  const findInput = useRef<HTMLInputElement>(null);

  const memo = memos.find((m) => m.id === activeMemoId) ?? memos[0];
  const folder = folders.find((f) => f.id === activeFolderId) ?? folders[0];
  const pages = useMemo(
    () => memos.filter((m) => m.folderId === activeFolderId).sort((a, b) => a.order - b.order),
    [memos, activeFolderId],
  );
  const unreadable = useApp((s) => (memo ? s.unreadablePages[memo.id] : undefined));
  const text = unreadable ? (unreadable.shiftJis ?? '') : (memo?.content ?? '');
  const open = useMemo(() => openTitles(tasks), [tasks]);
  const canTaskify = useSettled(() => hasFreshCandidate(text, open), false, [text, open]);
  const pageCandidates = useSettled(
    () => new Map(panelOpen ? pages.map((m) => [m.id, hasFreshCandidate(m.content, open)]) : []),
    new Map<number, boolean>(),
    [panelOpen, pages, open],
  );
  // What the editor shows and the count counts: the lines without the CRs of CR LF endings.
  const seen = useMemo(() => seenText(text), [text]);
  const matches = useMemo(() => findMatches(seen, query), [seen, query]);
  const current = findOpen && position >= 0 && position < matches.length ? matches[position] : -1;
  useEffect(() => boardPageStates.forgetAllBut(memos.map((m) => m.id)), [memos]);

  const photos = useMemo(() => createPhotoController(), []);
  const photoState = useSelector(photos, (s) => s);
  useEffect(() => () => photos.dispose(), [photos]);
  useEffect(() => {
    photos.start(memo.id);
    setPosition(-1);
  }, [photos, memo.id]);
  usePhotoPaste(photos);
  useReveal('page', ({ memoId, start, end }) => {
    if (memoId !== memo.id) return false;
    setPanelOpen(false);
    // The editor is shown (panel closed, section active) by the next frame.
    requestAnimationFrame(() => editor.current?.select(start, end));
    return true;
  });

  const openFind = () => {
    setFindOpen(true);
    requestAnimationFrame(() => findInput.current?.focus());
  };
  // Stepping keeps the focus in the find field, so a second Enter steps
  // again instead of typing into the page.
  const goTo = (k: number) => {
    const next = wrapPosition(k, matches.length);
    if (next === null) return;
    setPosition(next);
    editor.current?.reveal(matches[next], matches[next] + query.length);
  };
  // Closing hands the current match to the editor as its selection.
  const closeFind = () => {
    setFindOpen(false);
    if (current >= 0) editor.current?.select(current, current + query.length);
    else editor.current?.focus();
  };
  const taskify = (source: Memo) => {
    const { fresh, skipped } = planTaskify(source.content, open);
    addTasks(fresh);
    showPanelMessage(taskifyPanelText(fresh.length, skipped));
    showTaskifyLabel(taskifyButtonText(fresh.length, skipped));
  };
  const togglePanel = () => setPanelOpen(!panelOpen);
  // The new page is shown and takes the typing: the focus leaves the button,
  // so a space typed next cannot press it again. Where the page went is said
  // (and shown again in the panel should it be opened at once).
  const addMemo = () => {
    const before = appStore.get().activeMemoId;
    appStore.addMemo();
    const added = appStore.get().memos.find((m) => m.id === appStore.get().activeMemoId);
    if (!added || added.id === before) return;
    setPanelOpen(false);
    showPanelMessage(`「${added.name}」を追加しました`);
    requestAnimationFrame(() => editor.current?.focus());
  };

  const viewed = photoState.items.find((i) => i.name === viewing);
  const confirmed = photoState.items.some((i) => i.name === confirming);

  return (
    <div
      ref={root}
      class="board-view"
      onClick={() => menu && setMenu(null)}
      onDragOver={(e) => {
        if (!carriesFiles(e.dataTransfer)) return;
        e.preventDefault();
        setDropping(true);
      }}
      onDragLeave={(e) => {
        if (!root.current?.contains(e.relatedTarget as Node | null)) setDropping(false);
      }}
      onDrop={(e) => {
        const files = imageFilesOf(e.dataTransfer);
        if (files.length === 0 && !carriesFiles(e.dataTransfer)) return;
        e.preventDefault();
        setDropping(false);
        void photos.add(files);
      }}
    >
      <TopBar
        findOpen={findOpen}
        panelOpen={panelOpen}
        canTaskify={canTaskify}
        taskifyLabel={taskifyLabel}
        saved={saved !== ''}
        onFind={() => (findOpen ? closeFind() : openFind())}
        onTaskify={() => memo && taskify(memo)}
        onSave={() => void appStore.saveMemoNow().then((saved) => saved && flashSaved('1'))}
        onPanel={togglePanel}
      />
      {panelOpen && (
        <FolderPanel
          folders={folders}
          activeFolderId={activeFolderId}
          pages={pages}
          memoCount={memos.length}
          activeMemoId={memo?.id ?? -1}
          message={panelMessage}
          candidates={pageCandidates}
          onTaskify={taskify}
          onAddMemo={addMemo}
          onOpenPage={(id) => {
            appStore.switchMemo(id);
            setPanelOpen(false);
            // The editor shows again by the next frame; the page is there to be written.
            requestAnimationFrame(() => editor.current?.focus());
          }}
          onClose={() => setPanelOpen(false)}
        />
      )}
      <div class="board-page-area" hidden={panelOpen}>
        {findOpen && (
          <FindBar
            inputRef={findInput}
            query={query}
            count={matches.length}
            position={position}
            onQuery={(q) => {
              setQuery(q);
              setPosition(-1);
            }}
            onStep={goTo}
            onClose={closeFind}
          />
        )}
        {unreadable && <EncodingNotice id={memo.id} shiftJis={unreadable.shiftJis} />}
        <MemoEditor
          memoId={memo?.id ?? -1}
          name={memo?.name ?? ''}
          text={text}
          match={current >= 0 ? [current, current + query.length] : null}
          readOnly={unreadable !== undefined}
          handle={editor}
          states={boardPageStates}
          onText={appStore.setMemoContent}
          onFind={openFind}
          onMenu={(x, y, selected) => {
            const box = root.current!.getBoundingClientRect();
            setMenu({ x: x - box.left, y: y - box.top, text: selected });
          }}
        />
        <PhotoStrip
          items={photoState.items}
          busy={photoState.busy}
          notice={photoState.notice}
          onOpen={setViewing}
          onAskRemove={setConfirming}
        />
        <div class="live-slot" role="status">
          {notice && (
            <div class="board-notice">
              <span class="board-notice-text">{notice}</span>
              <button type="button" class="board-notice-close" aria-label="お知らせを閉じる" onClick={appStore.clearNotice}>
                ×
              </button>
            </div>
          )}
        </div>
        {confirmed && (
          <PhotoConfirm
            onRemove={() => {
              void photos.remove(confirming!);
              setConfirming(null);
            }}
            onCancel={() => setConfirming(null)}
          />
        )}
        <FootBar
          pages={pages}
          activeId={memo?.id ?? -1}
          folderName={folder?.name ?? ''}
          length={seen.length}
          canAddMemo={canAddMemo(memos.length)}
          canAddPhoto={!isFull(photoState)}
          onAddMemo={addMemo}
          onAddPhoto={() => void photos.pick()}
          onPanel={togglePanel}
          onPage={appStore.switchMemo}
        />
      </div>
      {menu && (
        <ContextMenu
          x={menu.x}
          y={menu.y}
          onTasks={() => {
            addTasks(selectionTasks(menu.text));
            setMenu(null);
          }}
          onAi={() => {
            appStore.setAiDraft(menu.text.trim());
            appStore.setMode('ai');
            setMenu(null);
          }}
          onClose={() => setMenu(null)}
        />
      )}
      {viewed && <PhotoViewer item={viewed} onClose={() => setViewing(null)} />}
      {dropping && <div class="drop-zone">ここに写真を落として貼り付け</div>}
      <Announcer what="photos" text={photoState.busy ? '追加中…' : photoState.notice} />
      <Announcer what="board" text={(!panelOpen && panelMessage) || (saved ? '保存しました' : '')} />
    </div>
  );
}
