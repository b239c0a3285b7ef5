// How the quick input window files one line: as a new task at the end of
// the task list, or appended to the active memo page. It reads and writes
// the stored documents directly (this window runs no store) and then tells
// the main window what changed.
//
// A filing answers null on success or the message to show; a failing command
// rejects with its own message, which the caller words as a save failure.
import * as commands from '../bridge/commands';
import { emitMemoChanged, emitTasksChanged } from '../bridge/events';
import { parseTaskPhrase, type ParsedTask } from '../phrase';
import { checkedSave } from '../store/checked-save';
import { appendLine } from '../store/page-append';
import { faultText, readFault } from '../store/read-fault';

export const EMPTY_TEXT = '内容が空です';
export const NO_MEMO = '追記先のメモが見つかりません';
export const TASKS_NOT_A_LIST = 'tasks.yaml がリストの形になっていないため追加できません（ファイルはそのままです）';
export const PAGE_NOT_UTF8 = '追記先のメモが UTF-8 ではないため追記できません（ファイルはそのままです）';

/** What the filings need from the outside, replaceable in tests. */
export interface FilingDeps {
  now: () => Date;
  uuid: () => string;
}

const defaultDeps: FilingDeps = { now: () => new Date(), uuid: () => crypto.randomUUID() };

// Each attempt reads the file afresh, so a program that writes the file
// often only costs another round; the line is never written over its change.
const FILING_ATTEMPTS = 10;

/** 1 + the largest `order` in the list; entries without a numeric `order` count as 0. */
export function nextOrder(list: readonly unknown[]): number {
  let largest = 0;
  for (const item of list) {
    const order = (item as { order?: unknown } | null)?.order;
    if (typeof order === 'number' && Number.isFinite(order) && order > largest) largest = order;
  }
  return largest + 1;
}

/** The task record for a parsed phrase; fields that were not found stay absent. */
export function newTask(parsed: ParsedTask, id: string, order: number): Record<string, unknown> {
  const task: Record<string, unknown> = { id, title: parsed.title.trim(), done: false };
  if (parsed.due !== undefined) {
    task.due = parsed.due;
    if (parsed.dueTime !== undefined) task.dueTime = parsed.dueTime;
    task.allDay = parsed.dueTime === undefined;
    if (parsed.repeat !== undefined) task.repeat = parsed.repeat;
  }
  task.order = order;
  return task;
}

/** The page a memo line goes to: the active page, else the first stored one. */
export function targetPage(index: unknown, pages: unknown): number | null {
  const active = (index as { activeMemoId?: unknown } | null)?.activeMemoId;
  if (isPageId(active)) return active;
  const first = Array.isArray(pages) ? (pages[0] as { id?: unknown } | undefined)?.id : undefined;
  return typeof first === 'number' ? first : null;
}

const isPageId = (value: unknown): value is number =>
  typeof value === 'number' && Number.isInteger(value) && value >= 0 && value <= 0xffffffff;

function pageText(pages: unknown, id: number): string {
  if (!Array.isArray(pages)) return '';
  const page = pages.find((p) => (p as { id?: unknown } | null)?.id === id) as { content?: unknown } | undefined;
  return typeof page?.content === 'string' ? page.content : '';
}

/** What the save expects the page file to hold: the bytes read, or no file when there was none. */
function pageHash(pages: unknown, id: number): string {
  const page = Array.isArray(pages) ? (pages.find((p) => (p as { id?: unknown } | null)?.id === id) as { hash?: unknown } | undefined) : undefined;
  return typeof page?.hash === 'string' ? page.hash : commands.NO_FILE_HASH;
}

export async function fileAsTask(text: string, deps: FilingDeps = defaultDeps): Promise<string | null> {
  const parsed = parseTaskPhrase(text, deps.now());
  if (parsed.title.trim() === '') return EMPTY_TEXT;
  const id = deps.uuid();
  // Read, add and write naming the bytes read: a change made elsewhere in
  // between is read again rather than written over.
  let refusal: string | null = null;
  await checkedSave(async () => {
    let loaded: unknown;
    let hash: string;
    try {
      ({ value: loaded, hash } = await commands.loadTasks());
    } catch (thrown) {
      // A hand edit the reader stopped at is named with its file and line; any
      // other failure is reported as a failed filing.
      const fault = readFault('tasks', thrown);
      if (fault.line === null) throw thrown;
      refusal = faultText(fault);
      return;
    }
    // Whatever else the file holds is the user's: it is never replaced by a one-task list.
    if (loaded !== null && !Array.isArray(loaded)) {
      refusal = TASKS_NOT_A_LIST;
      return;
    }
    const list = Array.isArray(loaded) ? loaded : [];
    await commands.saveTasks([...list, newTask(parsed, id, nextOrder(list))], hash);
  }, async () => {}, FILING_ATTEMPTS);
  if (refusal !== null) return refusal;
  await emitTasksChanged();
  return null;
}

export async function fileAsMemoLine(text: string): Promise<string | null> {
  const line = text.trim();
  if (line === '') return EMPTY_TEXT;
  let id: number | null = null;
  let notUtf8 = false;
  await checkedSave(async () => {
    const [{ value: index }, pages] = await Promise.all([commands.loadMemoIndex(), commands.loadBoards()]);
    id = targetPage(index, pages);
    if (id === null) return;
    // A page that is not UTF-8 would lose what it holds.
    notUtf8 = Array.isArray(pages) && pages.some((p) => (p as commands.BoardPage | null)?.id === id && p.notUtf8 === true);
    if (notUtf8) return;
    const old = pageText(pages, id);
    await commands.saveBoard(id, appendLine(old, line), pageHash(pages, id));
  }, async () => {}, FILING_ATTEMPTS);
  if (id === null) return NO_MEMO;
  if (notUtf8) return PAGE_NOT_UTF8;
  await emitMemoChanged(id);
  return null;
}
