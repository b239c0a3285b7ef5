// Named moments of the document's start, as performance marks: read by the
// start-up benchmark (performance.getEntriesByType('mark')) to tell where the
// time to the first paint goes. A mark costs nothing noticeable.
export type StartupMoment = 'entry' | 'view-code' | 'first-render' | 'content-rendered';

export function markStartup(moment: StartupMoment): void {
  if (typeof performance === 'undefined' || typeof performance.mark !== 'function') return;
  if (performance.getEntriesByName(`tessarindo:${moment}`, 'mark').length === 0) performance.mark(`tessarindo:${moment}`);
}
