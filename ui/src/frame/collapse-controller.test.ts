import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridge } from '../bridge/bridge';
import { outerSize, scaleFactor, setWindowSize } from '../bridge/shell';
import { createFakeBridge, type FakeBridge } from '../testing/fake-bridge';
import { createCollapseController, type CollapseController } from './collapse-controller';
import { easeInOutCubic, easeOutQuint, wait } from './size-animation';

let fake: FakeBridge;
let env: { loaded: boolean; autoCollapse: boolean; reduced: boolean; documentFocused: boolean };
let frame: CollapseController;

function setup(window = { width: 342, height: 480, scale: 1 }) {
  fake = createFakeBridge({ window });
  setBridge(fake);
  env = { loaded: true, autoCollapse: true, reduced: false, documentFocused: false };
  frame = createCollapseController(
    { outerSize, scaleFactor, setSize: setWindowSize },
    {
      isLoaded: () => env.loaded,
      autoCollapse: () => env.autoCollapse,
      reducedMotion: () => env.reduced,
      nextFrame: () => wait(16),
      documentFocused: () => env.documentFocused,
    },
  );
}

const size = () => ({ width: fake.window.width, height: fake.window.height });
const run = (ms: number) => vi.advanceTimersByTimeAsync(ms);

beforeEach(() => {
  vi.useFakeTimers();
  setup();
});
afterEach(() => {
  vi.useRealTimers();
  setBridge(undefined);
});

describe('easings', () => {
  it.each([
    [easeInOutCubic, [0, 0.25, 0.5, 0.75, 1], [0, 0.0625, 0.5, 0.9375, 1]],
    [easeOutQuint, [0, 0.5, 1], [0, 0.96875, 1]],
  ])('%o passes through its points', (easing, ts, es) => {
    ts.forEach((t, i) => expect(easing(t)).toBeCloseTo(es[i], 10));
  });
});

describe('collapse and expand', () => {
  it('fades the content, shows the launcher, shrinks step by step to 58 × 58 and grows back', async () => {
    void frame.collapse(true);
    await run(0);
    expect(frame.state.get()).toMatchObject({ motion: 'leaving', collapsed: false });
    await run(89);
    expect(frame.state.get().collapsed).toBe(false);
    await run(1);
    expect(frame.state.get()).toMatchObject({ motion: 'idle', collapsed: true });
    await run(1000);
    const shrink = fake.window.sizes.map((s) => s.width);
    expect(shrink.length).toBeGreaterThan(5);
    expect(shrink).toEqual([...shrink].sort((a, b) => b - a));
    expect(fake.callsOf('window:set_size').at(-1)).toEqual({ width: 58, height: 58, physical: false });
    expect(size()).toEqual({ width: 58, height: 58 });

    fake.window.sizes.length = 0;
    void frame.expand();
    await run(100);
    expect(frame.state.get().collapsed).toBe(true);
    await run(100);
    expect(frame.state.get()).toMatchObject({ collapsed: false, motion: 'entering' });
    await run(40);
    expect(frame.state.get().motion).toBe('idle');
    const grow = fake.window.sizes.map((s) => s.height);
    expect(grow).toEqual([...grow].sort((a, b) => a - b));
    expect(size()).toEqual({ width: 342, height: 480 });
  });

  it.each([
    ['a small window, nothing remembered', { width: 200, height: 90, scale: 1 }, { width: 342, height: 480 }],
    ['a small window at scale 2', { width: 150, height: 700, scale: 2 }, { width: 684, height: 960 }],
    ['a large window', { width: 500, height: 300, scale: 1 }, { width: 500, height: 300 }],
    ['a window just over the threshold', { width: 99, height: 99, scale: 1 }, { width: 99, height: 99 }],
  ])('expands after a collapse from %s to the right size', async (_, window, expected) => {
    setup(window);
    void frame.collapse(true);
    await run(1000);
    void frame.expand();
    await run(1000);
    expect(size()).toEqual(expected);
  });

  it('returns to the size remembered earlier when the last collapse started small', async () => {
    setup({ width: 420, height: 640, scale: 1 });
    void frame.collapse(true);
    await run(1000);
    void frame.expand();
    await run(1000);
    fake.window.width = 120;
    fake.window.height = 80;
    void frame.collapse(true);
    await run(1000);
    void frame.expand();
    await run(1000);
    expect(size()).toEqual({ width: 420, height: 640 });
  });

  it('an expand requested while collapsing grows from wherever the collapse had reached', async () => {
    void frame.collapse(true);
    await run(90 + 32 + 60);
    const reached = size();
    expect(reached.width).toBeLessThan(342);
    expect(reached.width).toBeGreaterThan(58);
    const shrinkSteps = fake.window.sizes.length;
    void frame.expand();
    await run(1000);
    const grow = fake.window.sizes.slice(shrinkSteps);
    expect(grow[0].width).toBeGreaterThanOrEqual(reached.width);
    expect(grow.map((s) => s.width)).toEqual([...grow.map((s) => s.width)].sort((a, b) => a - b));
    expect(size()).toEqual({ width: 342, height: 480 });
    expect(frame.state.get()).toMatchObject({ collapsed: false, motion: 'idle' });
  });

  it('an expand during the fade keeps the window expanded and stops the collapse', async () => {
    void frame.collapse(true);
    await run(50);
    void frame.expand();
    await run(1000);
    expect(frame.state.get()).toMatchObject({ collapsed: false, motion: 'idle' });
    expect(fake.window.sizes).toEqual([]);
  });

  it('takes a single step without the fade under reduced motion', async () => {
    env.reduced = true;
    void frame.collapse(true);
    await run(0);
    expect(frame.state.get().collapsed).toBe(true);
    // Two frames, then one step (a first step at t = 0 only re-applies the start size).
    await run(32 + 16);
    const moved = fake.window.sizes.filter((s) => s.width !== 342);
    expect(moved).toEqual([{ width: 58, height: 58 }, { width: 58, height: 58 }]);
  });

  it('returns to expanded and idle when a window operation fails', async () => {
    fake.fail('window:set_size', 'window gone');
    void frame.collapse(true);
    await run(1000);
    expect(frame.state.get()).toMatchObject({ collapsed: false, motion: 'idle' });
  });

  it('does nothing before the store has loaded', async () => {
    env.loaded = false;
    await frame.collapse(true);
    expect(frame.state.get().collapsed).toBe(false);
    expect(fake.calls).toEqual([]);
  });
});

