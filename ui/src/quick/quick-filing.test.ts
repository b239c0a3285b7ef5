import { afterEach, describe, expect, it } from 'vitest';
import { setBridge } from '../bridge/bridge';
import { createFakeBridge, type FakeBridge, type FakeFiles } from '../testing/fake-bridge';
import { EMPTY_TEXT, fileAsMemoLine, fileAsTask, NO_MEMO, PAGE_NOT_UTF8, TASKS_NOT_A_LIST } from './quick-filing';

afterEach(() => setBridge(undefined));

// Wednesday 9 July 2025, 09:00 local time.
const deps = { now: () => new Date(2025, 6, 9, 9, 0), uuid: () => '0b7c6f9e-3c1d-4a2b-9e8f-1a2b3c4d5e6f' };

function start(files: FakeFiles): FakeBridge {
  const fake = createFakeBridge({ label: 'quick', files });
  setBridge(fake);
  return fake;
}

describe('filing as a task', () => {
  it.each([
    [
      'date and time',
      '明日15時 打ち合わせ',
      { title: '打ち合わせ', done: false, due: '2025-07-10', dueTime: '15:00', allDay: false },
    ],
    ['date only', '来週金曜 資料提出', { title: '資料提出', done: false, due: '2025-07-18', allDay: true }],
    ['no date', '  牛乳を買う  ', { title: '牛乳を買う', done: false }],
    [
      'a repeat',
      '毎週木曜 7時 燃えるゴミ',
      { title: '燃えるゴミ', done: false, due: '2025-07-10', dueTime: '07:00', allDay: false, repeat: 'FREQ=WEEKLY;BYDAY=TH' },
    ],
  ])('%s', async (_what, text, fields) => {
    const fake = start({ tasks: [{ id: 'a', title: 'old', done: false, order: 4 }] });
    expect(await fileAsTask(text, deps)).toBeNull();
    const tasks = fake.docs.tasks as Array<Record<string, unknown>>;
    expect(tasks).toHaveLength(2);
    expect(tasks[0]).toEqual({ id: 'a', title: 'old', done: false, order: 4 });
    expect(tasks[1]).toStrictEqual({ id: deps.uuid(), ...fields, order: 5 });
    expect(fake.emitted).toEqual([{ event: 'data:tasks-changed', payload: null }]);
  });

  it.each([
    ['no file yet', undefined, 1],
    ['an empty list', [], 1],
    ['tasks without order count as 0', [{ id: 'a', title: 'x', done: false }, { id: 'b', title: 'y', done: true }], 1],
    ['the largest order, wherever it sits', [{ id: 'a', order: 7 }, { id: 'b' }, { id: 'c', order: 2 }], 8],
  ])('order after %s', async (_what, stored, order) => {
    const fake = start(stored === undefined ? {} : { tasks: stored });
    expect(await fileAsTask('買い物', deps)).toBeNull();
    const tasks = fake.docs.tasks as Array<Record<string, unknown>>;
    expect(tasks.at(-1)).toMatchObject({ title: '買い物', order });
    expect(tasks).toHaveLength(Array.isArray(stored) ? stored.length + 1 : 1);
  });

  it.each([['a mapping', { oops: true }], ['a scalar', 'テキスト']])('refuses a task file holding %s and leaves it', async (_w, stored) => {
    const fake = start({ tasks: stored });
    expect(await fileAsTask('買い物', deps)).toBe(TASKS_NOT_A_LIST);
    expect(fake.callsOf('save_tasks')).toEqual([]);
    expect(fake.emitted).toEqual([]);
  });

  it('names the line of a task file that cannot be read, and writes nothing', async () => {
    const fake = start({ tasks: [] });
    fake.fail('load_tasks', 'illegal tab when looking for indentation at line 2 column 1');
    expect(await fileAsTask('買い物', deps)).toBe(
      'tasks.yaml の 2 行目を読み込めませんでした: タブで字下げされています（YAML の字下げはスペースです）',
    );
    expect(fake.callsOf('save_tasks')).toEqual([]);
  });

  it('refuses a phrase that holds only a date and writes nothing', async () => {
    const fake = start({ tasks: [] });
    expect(await fileAsTask('明日15時', deps)).toBe(EMPTY_TEXT);
    expect(fake.callsOf('save_tasks')).toEqual([]);
    expect(fake.emitted).toEqual([]);
  });

  it('a failing save rejects with its message and tells nobody', async () => {
    const fake = start({ tasks: [] });
    fake.fail('save_tasks', 'Permission denied (os error 13)');
    await expect(fileAsTask('買い物', deps)).rejects.toBe('Permission denied (os error 13)');
    expect(fake.emitted).toEqual([]);
  });

  it('a failing emit after the save rejects although the task was saved', async () => {
    const fake = start({ tasks: [] });
    fake.fail('event:emit', 'the channel is closed');
    await expect(fileAsTask('買い物', deps)).rejects.toBe('the channel is closed');
    expect(fake.docs.tasks).toHaveLength(1);
  });
});

