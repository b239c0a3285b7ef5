// Folding the main window into its 58 × 58 launcher and back: the size
// animations, the remembered expanded size, the automatic collapse timer and
// what moves it (pointer, focus, window focus), and the privacy lock.
//
// The AI mode's browser pane is a native view laid over the document. The
// document hears nothing when the pointer crosses into the pane or back, and
// loses the focus to it; the back end reports the pane's own pointer and
// focus, and the frame counts the pane as part of itself. A pointer that
// moves over the document again is inside it, whatever was heard before.
//
// Collapse and expand may overlap; every request takes a new token and a
// running animation that sees a newer token stops where it is.
import type { PhysicalSize } from '../bridge/shell';
import { createStore, type Store } from '../store/create-store';
import { initialFrameState, type FrameState } from './frame-state';
import { animateSize, easeInOutCubic, easeOutQuint, wait } from './size-animation';

export const COLLAPSED_SIZE = 58;
export const DEFAULT_EXPANDED_SIZE = { width: 342, height: 480 };
/** A size is remembered as expanded only if both sides exceed the collapsed side by more than this. */
export const KEEP_THRESHOLD = 40;
export const LEAVE_DELAY_MS = 90;
export const COLLAPSE_MS = 185;
export const EXPAND_MS = 190;
/** Reduced motion: the animation takes one step. */
export const REDUCED_MS = 1;

export const AUTO_COLLAPSE_DELAY = {
  afterLoad: 600,
  pointerLeft: 700,
  focusLeft: 150,
  windowBlurred: 120,
} as const;

export interface WindowPort {
  outerSize(): Promise<PhysicalSize>;
  scaleFactor(): Promise<number>;
  setSize(width: number, height: number, physical: boolean): Promise<unknown>;
}

export interface FrameEnvironment {
  isLoaded(): boolean;
  autoCollapse(): boolean;
  /** The system's reduce-motion preference at this moment. */
  reducedMotion(): boolean;
  /** Resolves after the next display frame. */
  nextFrame(): Promise<void>;
  /** Whether the document still has the window's keyboard focus. */
  documentFocused(): boolean;
}

export interface CollapseController {
  readonly state: Store<FrameState>;
  collapse(force: boolean): Promise<void>;
  expand(): Promise<void>;
  /** Restarts the automatic collapse timer, when auto-collapse is on. */
  schedule(delayMs?: number): void;
  cancel(): void;
  pointerEntered(): void;
  pointerLeft(): void;
  /** The pointer moved over the frame's document. */
  pointerMoved(): void;
  focusEntered(): void;
  focusLeft(): void;
  /** The pointer entered (true) or left (false) the browser pane. */
  panePointer(inside: boolean): void;
  /** The browser pane took (true) or lost (false) the keyboard focus. */
  paneFocus(inside: boolean): void;
  /** The focused element went away unannounced; nothing is scheduled. */
  forgetFocus(): void;
  windowBlurred(): void;
  toggleLock(): void;
}

