// What the frame shows, held by the frame (not stored, not persisted).
export type Motion = 'idle' | 'leaving' | 'entering';

export interface FrameState {
  /** The launcher is shown instead of the content. */
  collapsed: boolean;
  /** The content is hidden behind the lock panel. */
  privacyLocked: boolean;
  /** The content's transition phase, exposed as the class `motion-{motion}`. */
  motion: Motion;
}

export const initialFrameState = (): FrameState => ({ collapsed: false, privacyLocked: false, motion: 'idle' });
