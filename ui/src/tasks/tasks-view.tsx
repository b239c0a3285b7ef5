// The TASK mode: the input line with due chips and panel, the open tasks
// (flat and orderable, or grouped by due), the done section, sort by due and
// the undo toast. Task data lives in the store; this view only holds what
// the user is in the middle of doing.
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { parseTaskPhrase } from '../phrase';
import { appStore, useApp } from '../store/app';
import type { Task } from '../store/records';
import { preloadRulesFor } from '../store/task-repeat';
import { useReveal } from '../search/reveal';
import { runReminders } from './app-reminders';
import { DueBar, DuePanel } from './due-bar';
import { clearPick, NO_PICK, taskFromInput, type Pick } from './due-pick';
import { dueOrder } from './due-sort';
import { takeAcross, useGrowingLimit } from './growing-limit';
import { GROUP_LABELS, groupTasks, isOverdue, splitTasks } from './task-groups';
import { markRow, rowPlace } from './task-reveal';
import { isPlainEnter, TaskRow, type RowActions } from './task-row';
import { ReadFaultPanel } from './read-fault-panel';
import { useRowFocus, type RowFocus } from './row-focus';
import { Announcer } from '../frame/announcer';
import { UndoToast } from './undo-toast';
import { useViewMinute } from './view-clock';
import { FieldHint, spokenHint } from '../frame/field-hint';
import './tasks.css';

const TASK_HINT = 'タスクを追加... (明日15時、金曜、7/15 など)';

interface Editing {
  id: string;
  text: string;
}

/** What a keyboard user hears after checking a task off or back on. */
export const toggledText = (task: Task) => `「${task.title}」を${task.done ? '未完了に戻しました' : '完了にしました'}`;

function useRowActions(setEditing: (e: Editing | null) => void, focus: RowFocus, say: (text: string) => void) {
  const editing = useRef<Editing | null>(null);
  const dragged = useRef<string | null>(null);
  const edit = (next: Editing | null) => {
    editing.current = next;
    setEditing(next);
  };
  const actions = useMemo<RowActions>(
    () => ({
      toggle(id) {
        const task = appStore.get().tasks.find((t) => t.id === id);
        focus.leaving(id);
        appStore.toggleTask(id);
        if (task) say(toggledText(task));
      },
      startEdit: (task) => edit({ id: task.id, text: task.title }),
      editText: (text) => editing.current && edit({ ...editing.current, text }),
      endEdit(commit) {
        const ended = editing.current;
        // Enter or Escape ends the edit; the blur that follows finds nothing left to do.
        if (!ended) return;
        edit(null);
        const title = ended.text.trim();
        if (commit && title) appStore.updateTask(ended.id, { title });
      },
      priority: (task) => appStore.updateTask(task.id, { priority: task.priority === 'high' ? undefined : 'high' }),
      handOver(task) {
        appStore.setAiDraft(`このタスクを日程化して: ${task.title}`);
        appStore.setMode('ai');
      },
      remove(id) {
        focus.leaving(id);
        appStore.removeTask(id);
      },
      dragStart: (id) => void (dragged.current = id),
      // A drag given up (Escape, or released where nothing takes it) leaves
      // nothing behind for a later drop of text or files on a row.
      dragEnd: () => void (dragged.current = null),
      drop(id) {
        const from = dragged.current;
        dragged.current = null;
        if (from) appStore.reorderTasks(from, id);
      },
    }),
    [],
  );
  return actions;
}

