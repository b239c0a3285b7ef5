// Runs the built document in Debian's Chromium, served from 127.0.0.1, with
// the fake bridge injected before any page script.
import { readFileSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { extname, join, normalize, sep } from 'node:path';
import { chromium, type Browser, type BrowserContextOptions, type Page } from 'playwright-core';
import ts from 'typescript';
import { afterAll, beforeAll } from 'vitest';
import type { FakeBridge, FakeOptions } from '../src/testing/fake-bridge';

const ui = join(import.meta.dirname, '..');
const dist = join(ui, 'dist');

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.woff2': 'font/woff2',
};

function serveDist(): Promise<Server> {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url ?? '/', 'http://x').pathname);
    const file = normalize(join(dist, path === '/' ? 'index.html' : path));
    if (!file.startsWith(dist + sep)) return void response.writeHead(403).end();
    try {
      const body = readFileSync(file);
      response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/** The fake bridge as a classic script that installs itself as the shell's bridge. */
function fakeBridgeScript(options: FakeOptions, setup: string): string {
  const source = readFileSync(join(ui, 'src', 'testing', 'fake-bridge.ts'), 'utf8');
  const { outputText } = ts.transpileModule(source, {
    compilerOptions: { module: ts.ModuleKind.CommonJS, target: ts.ScriptTarget.ES2022 },
  });
  return `(() => {
    const exports = {};
    ${outputText}
    const fake = exports.createFakeBridge(${JSON.stringify(options)});
    window.__fake = fake;
    window.__tessarindo = fake;
    window.__overlay = [];
    window.addEventListener('ts:overlay', (e) => window.__overlay.push(e.detail));
    ${setup}
  })();`;
}

export interface Harness {
  open(options?: OpenOptions): Promise<Page>;
  close(): Promise<void>;
}

export interface OpenOptions extends FakeOptions {
  /** Script run on the fake (`fake`) before the page's own scripts, e.g. `fake.fail(...)`. */
  setup?: string;
  /** Installs a paused clock before the page loads; drive it with page.clock.runFor. */
  pausedClock?: boolean;
  /** With `pausedClock`, the local time the clock is paused at (default 2025-07-09T09:00:05). */
  clockAt?: string;
  context?: BrowserContextOptions;
  /** Runs on the page before it loads the document, e.g. to route requests. */
  beforeLoad?: (page: Page) => Promise<void>;
}

declare global {
  interface Window {
    __fake: FakeBridge;
    __overlay: boolean[];
  }
}

/** Reads the page's fake bridge through `read`, which runs in the page. */
export const fake = <T>(page: Page, read: (fake: FakeBridge) => T): Promise<T> =>
  page.evaluate(`(${read.toString()})(window.__fake)`) as Promise<T>;
/** Waits until `read`, run in the page on its fake bridge, answers a true value. */
export const until = (page: Page, read: (fake: FakeBridge) => unknown) =>
  page.waitForFunction(`!!(${read.toString()})(window.__fake)`);

/** A harness started before the calling file's tests and closed after them. */
export function harnessForFile(): Harness {
  let started: Harness | undefined;
  beforeAll(async () => {
    started = await startHarness();
  });
  afterAll(() => started?.close());
  return {
    open: (options) => started!.open(options),
    close: async () => {},
  };
}

export async function startHarness(): Promise<Harness> {
  const server = await serveDist();
  const browser: Browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  const url = `http://127.0.0.1:${(server.address() as AddressInfo).port}/`;
  return {
    async open({ setup = '', pausedClock = false, clockAt, context = {}, beforeLoad, ...fake } = {}) {
      const ctx = await browser.newContext({ viewport: { width: 342, height: 480 }, ...context });
      const page = await ctx.newPage();
      // The context goes with its page; after the browser has closed there is
      // nothing left to close.
      page.on('close', () => void ctx.close().catch(() => undefined));
      await page.addInitScript({ content: fakeBridgeScript(fake, setup) });
      if (pausedClock) {
        const pauseAt = new Date(clockAt ?? '2025-07-09T09:00:05');
        await page.clock.install({ time: new Date(pauseAt.getTime() - 5000) });
        await page.clock.pauseAt(pauseAt);
      }
      await beforeLoad?.(page);
      await page.goto(url);
      return page;
    },
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
