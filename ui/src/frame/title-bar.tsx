// The title bar: a drag region with the product name and five buttons. It
// holds the settings card's open state and tells the page whenever that
// state is shown or changes ("ts:overlay"), so the AI view can step aside.
import type { ComponentChildren, Ref } from 'preact';
import { useEffect, useId, useRef, useState } from 'preact/hooks';
import { raiseOverlay } from '../page-events';
import { appStore, useApp } from '../store/app';
import { deferred } from './deferred';
import { CollapseIcon, GearIcon, KeepExpandedIcon, LockIcon, PinIcon } from './icons';

/** The settings card's code, a chunk of its own, fetched when the card is first opened. */
const SettingsPanel = deferred(() => import('../settings/settings-panel').then((m) => m.SettingsPanel));

export interface TitleBarProps {
  locked: boolean;
  onToggleLock: () => void;
  onCollapse: () => void;
}

interface TitleButtonProps {
  /** "on" draws the pressed look, "alert" the red one. */
  state?: 'off' | 'on' | 'alert';
  tooltip: string;
  /** Accessible name. */
  label: string;
  /** What a screen reader says after the name and state, in place of the
   * tooltip, which repeats the name and the state (and, read from the web
   * view, would keep saying the state it had when first read). */
  hint?: string;
  pressed?: boolean;
  expanded?: boolean;
  buttonRef?: Ref<HTMLButtonElement>;
  onClick: () => void;
  children: ComponentChildren;
}

function TitleButton({ state = 'off', tooltip, label, hint, pressed, expanded, buttonRef, onClick, children }: TitleButtonProps) {
  const hintId = useId();
  return (
    <button
      ref={buttonRef}
      type="button"
      class={`title-button${state === 'off' ? '' : ` is-${state}`}`}
      title={tooltip}
      aria-label={label}
      aria-pressed={pressed}
      aria-expanded={expanded}
      aria-describedby={hint ? hintId : undefined}
      onClick={onClick}
    >
      {children}
      {hint && (
        <span id={hintId} hidden>
          {hint}
        </span>
      )}
    </button>
  );
}

export function TitleBar({ locked, onToggleLock, onCollapse }: TitleBarProps) {
  const alwaysOnTop = useApp((s) => s.config.alwaysOnTop === true);
  const autoCollapse = useApp((s) => s.config.autoCollapse === true);
  const [settingsOpen, setSettingsOpen] = useState(false);
  // Once opened, the card stays mounted while the bar lasts: closing it
  // keeps what it holds (a hotkey still being recorded).
  const settingsUsed = useRef(false);
  if (settingsOpen) settingsUsed.current = true;
  const gear = useRef<HTMLButtonElement>(null);
  useEffect(() => raiseOverlay('settings', settingsOpen), [settingsOpen]);
  // The card goes with the bar (collapse): it covers nothing any more.
  useEffect(() => () => raiseOverlay('settings', false), []);

  return (
    <header class="title-bar" role="toolbar" aria-label="タイトルバー" data-drag-region>
      <span class="title-dots" data-drag-region aria-hidden="true">
        <i data-drag-region />
        <i data-drag-region />
        <i data-drag-region />
      </span>
      <span class="title-name" data-drag-region>
        TESSARINDO
      </span>
      <span class="title-fill" data-drag-region />
      <TitleButton
        state={alwaysOnTop ? 'on' : 'off'}
        tooltip={alwaysOnTop ? '常に最前面: ON — 他のウィンドウの後ろへ隠れません' : '常に最前面: OFF'}
        label="常に最前面"
        hint="オンのとき、他のウィンドウの後ろへ隠れません"
        pressed={alwaysOnTop}
        onClick={() => appStore.setConfig({ alwaysOnTop: !alwaysOnTop })}
      >
        <PinIcon />
      </TitleButton>
      <TitleButton
        state={autoCollapse ? 'off' : 'on'}
        tooltip={autoCollapse ? '展開を固定: OFF — 離れると自動でアイコンへ収納します' : '展開を固定: ON — 自動で収納しません'}
        label="展開したまま固定"
        hint="オンのとき、自動でアイコンへ収納しません"
        pressed={!autoCollapse}
        onClick={() => appStore.setConfig({ autoCollapse: !autoCollapse })}
      >
        <KeepExpandedIcon />
      </TitleButton>
      <TitleButton
        state={locked ? 'alert' : 'off'}
        tooltip={locked ? 'ロックを解除' : '内容を隠す (Ctrl+Shift+L)'}
        label={locked ? 'ロックを解除' : '内容を隠す'}
        hint="Ctrl+Shift+L"
        pressed={locked}
        onClick={onToggleLock}
      >
        <LockIcon closed={locked} />
      </TitleButton>
      <TitleButton
        state={settingsOpen ? 'on' : 'off'}
        tooltip="設定"
        label="設定"
        expanded={settingsOpen}
        buttonRef={gear}
        onClick={() => setSettingsOpen(!settingsOpen)}
      >
        <GearIcon />
      </TitleButton>
      <TitleButton tooltip="パネルを閉じる" label="パネルを閉じる" onClick={onCollapse}>
        <CollapseIcon />
      </TitleButton>
      {settingsUsed.current && (
        <SettingsPanel.View open={settingsOpen} onClose={() => setSettingsOpen(false)} toggle={gear} />
      )}
    </header>
  );
}
