// A view takes the place it is asked to show (`reveal` in the store) once it
// can: `take` answers true when it has shown it, and the request is cleared.
import { useEffect, useRef } from 'preact/hooks';
import { appStore, useApp } from '../store/app';
import type { RevealRequest } from '../store/records';

type Of<K extends RevealRequest['kind']> = Extract<RevealRequest, { kind: K }>;

export function useReveal<K extends RevealRequest['kind']>(kind: K, take: (request: Of<K>) => boolean): void {
  const request = useApp((s) => s.reveal);
  const latest = useRef(take);
  latest.current = take;
  // Checked after every render: the page switch that comes with a request
  // may reach this view a render later than the request itself.
  useEffect(() => {
    if (request?.kind === kind && latest.current(request as Of<K>)) appStore.setReveal(null);
  });
}
