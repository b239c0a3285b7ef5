// The search card over the current mode: one input, the pages and tasks
// that hold every word, grouped. Up and Down move, Enter opens (the page
// with the match selected, or the task in TASK mode), Escape closes and puts
// the focus back. Opening goes through the store's reveal request; the card
// never touches another view.
import { Fragment, type ComponentChildren } from 'preact';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import { appStore, useApp } from '../store/app';
import type { Marked, PageHit, SearchResults, TaskHit } from './search-index';
import { createSearchIndex } from './search-index';
import { closeSearch } from './search-opener';
import './search.css';

// Kept between openings: a page is folded again only when it changed.
const index = createSearchIndex();
/** Folding work per frame while pages wait to be folded. */
const SLICE_MS = 6;
/** How often the results take in newly folded pages meanwhile. */
const REFRESH_MS = 150;

type Item = { kind: 'page'; hit: PageHit } | { kind: 'task'; hit: TaskHit };

function itemsOf(results: SearchResults): Item[] {
  return [
    ...results.pages.map((hit) => ({ kind: 'page' as const, hit })),
    ...results.tasks.map((hit) => ({ kind: 'task' as const, hit })),
  ];
}

function open(item: Item) {
  closeSearch(false);
  if (item.kind === 'page') {
    const { memoId, start, end } = item.hit;
    appStore.switchMemo(memoId);
    appStore.setMode('board');
    appStore.setReveal({ kind: 'page', memoId, start, end });
  } else {
    appStore.setMode('tasks');
    appStore.setReveal({ kind: 'task', taskId: item.hit.taskId });
  }
}

function MarkedText({ value }: { value: Marked }) {
  const parts = [];
  let at = 0;
  for (const [start, end] of value.marks) {
    if (start > at) parts.push(value.text.slice(at, start));
    parts.push(<mark key={start}>{value.text.slice(start, end)}</mark>);
    at = end;
  }
  parts.push(value.text.slice(at));
  return <>{parts}</>;
}

/** A result's two lines: the name with a note beside it, then what else is to say. */
function ResultLines(p: { name: Marked; note: string; noteClass: string; second: ComponentChildren }) {
  return (
    <>
      <span class="search-line1">
        <span class="search-name">
          <MarkedText value={p.name} />
        </span>
        <span class={p.noteClass}>{p.note}</span>
      </span>
      {p.second && <span class="search-line2">{p.second}</span>}
    </>
  );
}

const PageResult = ({ hit }: { hit: PageHit }) => (
  <ResultLines
    name={hit.name}
    note={hit.folder}
    noteClass="search-folder"
    second={
      hit.line && (
        <>
          <span class="search-excerpt">
            <MarkedText value={hit.line} />
          </span>
          {hit.more > 0 && <span class="search-more">ほか {hit.more} か所</span>}
        </>
      )
    }
  />
);

const TaskResult = ({ hit }: { hit: TaskHit }) => (
  <ResultLines
    name={hit.title}
    note={hit.done ? '完了' : '未完了'}
    noteClass={`search-state${hit.done ? ' is-done' : ''}`}
    second={hit.due && `期限: ${hit.due}`}
  />
);

