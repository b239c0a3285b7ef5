// Long lists draw a few screenfuls of rows and more as the user scrolls
// towards the end, so a list of thousands renders and updates like a short
// one.
import { useLayoutEffect, useRef, useState } from 'preact/hooks';

export const FIRST_ROWS = 30;
export const MORE_ROWS = 60;

/** How many rows to draw, the growth the list's end marker triggers, and a growth to at least `rows`. */
export function useGrowingLimit(): [number, () => void, (rows: number) => void] {
  const [limit, setLimit] = useState(FIRST_ROWS);
  return [limit, () => setLimit((n) => n + MORE_ROWS), (rows) => setLimit((n) => Math.max(n, rows))];
}

/** Sits after the drawn rows; asks for more once it comes near the visible part of the list. */
export function MoreRows({ onNear }: { onNear: () => void }) {
  const marker = useRef<HTMLDivElement>(null);
  const near = useRef(onNear);
  near.current = onNear;
  useLayoutEffect(() => {
    const element = marker.current!;
    const watch = new IntersectionObserver((entries) => entries.some((e) => e.isIntersecting) && near.current(), {
      root: element.closest('.task-scroll'),
      rootMargin: '300px 0px',
    });
    watch.observe(element);
    return () => watch.disconnect();
  }, []);
  return <div ref={marker} class="more-rows" aria-hidden="true" />;
}

/** Spends a budget of `limit` rows over groups in order: each group's `shown` is its share. */
export function takeAcross<I, T extends { tasks: I[] }>(groups: T[], limit: number): Array<T & { shown: I[] }> {
  let left = limit;
  return groups.map((group) => {
    const shown = group.tasks.slice(0, Math.max(0, left));
    left -= shown.length;
    return { ...group, shown };
  });
}
