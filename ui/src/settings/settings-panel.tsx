// The settings card under the title bar. The title bar owns the open state;
// the card closes itself through `onClose` on Escape and on a press outside
// it and its toggle. Its own state (autostart, recorder, messages) lives as
// long as the title bar.
import type { ComponentChildren, RefObject } from 'preact';
import { useEffect, useMemo, useRef } from 'preact/hooks';
import { useFocusReturn } from '../frame/focus-return';
import { useCardDismissal } from './card-dismissal';
import { useCardTabRing } from './card-tab-ring';
import { createSettingsController, RECORDING_NOTE } from './settings-state';
import { HotkeyAvailability } from './hotkey-availability';
import { QuitRow } from './quit-row';
import * as rows from './settings-rows';
import { appStore, useApp } from '../store/app';
import { useSelector } from '../store/use-store';
import './settings.css';

export interface SettingsPanelProps {
  open: boolean;
  onClose: () => void;
  /** The button that toggles the card: a press on it is not a press outside. */
  toggle: RefObject<HTMLElement>;
}

function Row({ label, children, note }: { label: string; children: ComponentChildren; note?: ComponentChildren }) {
  return (
    <div class="settings-row" role="group" aria-label={label}>
      <div class="settings-line">
        <span class="settings-label">{label}</span>
        {children}
      </div>
      <div class="live-slot" role="status">
        {note}
      </div>
    </div>
  );
}

interface ChipProps {
  on?: boolean;
  /** The name read aloud, where the chip's text alone would not say what it is. */
  label?: string;
  /** A switch: read as a toggle button, pressed while on. */
  pressed?: boolean;
  disabled?: boolean;
  tooltip?: string;
  onClick: () => void;
  children: ComponentChildren;
}

function Chip({ on = false, label, pressed, disabled, tooltip, onClick, children }: ChipProps) {
  return (
    <button
      type="button"
      class={`settings-chip${on ? ' is-on' : ''}`}
      disabled={disabled}
      title={tooltip}
      aria-label={label}
      aria-pressed={pressed}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

/** "A → B" as shown, read as "A B": the arrow is not said as "right arrow". */
function ArrowedText({ text }: { text: string }) {
  const [from, to] = text.split(' → ');
  return (
    <>
      {from} <span aria-hidden="true">→</span> {to}
    </>
  );
}

const Message = ({ kind, text }: { kind: 'error' | 'note'; text: string }) =>
  text ? <p class={`settings-${kind}`}>{text}</p> : null;

export function SettingsPanel({ open, onClose, toggle }: SettingsPanelProps) {
  const controller = useMemo(
    () =>
      createSettingsController({
        quickKey: () => appStore.get().config.quickKey,
        setConfig: appStore.setConfig,
      }),
    [],
  );
  const s = useSelector(controller.state, (state) => state);
  const config = useApp((state) => state.config);
  const dataDir = useApp((state) => state.dataDir);
  useEffect(() => controller.setOpen(open), [controller, open]);
  const card = useRef<HTMLElement>(null);
  useCardDismissal(open, [card, toggle], onClose);
  useFocusReturn(card, open);
  useCardTabRing(card, toggle, open);

  if (!open) return null;
  const opacity = Number(config.opacity);
  const quickKey = String(config.quickKey);

  return (
    <section ref={card} class="settings-card" aria-label="設定">
      <Row label="テーマ">
        <Chip
          tooltip={rows.themeHint(config.theme)}
          onClick={() => appStore.setConfig({ theme: rows.nextTheme(config.theme) })}>
          <ArrowedText text={rows.themeText(config.theme)} />
        </Chip>
      </Row>
      <Row label="自動収納">
        <Chip
          on={config.autoCollapse === true}
          label={`自動収納 ${rows.autoCollapseText(config.autoCollapse)}`}
          pressed={config.autoCollapse === true}
          onClick={() => appStore.setConfig({ autoCollapse: config.autoCollapse !== true })}>
          {rows.autoCollapseText(config.autoCollapse)}
        </Chip>
      </Row>
      <Row label="ログイン時" note={<Message kind="error" text={s.autostartError} />}>
        <Chip
          on={s.autostartEnabled}
          pressed={s.autostartEnabled}
          disabled={s.autostartBusy}
          onClick={() => void controller.toggleAutostart()}>
          {rows.autostartText(s.autostartBusy, s.autostartEnabled)}
        </Chip>
      </Row>
      <Row
        label="クイック入力"
        note={
          s.hotkeyError ? (
            <Message kind="error" text={s.hotkeyError} />
          ) : (
            s.recording && <Message kind="note" text={RECORDING_NOTE} />
          )
        }
      >
        <button
          type="button"
          class={`settings-chip settings-hotkey${s.recording ? ' is-on is-recording' : ''}`}
          title="クリックしてから新しいキーを押します"
          aria-pressed={s.recording}
          onClick={(e) => {
            // The recorder listens on the chip, so the chip must hold the focus.
            e.currentTarget.focus();
            controller.toggleRecording();
          }}
          onKeyDown={(e) => {
            if (!controller.state.get().recording) return;
            e.preventDefault();
            e.stopPropagation();
            void controller.recordKey(e);
          }}
          onKeyUp={(e) => {
            // Space would otherwise press the chip on release.
            if (controller.state.get().recording) e.preventDefault();
          }}
        >
          {rows.hotkeyChipText(s.recording, quickKey)}
        </button>
      </Row>
      <Row label="追加先の既定">
        <Chip onClick={() => appStore.setConfig({ quickTarget: rows.nextTarget(config.quickTarget) })}>
          {rows.targetText(config.quickTarget)}
        </Chip>
      </Row>
      <Row label="カレンダー">
        <Chip
          tooltip="AIにGoogleカレンダーで許させる操作。どの設定でも、登録の前に画面で確認します。削除はどの設定でも行いません"
          onClick={() => appStore.setConfig({ calendarAccess: rows.nextCalendarAccess(config.calendarAccess) })}
        >
          {rows.calendarText(config.calendarAccess)}
        </Chip>
      </Row>
      <Row label={rows.opacityLabel(opacity)}>
        <input
          class="settings-slider"
          type="range"
          min={50}
          max={100}
          step={1}
          value={opacity}
          aria-label="透明度"
          onInput={(e) => appStore.setConfig({ opacity: rows.opacityFromSlider(e.currentTarget.value) })}
        />
      </Row>
      <Row label="保存先">
        <span class="settings-path" title={dataDir}>
          {dataDir}
        </span>
      </Row>
      <QuitRow />
      <div class="settings-summary">
        <h3>呼び出しキー</h3>
        {rows.hotkeySummary(quickKey).map((line) => (
          <p key={line}>{line}</p>
        ))}
        <HotkeyAvailability />
      </div>
    </section>
  );
}