export function TasksView() {
  const tasks = useApp((s) => s.tasks);
  const fault = useApp((s) => s.readFaults.tasks);
  const [text, setText] = useState('');
  const [pick, setPick] = useState<Pick>(NO_PICK);
  const [panelOpen, setPanelOpen] = useState(false);
  const [grouped, setGrouped] = useState(false);
  const [doneOpen, setDoneOpen] = useState(false);
  const [editing, setEditing] = useState<Editing | null>(null);
  const [said, say] = useState('');
  const view = useRef<HTMLDivElement>(null);
  const focus = useRowFocus(view, '.task-input input');
  const actions = useRowActions(setEditing, focus, say);

  // The view's creation, and from then on every change of the list, schedules the reminders afresh.
  useLayoutEffect(runReminders, []);
  // A list with a repeating task loads the rule library now, so its tick files the next one at once.
  useEffect(() => preloadRulesFor(tasks), [tasks]);

  const { open, done } = useMemo(() => splitTasks(tasks), [tasks]);
  const minute = useViewMinute(open);
  const now = new Date(minute * 60_000);
  const parse = useMemo(() => parseTaskPhrase(text, now), [text, minute]);
  const overdue = open.filter((t) => isOverdue(t, now)).length;
  const [openShown, reachOpen] = useGrowingLimit(open.length);
  const [doneShown, reachDone] = useGrowingLimit(doneOpen ? done.length : 0);

  useReveal('task', ({ taskId }) => {
    const place = rowPlace(open, done, taskId, grouped, now);
    if (place?.done) setDoneOpen(true);
    if (place) (place.done ? reachDone : reachOpen)(place.index + 1);
    // The row is drawn by the render these changes cause.
    requestAnimationFrame(() => view.current && markRow(view.current, taskId));
    return true;
  });

  const add = () => {
    const task = taskFromInput(text, pick, new Date());
    if (!task) return;
    appStore.addTask(task.title, task.due, task.options);
    setText('');
    setPick(clearPick(pick));
    setPanelOpen(false);
  };

  const row = (task: Task, draggable: boolean) => (
    <TaskRow
      key={task.id}
      task={task}
      minute={minute}
      draggable={draggable && editing?.id !== task.id}
      editing={editing?.id === task.id ? editing.text : null}
      actions={actions}
    />
  );

  if (fault) {
    return (
      <div class="tasks-view">
        <ReadFaultPanel fault={fault} />
      </div>
    );
  }

  return (
    <div class="tasks-view" ref={view}>
      <div class="task-input">
        <span class="plus" aria-hidden="true">+</span>
        <FieldHint hint={TASK_HINT} empty={text === ''}>
          <input
            type="text"
            aria-label="タスクを追加"
            placeholder={spokenHint(TASK_HINT)}
            value={text}
            onInput={(e) => setText(e.currentTarget.value)}
            onKeyDown={(e) => {
              if (e.key === 'Escape' && panelOpen) {
                e.preventDefault();
                setPanelOpen(false);
                return;
              }
              if (!isPlainEnter(e)) return;
              e.preventDefault();
              add();
            }}
          />
        </FieldHint>
      </div>
      <DueBar parse={parse} pick={pick} panelOpen={panelOpen} now={now} onPick={setPick} onPanel={setPanelOpen} />
      {panelOpen && (
        <DuePanel
          parse={parse}
          pick={pick}
          now={now}
          onPick={setPick}
          onClose={() => {
            setPanelOpen(false);
            view.current?.querySelector<HTMLElement>('.due-button')?.focus();
          }}
        />
      )}

      <div class="task-summary">
        <span>未完了 {open.length} 件</span>
        {overdue > 0 && <span class="over">期限切れ {overdue} 件</span>}
        {open.length > 0 && (
          <button
            type="button"
            class="group-toggle"
            title={grouped ? 'リスト表示に戻す' : '期限でグループ表示'}
            onClick={() => setGrouped(!grouped)}
          >
            {grouped ? 'リスト表示' : 'グループ表示'}
          </button>
        )}
      </div>

      <div class="task-scroll">
        {open.length === 0 ? (
          <p class="task-empty">タスクはありません。上から追加できます。</p>
        ) : grouped ? (
          takeAcross<Task, ReturnType<typeof groupTasks>[number]>(groupTasks(open, now), openShown).map((group) => (
            <section key={group.key} class={`task-group group-${group.key}`}>
              <h3 class={group.key === 'overdue' ? 'over' : ''}>
                {GROUP_LABELS[group.key]} <span class="count">{group.tasks.length}</span>
              </h3>
              <ul class="task-list">{group.shown.map((t) => row(t, false))}</ul>
            </section>
          ))
        ) : (
          <ul class="task-list">{open.slice(0, openShown).map((t) => row(t, true))}</ul>
        )}

        {done.length > 0 && (
          <section class="done-section">
            <button type="button" class="done-toggle" aria-expanded={doneOpen} onClick={() => setDoneOpen(!doneOpen)}>
              <span aria-hidden="true">{doneOpen ? '▼' : '▶'}</span> 完了 {done.length} 件<span class="note">(24時間後に自動アーカイブ)</span>
            </button>
            {doneOpen && <ul class="task-list">{done.slice(0, doneShown).map((t) => row(t, false))}</ul>}
          </section>
        )}

        {!grouped && open.some((t) => t.due) && (
          <button
            type="button"
            class="sort-due"
            title="期限の近い順に並べ替え"
            onClick={() => {
              for (const { id, order } of dueOrder(open, done)) appStore.updateTask(id, { order });
            }}
          >
            期限順
          </button>
        )}
      </div>
      <Announcer what="tasks" text={said} />
      <UndoToast />
    </div>
  );
}
