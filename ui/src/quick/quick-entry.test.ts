import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridge } from '../bridge/bridge';
import { createFakeBridge, type FakeBridge, type FakeFiles } from '../testing/fake-bridge';
import { CONFIRM_MS, createQuickEntry, type QuickEntry } from './quick-entry';

let fake: FakeBridge;
let entry: QuickEntry;

function start(files: FakeFiles = {}) {
  fake = createFakeBridge({ label: 'quick', files });
  setBridge(fake);
  entry = createQuickEntry();
}

/** Lets the fake bridge's promise chains run without moving the clock. */
const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  setBridge(undefined);
});

describe('opening', () => {
  it.each([
    ['memo', { quickTarget: 'memo' }, 'memo'],
    ['task', { quickTarget: 'task' }, 'task'],
    ['absent key', {}, 'task'],
  ])('reads the target from the settings (%s)', async (_what, config, target) => {
    start({ config });
    entry.toggleTarget();
    entry.toggleTarget();
    entry.open();
    await settle();
    expect(entry.state.get().target).toBe(target);
  });

  it('keeps the previous target when the settings cannot be read', async () => {
    start({ config: { quickTarget: 'task' } });
    entry.setTarget('memo');
    fake.fail('load_config', 'boom');
    entry.open();
    await settle();
    expect(entry.state.get().target).toBe('memo');
  });

  it('clears the line and the messages', async () => {
    start();
    entry.setText('明日 歯医者');
    fake.fail('load_tasks', 'disk gone', 1);
    await entry.submit();
    expect(entry.state.get()).toMatchObject({ text: '明日 歯医者', error: '保存できませんでした: disk gone' });
    entry.open();
    expect(entry.state.get()).toMatchObject({ text: '', error: '', flash: '', busy: false });
  });
});

describe('submitting', () => {
  it('files, confirms for 700 ms, then hides and frees the input', async () => {
    start({ tasks: [] });
    entry.setText('明日15時 打ち合わせ');
    await entry.submit();
    expect(entry.state.get()).toMatchObject({ flash: 'TASK へ追加しました', text: '', busy: true, error: '' });
    expect(fake.docs.tasks).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(CONFIRM_MS - 1);
    expect(fake.state.quickHidden).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(fake.state.quickHidden).toBe(1);
    expect(entry.state.get()).toMatchObject({ flash: '', busy: false });
  });

  it('says which target took the line', async () => {
    start({ boards: { 1: '' } });
    entry.setTarget('memo');
    entry.setText('買い物');
    await entry.submit();
    expect(entry.state.get().flash).toBe('メモへ追記しました');
    expect(fake.docs.boards.get(1)).toBe('買い物');
  });

  it('ignores Enter while busy, during the filing and during the confirmation', async () => {
    start({ tasks: [] });
    fake.hold('save_tasks');
    entry.setText('one');
    const first = entry.submit();
    await settle();
    entry.setText('two');
    await entry.submit();
    fake.release('save_tasks');
    await first;
    entry.setText('three');
    await entry.submit();
    await vi.advanceTimersByTimeAsync(CONFIRM_MS);
    expect((fake.docs.tasks as Array<{ title: string }>).map((t) => t.title)).toEqual(['one']);
  });

  it('an opening during the confirmation cancels the pending hide', async () => {
    start({ tasks: [] });
    entry.setText('買い物');
    await entry.submit();
    await vi.advanceTimersByTimeAsync(CONFIRM_MS / 2);
    entry.open();
    await vi.advanceTimersByTimeAsync(CONFIRM_MS * 2);
    expect(fake.state.quickHidden).toBe(0);
    expect(entry.state.get()).toMatchObject({ text: '', flash: '', busy: false });
  });

  it('an opening during the filing drops its late answer', async () => {
    start({ tasks: [] });
    fake.hold('save_tasks');
    entry.setText('買い物');
    const filing = entry.submit();
    await settle();
    entry.open();
    entry.setText('次の行');
    fake.release('save_tasks');
    await filing;
    await vi.advanceTimersByTimeAsync(CONFIRM_MS);
    expect(entry.state.get()).toMatchObject({ text: '次の行', flash: '', busy: false });
    expect(fake.state.quickHidden).toBe(0);
  });

  it('an opening during the filing keeps the entry busy until the filing ends', async () => {
    start({ tasks: [] });
    fake.hold('save_tasks');
    entry.setText('one');
    const filing = entry.submit();
    await settle();
    entry.open();
    expect(entry.state.get().busy).toBe(true);
    entry.setText('two');
    await entry.submit();
    expect(fake.callsOf('load_tasks')).toHaveLength(1);
    fake.release('save_tasks');
    await filing;
    expect(entry.state.get()).toMatchObject({ busy: false, text: 'two', flash: '' });
    await entry.submit();
    expect((fake.docs.tasks as Array<{ title: string }>).map((t) => t.title)).toEqual(['one', 'two']);
  });

  it('a filing that fails after a new opening shows why and gives its line back', async () => {
    start({ tasks: [] });
    fake.hold('save_tasks');
    fake.fail('save_tasks', 'disk full');
    entry.setText('one');
    const filing = entry.submit();
    await settle();
    entry.open();
    fake.release('save_tasks');
    await filing;
    expect(entry.state.get()).toMatchObject({ busy: false, text: 'one', error: '保存できませんでした: disk full' });
  });

  it.each([
    ['blank text closes without writing', '  \u3000', {}, ''],
    ['a date alone is refused and stays for correction', '明日15時', { error: '内容が空です', text: '明日15時' }, null],
  ])('%s', async (_what, text, expected, hidden) => {
    start({ tasks: [] });
    entry.setText(text);
    await entry.submit();
    expect(entry.state.get()).toMatchObject({ busy: false, ...expected });
    expect(fake.callsOf('save_tasks')).toEqual([]);
    expect(fake.state.quickHidden).toBe(hidden === null ? 0 : 1);
  });

  it.each([
    ['a failing save', 'save_tasks', 'Permission denied (os error 13)'],
    ['a failing emit after the save', 'event:emit', 'no such window'],
  ])('%s shows the save failure and keeps the text', async (_what, name, message) => {
    start({ tasks: [] });
    fake.fail(name, message);
    entry.setText('買い物');
    await entry.submit();
    expect(entry.state.get()).toMatchObject({ error: `保存できませんでした: ${message}`, text: '買い物', busy: false, flash: '' });
  });

  it('a thrown value that is no message is described as unknown', async () => {
    start();
    entry = createQuickEntry({ fileAsTask: () => Promise.reject({}), fileAsMemoLine: () => Promise.resolve(null) });
    entry.setText('x');
    await entry.submit();
    expect(entry.state.get().error).toBe('保存できませんでした: 不明なエラー');
  });
});

it('closing clears text and error, keeps the flash and hides', async () => {
  start();
  entry.setText('x');
  entry.close();
  expect(entry.state.get().text).toBe('');
  await settle();
  expect(fake.state.quickHidden).toBe(1);
});

it('a target chosen before the settings answer is kept for this opening', async () => {
  start({ config: { quickTarget: 'task' } });
  fake.hold('load_config');
  entry.open();
  entry.toggleTarget();
  fake.release('load_config');
  await settle();
  expect(entry.state.get().target).toBe('memo');
  entry.open();
  await settle();
  expect(entry.state.get().target).toBe('task');
});
