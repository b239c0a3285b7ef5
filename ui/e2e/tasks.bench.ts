// TASK mode speed in Chromium with 2,000 tasks (half done): prints the median
// first render and toggle, timed inside the page.
//   npx vitest bench --run e2e/tasks.bench.ts
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, bench, describe } from 'vitest';
import { startHarness } from './harness';

const benchDir = join(import.meta.dirname, '..', '..', 'bench', 'tasks');
const measure = readFileSync(join(benchDir, 'measure.js'), 'utf8');
const makeTasks = readFileSync(join(benchDir, 'tasks.js'), 'utf8');
const RUNS = 15;

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const fmt = (xs: number[]) => `median ${median(xs).toFixed(1)} ms (min ${Math.min(...xs).toFixed(1)}, max ${Math.max(...xs).toFixed(1)})`;

describe('TASK mode, 2,000 tasks, Chromium', async () => {
  const harness = await startHarness();
  afterAll(() => harness.close());
  // eval of the shared list builder: the same list as the real-engine benchmark.
  const tasks = (0, eval)(makeTasks)(Date.now());
  const page = await harness.open({ files: { config: { autoCollapse: false, mode: 'tasks' }, tasks } });
  await page.locator('.tasks-view .task-row').first().waitFor();
  const figures = (await page.evaluate(`${measure}(${RUNS})`)) as { render: number[]; toggle: number[]; rows: number };
  console.log(`Chromium, ${RUNS} runs, ${figures.rows} rows after the runs`);
  console.log(`  first render of the TASK mode: ${fmt(figures.render)}  (target < 50 ms)`);
  console.log(`  toggle to updated list:        ${fmt(figures.toggle)}  (target < 16 ms)`);
  // The figures above are the benchmark; this entry only satisfies the runner.
  bench('printed above', () => undefined, { iterations: 1 });
});
