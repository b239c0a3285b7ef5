import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { createLauncherGestures } from './launcher-gestures';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function launcher(dragging: () => Promise<unknown> = async () => null) {
  const expand = vi.fn();
  const startDragging = vi.fn(dragging);
  return { gestures: createLauncherGestures(startDragging, expand), expand, startDragging };
}

it.each([
  ['3 px right', [3, 0], false],
  ['3 px diagonally', [3, -3], false],
  ['4 px down', [0, 4], true],
  ['4 px left', [-4, 1], true],
])('a press moved %s then released: drag %s', async (_, [dx, dy], drags) => {
  const { gestures, expand, startDragging } = launcher();
  gestures.press(100, 100);
  gestures.move(100 + dx, 100 + dy);
  gestures.release();
  gestures.click();
  expect(startDragging).toHaveBeenCalledTimes(drags ? 1 : 0);
  expect(expand).toHaveBeenCalledTimes(drags ? 0 : 1);
});

it('clicks expand again once a drag has settled or failed', async () => {
  const settled = launcher();
  settled.gestures.press(0, 0);
  settled.gestures.move(10, 0);
  await vi.advanceTimersByTimeAsync(150);
  settled.gestures.click();
  expect(settled.expand).toHaveBeenCalledTimes(1);

  const failed = launcher(() => Promise.reject('no pointer grab'));
  failed.gestures.press(0, 0);
  failed.gestures.move(0, 10);
  await vi.advanceTimersByTimeAsync(0);
  failed.gestures.click();
  expect(failed.expand).toHaveBeenCalledTimes(1);
});

it('a move without a press does not drag', () => {
  const { gestures, startDragging } = launcher();
  gestures.move(50, 50);
  gestures.press(0, 0);
  gestures.release();
  gestures.move(50, 50);
  expect(startDragging).not.toHaveBeenCalled();
});