export function createCollapseController(win: WindowPort, env: FrameEnvironment): CollapseController {
  const state = createStore<FrameState>(initialFrameState());
  let token = 0;
  let expandedSize: PhysicalSize | null = null;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let pointerInside = false;
  let focusInside = false;
  let pointerInPane = false;
  let focusInPane = false;
  const pointerHere = () => pointerInside || pointerInPane;

  const cancel = () => {
    clearTimeout(timer);
    timer = undefined;
  };
  const startTimer = (delayMs: number, fire: () => void) => {
    cancel();
    timer = setTimeout(() => {
      timer = undefined;
      fire();
    }, delayMs);
  };
  const twoFrames = async () => {
    await env.nextFrame();
    await env.nextFrame();
  };
  const animate = (from: PhysicalSize, to: PhysicalSize, durationMs: number, collapsing: boolean, mine: number) =>
    animateSize({
      from,
      to,
      durationMs,
      easing: collapsing ? easeInOutCubic : easeOutQuint,
      current: () => token === mine,
      setSize: (size) => win.setSize(size.width, size.height, true),
    });
  const recover = () => state.set({ collapsed: false, motion: 'idle' });

  const controller: CollapseController = {
    state,

    async collapse(force) {
      if (!env.isLoaded() || state.get().collapsed || (!force && !env.autoCollapse())) return;
      cancel();
      const mine = ++token;
      try {
        const [outer, scale] = await Promise.all([win.outerSize(), win.scaleFactor()]);
        const side = Math.round(COLLAPSED_SIZE * scale);
        if (outer.width > side + KEEP_THRESHOLD && outer.height > side + KEEP_THRESHOLD) expandedSize = outer;
        const reduced = env.reducedMotion();
        state.set({ motion: 'leaving' });
        await wait(reduced ? 0 : LEAVE_DELAY_MS);
        if (token !== mine) return;
        state.set({ collapsed: true, motion: 'idle' });
        await twoFrames();
        const done = await animate(outer, { width: side, height: side }, reduced ? REDUCED_MS : COLLAPSE_MS, true, mine);
        if (done) await win.setSize(COLLAPSED_SIZE, COLLAPSED_SIZE, false);
      } catch {
        recover();
      }
    },

    async expand() {
      cancel();
      const mine = ++token;
      if (!state.get().collapsed) {
        state.set({ motion: 'idle' });
        return;
      }
      try {
        const [outer, scale] = await Promise.all([win.outerSize(), win.scaleFactor()]);
        const target = expandedSize ?? {
          width: Math.round(DEFAULT_EXPANDED_SIZE.width * scale),
          height: Math.round(DEFAULT_EXPANDED_SIZE.height * scale),
        };
        const done = await animate(outer, target, env.reducedMotion() ? REDUCED_MS : EXPAND_MS, false, mine);
        if (!done) return;
        state.set({ collapsed: false, motion: 'entering' });
        await twoFrames();
        if (token === mine) state.set({ motion: 'idle' });
      } catch {
        recover();
      }
    },

    schedule(delayMs = AUTO_COLLAPSE_DELAY.pointerLeft) {
      cancel();
      if (!env.autoCollapse()) return;
      startTimer(delayMs, () => {
        if (!pointerHere() && !focusInside && !focusInPane) void controller.collapse(false);
      });
    },

    cancel,

    pointerEntered() {
      pointerInside = true;
      cancel();
    },
    pointerLeft() {
      pointerInside = false;
      controller.schedule(AUTO_COLLAPSE_DELAY.pointerLeft);
    },
    focusEntered() {
      focusInside = true;
      cancel();
    },
    focusLeft() {
      focusInside = false;
      cancel();
      if (!env.autoCollapse()) return;
      // A focused control that goes away (a removed row, a closed card, a
      // section switched off) drops the focus onto the page itself: the keys
      // still come here, so a keyboard user is still at work in the panel.
      startTimer(AUTO_COLLAPSE_DELAY.focusLeft, () => {
        if (!pointerHere() && !focusInside && !focusInPane && !env.documentFocused()) void controller.collapse(false);
      });
    },
    pointerMoved() {
      if (!pointerInside) controller.pointerEntered();
    },
    panePointer(inside) {
      pointerInPane = inside;
      if (inside) {
        // It left the document too, unannounced.
        pointerInside = false;
        cancel();
      } else {
        controller.schedule(AUTO_COLLAPSE_DELAY.pointerLeft);
      }
    },
    paneFocus(inside) {
      focusInPane = inside;
      if (inside) cancel();
      else controller.schedule(AUTO_COLLAPSE_DELAY.focusLeft);
    },
    forgetFocus() {
      focusInside = false;
    },
    windowBlurred() {
      if (!env.isLoaded() || !env.autoCollapse()) return;
      pointerInside = false;
      focusInside = false;
      pointerInPane = false;
      focusInPane = false;
      startTimer(AUTO_COLLAPSE_DELAY.windowBlurred, () => {
        if (!pointerHere()) void controller.collapse(false);
      });
    },

    toggleLock: () => state.set({ privacyLocked: !state.get().privacyLocked }),
  };
  return controller;
}
