// Searching every page and task of the store. The folded copy of each page
// and title is made once per change of the store (and only for what
// changed), never per keystroke; a keystroke costs one `includes` per word
// and text, and the details (line, marks, counts) only for the results
// that are drawn.
import { describeDue } from '../phrase';
import { seenText } from '../store/line-endings';
import type { AppState, Memo, Task } from '../store/records';
import { splitTasks } from '../tasks/task-groups';
import { containsAll, fold, foldLine, markRanges, queryWords } from './fold';

/** Results drawn per group; the rest are only counted. */
export const SHOWN_PER_GROUP = 20;
/** Matches in one page are counted up to this many. */
export const COUNT_LIMIT = 999;
/** Characters of the matching line kept before its first match when the line is cut. */
const LEAD = 12;
/** Characters of a matching line drawn at most. */
const SNIPPET = 160;

/** Text with the ranges where the words occur, ascending and disjoint. */
export interface Marked {
  text: string;
  marks: Array<[number, number]>;
}

export interface PageHit {
  memoId: number;
  name: Marked;
  folder: string;
  /** The first line of the page where a word occurs; null when only the name matched. */
  line: Marked | null;
  /** The match to select, as offsets in the page's lines as the editor shows them (no CR of a CR LF). */
  start: number;
  end: number;
  /** Further matches in the page text. */
  more: number;
}

export interface TaskHit {
  taskId: string;
  title: Marked;
  /** `describeDue`'s label, or null without a due date. */
  due: string | null;
  done: boolean;
}

export interface SearchResults {
  pages: PageHit[];
  pageCount: number;
  tasks: TaskHit[];
  taskCount: number;
  /** False while some pages are still to be folded: they are left out until then. */
  complete: boolean;
}

export const NO_RESULTS: SearchResults = Object.freeze({ pages: [], pageCount: 0, tasks: [], taskCount: 0, complete: true });

export type Searched = Pick<AppState, 'memos' | 'folders' | 'tasks'>;

export interface SearchIndex {
  /** Takes the store's pages and tasks; the pages that changed are folded later, by `prepare`. */
  update(state: Searched): void;
  /** Folds waiting pages until `budgetMs` have passed; true when none is left. */
  prepare(budgetMs: number): boolean;
  /** Searches what is folded; a page still waiting is left out (the results say so). */
  search(query: string, now?: Date): SearchResults;
}

interface PageEntry {
  memo: Memo;
  folder: string;
  /** The page's lines as shown (`seenText`); set when folded. */
  seen: string;
  /** The folded name, a line feed, the folded lines; null until folded. */
  hay: string | null;
  /** Where the folded text starts in `hay`. */
  textStart: number;
}

interface TaskEntry {
  task: Task;
  folded: string;
}

function foldPage(entry: PageEntry) {
  const name = fold(entry.memo.name);
  entry.seen = seenText(entry.memo.content);
  entry.hay = `${name}\n${fold(entry.seen)}`;
  entry.textStart = name.length + 1;
}

function marked(text: string, words: readonly string[]): Marked {
  return { text, marks: markRanges(foldLine(text), words) };
}

/** A long line cut to a window that shows its first mark. */
function snippet(line: string, marks: Array<[number, number]>): Marked {
  let from = marks.length > 0 && marks[0][0] > LEAD ? marks[0][0] - LEAD : 0;
  if (from > 0 && /[\udc00-\udfff]/.test(line[from])) from--;
  const to = Math.min(line.length, from + SNIPPET);
  const lead = from > 0 ? '…' : '';
  const shift = lead.length - from;
  return {
    text: lead + line.slice(from, to),
    marks: marks
      .filter(([s, e]) => e > from && s < to)
      .map(([s, e]) => [Math.max(s, from) + shift, Math.min(e, to) + shift] as [number, number]),
  };
}

function occurrences(hay: string, from: number, words: readonly string[]): number {
  let count = 0;
  for (const word of words) {
    for (let at = hay.indexOf(word, from); at !== -1 && count < COUNT_LIMIT; at = hay.indexOf(word, at + word.length)) {
      count++;
    }
  }
  return count;
}

