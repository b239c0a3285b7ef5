// The title bar: a drag region with the product name and five buttons. It
// holds the settings card's open state and tells the page whenever that
// state is shown or changes ("ts:overlay"), so the AI view can step aside.
import { useEffect, useState } from 'preact/hooks';
import { raiseOverlay } from '../page-events';
import { appStore, useApp } from '../store/app';
import { SettingsPanel } from '../views/settings-panel';
import { CollapseIcon, GearIcon, KeepExpandedIcon, LockIcon, PinIcon } from './icons';

export interface TitleBarProps {
  locked: boolean;
  onToggleLock: () => void;
  onCollapse: () => void;
}

export function TitleBar({ locked, onToggleLock, onCollapse }: TitleBarProps) {
  const alwaysOnTop = useApp((s) => s.config.alwaysOnTop === true);
  const autoCollapse = useApp((s) => s.config.autoCollapse === true);
  const [settingsOpen, setSettingsOpen] = useState(false);
  useEffect(() => raiseOverlay(settingsOpen), [settingsOpen]);

  return (
    <header class="title-bar" data-drag-region>
      <span class="title-dots" data-drag-region aria-hidden="true">
        <i data-drag-region />
        <i data-drag-region />
        <i data-drag-region />
      </span>
      <span class="title-name" data-drag-region>
        TESSARINDO
      </span>
      <span class="title-fill" data-drag-region />
      <button
        type="button"
        class={`title-button${alwaysOnTop ? ' is-on' : ''}`}
        title={alwaysOnTop ? '常に最前面: ON — 他のウィンドウの後ろへ隠れません' : '常に最前面: OFF'}
        aria-label="常に最前面"
        aria-pressed={alwaysOnTop}
        onClick={() => appStore.setConfig({ alwaysOnTop: !alwaysOnTop })}
      >
        <PinIcon />
      </button>
      <button
        type="button"
        class={`title-button${autoCollapse ? '' : ' is-on'}`}
        title={autoCollapse ? '展開を固定: OFF — 離れると自動でアイコンへ収納します' : '展開を固定: ON — 自動で収納しません'}
        aria-label="展開したまま固定"
        aria-pressed={!autoCollapse}
        onClick={() => appStore.setConfig({ autoCollapse: !autoCollapse })}
      >
        <KeepExpandedIcon />
      </button>
      <button
        type="button"
        class={`title-button${locked ? ' is-alert' : ''}`}
        title={locked ? 'ロックを解除' : '内容を隠す (Ctrl+Shift+L)'}
        aria-label={locked ? 'ロックを解除' : '内容を隠す'}
        aria-pressed={locked}
        onClick={onToggleLock}
      >
        <LockIcon closed={locked} />
      </button>
      <button
        type="button"
        class={`title-button${settingsOpen ? ' is-on' : ''}`}
        title="設定"
        aria-label="設定"
        aria-expanded={settingsOpen}
        onClick={() => setSettingsOpen(!settingsOpen)}
      >
        <GearIcon />
      </button>
      <button type="button" class="title-button" title="パネルを閉じる" aria-label="パネルを閉じる" onClick={onCollapse}>
        <CollapseIcon />
      </button>
      <SettingsPanel open={settingsOpen} onClose={() => setSettingsOpen(false)} />
    </header>
  );
}