describe('filing as a memo line', () => {
  it.each([
    ['an empty page stores the line alone', '', 'メモ', 'メモ'],
    ['a page ending in a line feed', 'a\n', 'メモ', 'a\nメモ'],
    ['a page ending without one gets exactly one', 'a\nb', 'メモ', 'a\nb\nメモ'],
    ['a CR LF page gets a CR LF', 'a\r\nb', 'メモ', 'a\r\nb\r\nメモ'],
    ['a page of mixed endings gets its last one', 'a\r\nb\nc', 'メモ', 'a\r\nb\nc\nメモ'],
    ['a CR that ends no line is kept as text', 'a\rb', 'メモ', 'a\rb\nメモ'],
    ['the line is trimmed', 'a', '\u3000 メモ \t', 'a\nメモ'],
  ])('%s', async (_what, page, text, stored) => {
    const fake = start({ boards: { 1: 'first', 2: page }, memoIndex: { activeMemoId: 2 } });
    expect(await fileAsMemoLine(text)).toBeNull();
    expect(fake.docs.boards.get(2)).toBe(stored);
    expect(fake.docs.boards.get(1)).toBe('first');
    expect(fake.emitted).toEqual([{ event: 'data:memo-changed', payload: 2 }]);
  });

  it.each([
    ['no index file', undefined, 3],
    ['an index without an active page', { folders: [] }, 3],
    ['an active page id that is no id', { activeMemoId: -1 }, 3],
  ])('goes to the first stored page with %s', async (_what, index, id) => {
    const fake = start({ boards: { 3: 'x', 5: 'y' }, ...(index === undefined ? {} : { memoIndex: index }) });
    expect(await fileAsMemoLine('追記')).toBeNull();
    expect(fake.docs.boards.get(id)).toBe('x\n追記');
  });

  it('an active page that has no file yet starts from the empty text', async () => {
    const fake = start({ boards: { 1: 'x' }, memoIndex: { activeMemoId: 9 } });
    expect(await fileAsMemoLine('追記')).toBeNull();
    expect(fake.docs.boards.get(9)).toBe('追記');
  });

  it('answers that there is nothing to append to when there are no pages and no index', async () => {
    const fake = createFakeBridge({ label: 'quick' });
    setBridge({
      ...fake,
      invoke: (name, args) => (name === 'load_boards' ? Promise.resolve([]) : fake.invoke(name, args)),
    });
    expect(await fileAsMemoLine('追記')).toBe(NO_MEMO);
    expect(fake.callsOf('save_board')).toEqual([]);
  });

  it('refuses to append to a page whose file is not UTF-8', async () => {
    const fake = start({ notUtf8: { 1: '買い物' }, memoIndex: { activeMemoId: 1 } });
    expect(await fileAsMemoLine('卵')).toBe(PAGE_NOT_UTF8);
    expect(fake.callsOf('save_board')).toEqual([]);
  });

  it('refuses blank text without reading anything', async () => {
    const fake = start({});
    expect(await fileAsMemoLine(' \u3000\n')).toBe(EMPTY_TEXT);
    expect(fake.calls).toEqual([]);
  });

  it.each([['load_memo_index'], ['load_boards'], ['save_board'], ['event:emit']])(
    'a failing %s rejects with its message',
    async (name) => {
      const fake = start({ boards: { 1: '' } });
      fake.fail(name, `${name} failed`);
      await expect(fileAsMemoLine('追記')).rejects.toBe(`${name} failed`);
    },
  );
});

describe('a file changed elsewhere between the read and the write', () => {
  type Case = [string, string, (fake: FakeBridge) => void, (text: string) => Promise<string | null>, (fake: FakeBridge) => unknown, unknown];
  it.each<Case>([
    ['a task', 'save_tasks', (f) => void (f.docs.tasks = [{ id: 'there', title: 'よそ', done: false, order: 1 }]),
      (t) => fileAsTask(t, deps), (f) => (f.docs.tasks as Array<{ title: string }>).map((x) => x.title), ['よそ', '牛乳']],
    ['a memo line', 'save_board', (f) => void f.docs.boards.set(1, 'よそで書いた'),
      (t) => fileAsMemoLine(t), (f) => f.docs.boards.get(1), 'よそで書いた\n牛乳'],
  ])('%s: the save is refused, the file read again and written with both', async (_, save, elsewhere, file, stored, expected) => {
    const fake = start({ tasks: [], boards: { 1: '' }, memoIndex: { activeMemoId: 1 } });
    fake.hold(save);
    const filing = file('牛乳');
    await new Promise((resolve) => setTimeout(resolve, 0));
    elsewhere(fake);
    fake.release(save);
    expect(await filing).toBeNull();
    expect(stored(fake)).toEqual(expected);
    expect(fake.callsOf(save)).toHaveLength(2);
  });
});