function pageHit(entry: PageEntry, words: readonly string[]): PageHit {
  const { memo, folder, textStart, seen } = entry;
  const hay = entry.hay!;
  const hit: PageHit = { memoId: memo.id, name: marked(memo.name, words), folder, line: null, start: 0, end: 0, more: 0 };
  let first = -1;
  for (const word of words) {
    const at = hay.indexOf(word, textStart);
    if (at !== -1 && (first === -1 || at < first)) first = at;
  }
  if (first === -1) return hit;

  // Folded line k is the fold of line k, so the line is found by counting.
  let lineStart = 0;
  for (let at = hay.indexOf('\n', textStart); at !== -1 && at < first; at = hay.indexOf('\n', at + 1)) {
    lineStart = seen.indexOf('\n', lineStart) + 1;
  }
  const lineEnd = seen.indexOf('\n', lineStart);
  const line = seen.slice(lineStart, lineEnd === -1 ? undefined : lineEnd);
  const marks = markRanges(foldLine(line), words);
  hit.line = snippet(line, marks);
  hit.start = lineStart + (marks[0]?.[0] ?? 0);
  hit.end = lineStart + (marks[0]?.[1] ?? 0);
  hit.more = Math.max(0, occurrences(hay, textStart, words) - 1);
  return hit;
}

function taskHit({ task }: TaskEntry, words: readonly string[], now: Date): TaskHit {
  return {
    taskId: task.id,
    title: marked(task.title, words),
    due: task.due ? describeDue(task.due, now, task.dueTime, task.allDay !== false).label : null,
    done: task.done,
  };
}

export function createSearchIndex(): SearchIndex {
  let seen: Searched | null = null;
  let pages: PageEntry[] = [];
  let waiting: PageEntry[] = [];
  let tasks: TaskEntry[] = [];
  let byId = new Map<number, PageEntry>();
  let titles = new Map<string, string>();

  const prepare = (budgetMs: number) => {
    const until = performance.now() + budgetMs;
    while (waiting.length > 0) {
      foldPage(waiting.pop()!);
      if (performance.now() >= until) break;
    }
    return waiting.length === 0;
  };

  return {
    update(state) {
      if (seen && seen.memos === state.memos && seen.folders === state.folders && seen.tasks === state.tasks) return;
      if (!seen || seen.memos !== state.memos || seen.folders !== state.folders) {
        // Folder order first, then page order; pages of a missing folder last.
        const place = new Map(state.folders.map((f, i) => [f.id, i]));
        const rank = (m: Memo) => place.get(m.folderId) ?? state.folders.length;
        const sorted = [...state.memos].sort((a, b) => rank(a) - rank(b) || a.order - b.order);
        const next = new Map<number, PageEntry>();
        waiting = [];
        pages = sorted.map((memo) => {
          const folder = state.folders.find((f) => f.id === memo.folderId)?.name ?? '';
          const old = byId.get(memo.id);
          const same = old && old.hay !== null && old.memo.content === memo.content && old.memo.name === memo.name;
          const entry: PageEntry = same ? { ...old, memo, folder } : { memo, folder, seen: '', hay: null, textStart: 0 };
          if (entry.hay === null) waiting.push(entry);
          next.set(memo.id, entry);
          return entry;
        });
        // Folded from the end of the list: the first pages first.
        waiting.reverse();
        byId = next;
      }
      if (!seen || seen.tasks !== state.tasks) {
        const { open, done } = splitTasks(state.tasks);
        const known = titles;
        titles = new Map();
        tasks = [...open, ...done].map((task) => {
          const folded = known.get(task.title) ?? titles.get(task.title) ?? fold(task.title);
          titles.set(task.title, folded);
          return { task, folded };
        });
      }
      seen = state;
    },

    prepare,

    search(query, now = new Date()) {
      const words = queryWords(query);
      if (words.length === 0) return NO_RESULTS;
      const found: SearchResults = { pages: [], pageCount: 0, tasks: [], taskCount: 0, complete: waiting.length === 0 };
      for (const entry of pages) {
        if (entry.hay === null || !containsAll(entry.hay, words)) continue;
        if (found.pageCount++ < SHOWN_PER_GROUP) found.pages.push(pageHit(entry, words));
      }
      for (const entry of tasks) {
        if (!containsAll(entry.folded, words)) continue;
        if (found.taskCount++ < SHOWN_PER_GROUP) found.tasks.push(taskHit(entry, words, now));
      }
      return found;
    },
  };
}