/** The open card; its code is fetched apart (see search-host.tsx). */
export function SearchPanel({ asked }: { asked: number }) {
  const memos = useApp((s) => s.memos);
  const folders = useApp((s) => s.folders);
  const tasks = useApp((s) => s.tasks);
  const data = useMemo(() => ({ memos, folders, tasks }), [memos, folders, tasks]);
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState(0);
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLUListElement>(null);

  // Pages that changed are folded a slice per frame, never all at once;
  // now and then, and at the end, the search runs again and takes in what
  // is ready.
  const [folded, setFolded] = useState(0);
  useEffect(() => {
    index.update(data);
    let frame = 0;
    let shown = performance.now();
    const slice = () => {
      const done = index.prepare(SLICE_MS);
      if (done || performance.now() - shown >= REFRESH_MS) {
        shown = performance.now();
        setFolded((n) => n + 1);
      }
      if (!done) frame = requestAnimationFrame(slice);
    };
    frame = requestAnimationFrame(slice);
    return () => cancelAnimationFrame(frame);
  }, [data]);

  const results = useMemo(() => {
    index.update(data);
    return index.search(query);
  }, [data, query, folded]);
  const items = useMemo(() => itemsOf(results), [results]);
  const current = Math.min(selected, items.length - 1);

  useLayoutEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, [asked]);
  useLayoutEffect(() => {
    list.current?.querySelector('[aria-selected="true"]')?.scrollIntoView({ block: 'nearest' });
  }, [current, items]);

  const onKey = (e: KeyboardEvent) => {
    // Keys belong to the input method while it composes.
    if (e.isComposing || e.keyCode === 229) return;
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      const step = e.key === 'ArrowDown' ? 1 : -1;
      setSelected(Math.max(0, Math.min(items.length - 1, current + step)));
    } else if (e.key === 'Enter') {
      e.preventDefault();
      if (current >= 0) open(items[current]);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      closeSearch(true);
    }
  };

  const option = (item: Item, i: number) => (
    <li
      key={`${item.kind}-${item.kind === 'page' ? item.hit.memoId : item.hit.taskId}`}
      id={`search-item-${i}`}
      role="option"
      aria-selected={i === current}
      class={`search-item search-${item.kind}`}
      // The input keeps the focus; the click opens the result.
      onMouseDown={(e) => e.preventDefault()}
      onClick={() => open(item)}
    >
      {item.kind === 'page' ? <PageResult hit={item.hit} /> : <TaskResult hit={item.hit} />}
    </li>
  );
  /** A group's heading, its drawn rows and the count of those left out. */
  const group = (kind: Item['kind'], label: string, count: number) => {
    const rows = items.map((item, i) => (item.kind === kind ? option(item, i) : null));
    const drawn = rows.filter(Boolean).length;
    return (
      <Fragment key={kind}>
        {count > 0 && (
          <li class="search-group" role="presentation">
            {label} <span class="search-count">{count}</span>
          </li>
        )}
        {rows}
        {count > drawn && <li class="search-omitted" role="presentation">ほか {count - drawn} 件（語を足すと絞り込めます）</li>}
      </Fragment>
    );
  };
  const searching = /\S/.test(query);

  return (
    <div
      class="search-layer"
      onMouseDown={(e) => {
        if (e.target !== e.currentTarget) return;
        // Not the press's own focus change: the focus goes back where it was.
        e.preventDefault();
        closeSearch(true);
      }}
    >
      <section class="search-card" role="dialog" aria-label="すべてのページとタスクを検索">
        <div class="search-head">
          <input
            ref={input}
            class="search-input"
            type="text"
            placeholder="ページとタスクを検索…"
            aria-label="検索する語"
            role="combobox"
            aria-expanded={items.length > 0}
            aria-controls="search-results"
            aria-activedescendant={current >= 0 ? `search-item-${current}` : undefined}
            spellcheck={false}
            value={query}
            onInput={(e) => {
              setQuery(e.currentTarget.value);
              setSelected(0);
            }}
            onKeyDown={onKey}
          />
          <button type="button" class="search-close" title="閉じる" aria-label="閉じる" onClick={() => closeSearch(true)}>
            ×
          </button>
        </div>
        <ul
          id="search-results"
          ref={list}
          class="search-results"
          role="listbox"
          aria-label="検索結果"
          aria-busy={!results.complete}
        >
          {group('page', 'ページ', results.pageCount)}
          {group('task', 'タスク', results.taskCount)}
        </ul>
        {searching && items.length === 0 && (
          <p class="search-empty">{results.complete ? '見つかりませんでした' : 'ページを読み込んでいます…'}</p>
        )}
        <p class="search-hint">↑↓ で選択 ・ Enter で開く ・ Esc で閉じる</p>
      </section>
    </div>
  );
}
