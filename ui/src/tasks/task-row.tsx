// One task: check box, title (or its edit field), due line, priority flag and
// the hover buttons. Rows redraw only when their own props change, so a
// toggle in a long list touches one row.
import { Component } from 'preact';
import { useLayoutEffect, useRef } from 'preact/hooks';
import { describeDue } from '../phrase';
import { repeatLabel } from '../repeat/rule';
import type { Task } from '../store/records';
import { isOverdue } from './task-groups';

/** What rows do; one object for the life of the view. */
export interface RowActions {
  toggle(id: string): void;
  startEdit(task: Task): void;
  editText(text: string): void;
  /** Ends the edit; with `commit`, writes the trimmed text unless it is blank. */
  endEdit(commit: boolean): void;
  priority(task: Task): void;
  handOver(task: Task): void;
  remove(id: string): void;
  dragStart(id: string): void;
  dragEnd(): void;
  drop(id: string): void;
}

interface Props {
  task: Task;
  /** The current minute: due lines and overdue marks follow it. */
  minute: number;
  draggable: boolean;
  /** The edit text while this row is being edited. */
  editing: string | null;
  actions: RowActions;
}

/** Enter outside an input-method composition. */
export const isPlainEnter = (e: KeyboardEvent) => e.key === 'Enter' && !e.isComposing && e.keyCode !== 229;

function EditField({ text, actions }: { text: string; actions: RowActions }) {
  const field = useRef<HTMLInputElement>(null);
  useLayoutEffect(() => field.current?.focus(), []);
  return (
    <input
      ref={field}
      class="title-edit"
      aria-label="タイトル"
      value={text}
      onInput={(e) => actions.editText(e.currentTarget.value)}
      onKeyDown={(e) => {
        if (isPlainEnter(e)) {
          e.preventDefault();
          actions.endEdit(true);
        } else if (e.key === 'Escape') {
          e.preventDefault();
          actions.endEdit(false);
        }
      }}
      onBlur={() => actions.endEdit(true)}
    />
  );
}

/** What a row button is called aloud: what it does and to which task, since a
 * screen reader meets it without the row around it. */
export const rowButtonName = (label: string, title: string) => `${label}: ${title}`;

/** A row button that shows a sign; its tooltip says what it does. */
function ToolButton({ label, title, onClick, children }: { label: string; title: string; onClick(): void; children: string }) {
  return (
    <button type="button" title={label} aria-label={rowButtonName(label, title)} onClick={onClick}>
      {children}
    </button>
  );
}

export class TaskRow extends Component<Props> {
  shouldComponentUpdate(next: Props): boolean {
    const p = this.props;
    return p.task !== next.task || p.minute !== next.minute || p.draggable !== next.draggable || p.editing !== next.editing;
  }

  render({ task, minute, draggable, editing, actions }: Props) {
    const now = new Date(minute * 60_000);
    const overdue = !task.done && isOverdue(task, now);
    const high = task.priority === 'high';
    const repeat = repeatLabel(task.repeat);
    return (
      <li
        class={`task-row${task.done ? ' done' : ''}`}
        data-id={task.id}
        draggable={draggable}
        onDragStart={(e) => {
          e.dataTransfer?.setData('text/plain', task.id);
          actions.dragStart(task.id);
        }}
        onDragEnd={actions.dragEnd}
        onDragOver={(e) => e.preventDefault()}
        onDrop={(e) => {
          e.preventDefault();
          actions.drop(task.id);
        }}
      >
        <button
          type="button"
          class="check"
          role="checkbox"
          aria-checked={task.done}
          aria-label={task.title}
          title={task.done ? '未完了に戻す' : '完了にする'}
          onClick={() => actions.toggle(task.id)}
        >
          {task.done ? '✓' : ''}
        </button>
        <div class="task-main">
          {editing !== null ? (
            <EditField text={editing} actions={actions} />
          ) : (
            <span class="task-title" title="ダブルクリックで編集" onDblClick={() => actions.startEdit(task)}>
              {task.title}
            </span>
          )}
          {task.due && (
            <span class={overdue ? 'due over' : 'due'}>
              期限: {describeDue(task.due, now, task.dueTime, task.allDay !== false).label}
              {overdue ? ' (超過)' : ''}
              {repeat !== null && (
                <span class="repeat" title={`繰り返し: ${repeat}`}>
                  <span aria-hidden="true"> ↻ </span>
                  {repeat}
                </span>
              )}
            </span>
          )}
        </div>
        {high && <span class="flag">高</span>}
        {editing === null && (
          <span class="row-tools">
            <ToolButton label="タイトルを編集" title={task.title} onClick={() => actions.startEdit(task)}>✎</ToolButton>
            <ToolButton label={high ? '優先を外す' : '優先にする'} title={task.title} onClick={() => actions.priority(task)}>!</ToolButton>
            <ToolButton label="AIで日程化" title={task.title} onClick={() => actions.handOver(task)}>AI</ToolButton>
            <ToolButton label="削除" title={task.title} onClick={() => actions.remove(task.id)}>x</ToolButton>
          </span>
        )}
      </li>
    );
  }
}
