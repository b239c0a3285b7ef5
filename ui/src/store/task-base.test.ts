import { describe, expect, it } from 'vitest';
import type { Task } from './records';
import { rememberList, taskBase, taskDistance } from './task-base';

const t = (id: string, done = false): Task => ({ id, title: id, done, order: 1 });
const X = [t('a'), t('b')];
const mineToggled = [t('a', true), t('b')];

describe('the task list a change is merged against', () => {
  it.each<[string, Task[][], Task[], Task[], Task[]]>([
    ['built on the last write here: that write', [X, mineToggled], mineToggled, [t('a', true), t('b'), t('c')], mineToggled],
    ['made elsewhere at the same time: the list both had', [X, mineToggled], mineToggled, [...X, t('c')], X],
    ['read from disk, no write here: that list', [X], X, [...X, t('c')], X],
  ])('%s', (_, history, mine, disk, base) => {
    expect(taskBase(history, mine, disk)).toBe(base);
  });

  it('counts tasks added, removed or changed, and keeps a bounded history', () => {
    expect(taskDistance(X, [t('a', true), t('c')])).toBe(3);
    let h: Task[][] = [];
    for (let i = 0; i < 30; i++) h = rememberList(h, [t(`x${i}`)]);
    expect(h).toHaveLength(20);
  });
});