describe('automatic collapse', () => {
  const collapsedAfter = async (ms: number) => {
    await run(ms);
    return frame.state.get().collapsed;
  };

  it('collapses 700 ms after the pointer leaves, unless it comes back', async () => {
    frame.pointerEntered();
    frame.pointerLeft();
    expect(await collapsedAfter(699)).toBe(false);
    frame.pointerEntered();
    expect(await collapsedAfter(2000)).toBe(false);
    frame.pointerLeft();
    expect(await collapsedAfter(700 + 90)).toBe(true);
  });

  it('collapses 150 ms after focus leaves, but not while the pointer is inside', async () => {
    frame.pointerEntered();
    frame.focusEntered();
    frame.focusLeft();
    expect(await collapsedAfter(1000)).toBe(false);
    frame.pointerLeft();
    frame.focusEntered();
    expect(await collapsedAfter(1000)).toBe(false);
    frame.focusLeft();
    expect(await collapsedAfter(149)).toBe(false);
    expect(await collapsedAfter(1 + 90)).toBe(true);
  });

  it('stays expanded while the keyboard works in a panel the pointer never entered', async () => {
    // Expanded from the launcher with Enter: the focus lands on a pen.
    env.documentFocused = true;
    frame.focusEntered();
    // The focused control goes away (a deleted row, a section switched off):
    // the document hears the focus leave, yet still has the keys.
    frame.focusLeft();
    expect(await collapsedAfter(3000)).toBe(false);
    frame.focusEntered();
    expect(await collapsedAfter(3000)).toBe(false);
    // Leaving the window still folds it.
    env.documentFocused = false;
    frame.focusLeft();
    frame.windowBlurred();
    expect(await collapsedAfter(120 + 90 + 10)).toBe(true);
  });

  it('collapses 120 ms after the window loses focus, unless the pointer comes back', async () => {
    frame.pointerEntered();
    frame.focusEntered();
    frame.windowBlurred();
    await run(100);
    frame.pointerEntered();
    expect(await collapsedAfter(1000)).toBe(false);
    frame.windowBlurred();
    expect(await collapsedAfter(119)).toBe(false);
    expect(await collapsedAfter(1 + 90)).toBe(true);
  });

  // The document hears nothing when the pointer crosses into the pane and
  // back; it loses the focus to the pane. The pane's own reports arrive a
  // moment later than what the document hears, or earlier.
  it.each([
    ['pointer from the document into the pane', () => {
      frame.pointerEntered();
      frame.panePointer(true);
    }],
    ['a click in the pane takes the focus from the document', () => {
      frame.pointerEntered();
      frame.focusEntered();
      frame.panePointer(true);
      frame.focusLeft();
      frame.paneFocus(true);
    }],
    ['typing in a page, the pointer wandering off the window', () => {
      frame.panePointer(true);
      frame.paneFocus(true);
      frame.panePointer(false);
    }],
    ['back from the pane to the document, the pane telling late', () => {
      frame.pointerEntered();
      frame.panePointer(true);
      frame.pointerMoved();
      frame.panePointer(false);
    }],
    ['back from the pane to the document, the pane telling first', () => {
      frame.pointerEntered();
      frame.panePointer(true);
      frame.panePointer(false);
      frame.pointerMoved();
    }],
  ])('stays expanded: %s', async (_, moves) => {
    moves();
    expect(await collapsedAfter(3000)).toBe(false);
  });

  it.each([
    ['the pointer leaves the window from the pane', () => {
      frame.pointerEntered();
      frame.panePointer(true);
      frame.panePointer(false);
    }],
    ['the window loses focus while the pane has it', () => {
      frame.panePointer(true);
      frame.paneFocus(true);
      frame.windowBlurred();
      frame.paneFocus(false);
    }],
    ['the pane is hidden under the pointer, which then leaves the document', () => {
      frame.panePointer(true);
      frame.pointerEntered();
      frame.panePointer(false);
      frame.pointerLeft();
    }],
  ])('collapses: %s', async (_, moves) => {
    moves();
    expect(await collapsedAfter(700 + 90 + 10)).toBe(true);
  });

  it('with auto-collapse off only the forced collapse works', async () => {
    env.autoCollapse = false;
    frame.pointerLeft();
    frame.focusLeft();
    frame.windowBlurred();
    frame.schedule(600);
    expect(await collapsedAfter(2000)).toBe(false);
    void frame.collapse(false);
    expect(await collapsedAfter(1000)).toBe(false);
    void frame.collapse(true);
    expect(await collapsedAfter(1000)).toBe(true);
  });
});
