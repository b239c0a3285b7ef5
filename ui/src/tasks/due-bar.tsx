// The due chips, the due button with "解除", and the due panel under them.
import type { ParsedTask } from '../phrase';
import { clearPick, dueButtonLabel, pickChip, pickFromButton, repeatChoices, shownDue, shownRepeat, type Pick } from './due-pick';
import { chipDates, dayAfter } from './task-dates';
import { onEscape } from '../frame/escape-key';

interface Props {
  parse: ParsedTask;
  pick: Pick;
  panelOpen: boolean;
  now: Date;
  onPick(pick: Pick): void;
  onPanel(open: boolean): void;
}

export function DueBar({ parse, pick, panelOpen, now, onPick, onPanel }: Props) {
  const hasDue = shownDue(parse, pick).due !== undefined;
  return (
    <div class="due-bar">
      {chipDates(now).map((chip) => (
        <button
          key={chip.key}
          type="button"
          class={`chip${pick.date === chip.date ? ' on' : ''}`}
          aria-pressed={pick.date === chip.date}
          onClick={() => {
            onPick(pickChip(pick, chip.date));
            onPanel(false);
          }}
        >
          {chip.label}
        </button>
      ))}
      <button
        type="button"
        class={`chip due-button${hasDue ? ' duepick on' : ''}`}
        aria-expanded={panelOpen}
        onClick={() => {
          onPick(pickFromButton(pick, parse, now));
          onPanel(!panelOpen);
        }}
      >
        {dueButtonLabel(parse, pick)}
      </button>
      {pick.date !== null && (
        <button type="button" class="clear-pick" onClick={() => onPick(clearPick(pick))}>
          解除
        </button>
      )}
    </div>
  );
}

interface PanelProps {
  parse: ParsedTask;
  pick: Pick;
  now: Date;
  onPick(pick: Pick): void;
  /** Escape: the panel closes and the focus goes back to the due button. */
  onClose(): void;
}

export function DuePanel({ parse, pick, now, onPick, onClose }: PanelProps) {
  const today = dayAfter(now, 0);
  const repeat = shownRepeat(parse, pick) ?? '';
  return (
    <div
      class="due-panel"
      role="group"
      aria-label="期限"
      onKeyDown={onEscape(onClose)}
    >
      <div class="switch" role="group" aria-label="期限の種類">
        {([['全日', true], ['時間あり', false]] as const).map(([label, allDay]) => (
          <button
            key={label}
            type="button"
            class={pick.allDay === allDay ? 'on' : ''}
            aria-pressed={pick.allDay === allDay}
            onClick={() => onPick({ ...pick, allDay })}
          >
            {label}
          </button>
        ))}
      </div>
      <label>
        期限日
        <input
          type="date"
          value={pick.date ?? today}
          min={today}
          onChange={(e) => {
            const date = e.currentTarget.value;
            if (date) onPick({ ...pick, date });
          }}
        />
      </label>
      {!pick.allDay && (
        <label>
          期限時刻
          <input
            type="time"
            step={300}
            value={pick.time}
            onChange={(e) => {
              const time = e.currentTarget.value;
              if (time) onPick({ ...pick, time });
            }}
          />
        </label>
      )}
      <label>
        繰り返し
        <select
          value={repeat}
          onChange={(e) => onPick({ ...pick, repeat: e.currentTarget.value || null })}
        >
          {repeatChoices(pick.date ?? today, repeat || undefined).map((c) => (
            <option key={c.value} value={c.value}>
              {c.label}
            </option>
          ))}
        </select>
      </label>
    </div>
  );
}
