// Builds the document before the browser tests when dist/ is missing or
// older than any of its sources, so `npm test` always drives a fresh bundle.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';

const ui = join(import.meta.dirname, '..');

function newest(path: string): number {
  const stat = statSync(path);
  if (!stat.isDirectory()) return stat.mtimeMs;
  return Math.max(0, ...readdirSync(path).map((name) => newest(join(path, name))));
}

export default function buildDist() {
  const built = join(ui, 'dist', 'index.html');
  const sources = ['src', 'index.html', 'vite.config.ts', 'package-lock.json'].map((p) => join(ui, p));
  if (existsSync(built) && statSync(built).mtimeMs >= Math.max(...sources.map(newest))) return;
  execFileSync(process.execPath, [join(ui, 'node_modules', 'vite', 'bin', 'vite.js'), 'build', '--logLevel', 'warn'], {
    cwd: ui,
    stdio: 'inherit',
  });
}
