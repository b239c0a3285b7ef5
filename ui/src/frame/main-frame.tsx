// The main window's whole surface: the start-up screen until the store has
// loaded, then either the launcher (collapsed) or the title bar, the storage
// alert and the lock panel or the mode sections with the pen tray.
import { useEffect, useLayoutEffect, useMemo, useRef } from 'preact/hooks';
import { outerSize, scaleFactor, setWindowOpacity, setWindowSize } from '../bridge/shell';
import { SearchCard } from '../search/search-host';
import { wireSearchKey } from '../search/search-key';
import { appStore, useApp } from '../store/app';
import type { Mode } from '../store/records';
import { useSelector } from '../store/use-store';
import { createCollapseController, type CollapseController } from './collapse-controller';
import { wireDocument } from './document-wiring';
import { wireFrame } from './frame-wiring';
import { Launcher } from './launcher';
import { LockPanel } from './lock-panel';
import { loadModeViews, ModeSurface, useModeViewReady } from './mode-surface';
import { PenTray } from './pen-tray';
import { markStartup } from './startup-marks';
import { StartupScreen } from './startup-screen';
import { StorageAlert } from './storage-alert';
import { TitleBar } from './title-bar';
import './frame.css';

/** Where the keyboard focus goes when the part that held it was swapped away. */
const FOCUS_AFTER_SWAP = ['.compact-launcher', '.lock-show', '.pen-tray .is-active'];

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));
const reducedMotion = () => matchMedia('(prefers-reduced-motion: reduce)').matches;

const shows = (target: EventTarget | null, selector: string) => target instanceof Element && target.matches(selector);

function createFrame(): CollapseController {
  return createCollapseController(
    { outerSize, scaleFactor, setSize: setWindowSize },
    {
      isLoaded: () => appStore.get().loaded,
      autoCollapse: () => appStore.get().config.autoCollapse === true,
      reducedMotion,
      nextFrame,
      documentFocused: () => document.hasFocus(),
    },
  );
}

function Content({ frame, mode, locked }: { frame: CollapseController; mode: Mode; locked: boolean }) {
  const storageError = useApp((s) => s.storageError);
  return (
    <div class={`frame-content${mode === 'ai' || locked ? ' is-terminal' : ''}`}>
      <TitleBar locked={locked} onToggleLock={frame.toggleLock} onCollapse={() => void frame.collapse(true)} />
      {/* There from the start, so a screen reader hears the alert when its text comes. */}
      <div class="storage-alert-region" role="alert">
        {storageError !== null && !locked && <StorageAlert message={storageError} onClose={appStore.clearStorageError} />}
      </div>
      {locked ? (
        <LockPanel onUnlock={frame.toggleLock} />
      ) : (
        <>
          <ModeSurface mode={mode} />
          <PenTray mode={mode} onSelect={appStore.setMode} />
          <SearchCard />
        </>
      )}
    </div>
  );
}

export function MainFrame() {
  const frame = useMemo(createFrame, []);
  const root = useRef<HTMLDivElement>(null);
  // Whether the focus inside the frame was put there by the keyboard (it
  // shows the focus ring): only then does it follow a swap of the surface.
  const keyboardFocus = useRef(false);
  const loaded = useApp((s) => s.loaded);
  const mode = useApp((s) => s.mode);
  // The content shows once the store has loaded and the current mode's view
  // has its code; until then the start-up screen stays.
  const viewReady = useModeViewReady(loaded ? mode : null);
  const showing = loaded && viewReady;
  const opacity = useApp((s) => s.config.opacity);
  const { collapsed, privacyLocked, motion } = useSelector(frame.state, (s) => s);
  // Opened with the pointer, the focus stays out of the panel, so that the
  // pointer leaving it folds it again; opened from the keyboard, the focus
  // goes on to the current pen.
  const expand = useMemo(
    () => (viaKeyboard: boolean) => {
      keyboardFocus.current = viaKeyboard;
      void frame.expand();
    },
    [frame],
  );

  // The shell draws the whole window at this opacity (see setWindowOpacity).
  useEffect(() => {
    const value = Number(opacity);
    if (Number.isFinite(value)) void setWindowOpacity(Math.min(100, Math.max(0, value)) / 100).catch(() => {});
  }, [opacity]);

  useEffect(() => {
    if (showing) markStartup('content-rendered');
  }, [showing]);

  // Runs after the first paint: the views' code is fetched now, while the
  // store loads, so that a mode switch shows its view at once. The search
  // and settings cards fetch theirs when first opened.
  useEffect(() => {
    void loadModeViews(appStore.get().mode);
  }, []);

  useEffect(() => {
    const unwireFrame = wireFrame(appStore, frame);
    const unwireDocument = wireDocument(appStore);
    const unwireSearch = wireSearchKey();
    return () => {
      unwireFrame();
      unwireDocument();
      unwireSearch();
    };
  }, [frame]);

  // Swapping launcher and content can remove the focused element without a
  // focusout; the frame must not go on believing it holds the focus.
  // A keyboard user lands on the launcher, the lock panel's button or the
  // current pen, and goes on from there; a pointer user's focus is left alone.
  useLayoutEffect(() => {
    if (root.current?.contains(document.activeElement)) return;
    frame.forgetFocus();
    if (!keyboardFocus.current || !document.hasFocus()) return;
    const next = FOCUS_AFTER_SWAP.map((s) => root.current?.querySelector<HTMLElement>(s)).find(Boolean);
    next?.focus({ preventScroll: true });
  }, [frame, collapsed, privacyLocked]);

  const classes = [
    'window',
    `mode-${mode}`,
    collapsed && 'is-collapsed',
    privacyLocked && 'is-privacy-locked',
    `motion-${motion}`,
  ].filter(Boolean);

  return (
    <div
      ref={root}
      class={classes.join(' ')}
      onPointerEnter={frame.pointerEntered}
      onPointerLeave={frame.pointerLeft}
      onPointerMove={frame.pointerMoved}
      onFocusIn={(e) => {
        keyboardFocus.current = shows(e.target, ':focus-visible');
        frame.focusEntered();
      }}
      onFocusOut={(e) => {
        if (!root.current?.contains(e.relatedTarget as Node | null)) frame.focusLeft();
      }}
    >
      {!showing ? (
        <StartupScreen />
      ) : collapsed ? (
        <Launcher mode={mode} onExpand={expand} />
      ) : (
        <Content frame={frame} mode={mode} locked={privacyLocked} />
      )}
    </div>
  );
}
