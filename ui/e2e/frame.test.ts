// The main frame in Chromium against the built bundle, with the fake bridge
// standing in for the shell.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { fake, harnessForFile } from './harness';

const harness = harnessForFile();
const shots = join(import.meta.dirname, 'screenshots');
mkdirSync(shots, { recursive: true });

const emit = (page: Page, event: string, payload: unknown = null) =>
  page.evaluate(([e, p]) => window.__fake.emit(e as string, p), [event, payload]);
const windowClass = (page: Page) => page.locator('.window').getAttribute('class');
const isCollapsed = async (page: Page) => (await windowClass(page))!.includes('is-collapsed');
const waitForSize = (page: Page, width: number, height: number) =>
  page.waitForFunction(([w, h]) => window.__fake.window.width === w && window.__fake.window.height === h, [width, height]);
// On a paused clock: a collapse that is due may still have promise steps to run.
const collapsesAfter = async (page: Page, ms: number) => {
  await page.clock.runFor(ms);
  await expect.poll(() => isCollapsed(page)).toBe(true);
};
const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });
// Reads what a button shows, for polling until it has changed.
const looks = (page: Page, name: string, ...attributes: string[]) =>
  Promise.all(attributes.map((a) => button(page, name).getAttribute(a)));

const KEEP_OPEN = { config: { autoCollapse: false } };

describe('main frame in Chromium', { timeout: 60_000 }, () => {
  it('shows the start-up screen, the load failure with its retry, then the frame', async () => {
    const page = await harness.open({
      setup: `fake.hold('load_boards'); fake.fail('load_boards', 'Permission denied (os error 13)', 1);`,
    });
    // The last is the empty live region the failure will be said in.
    await expect.poll(() => page.locator('.startup > *').allInnerTexts()).toEqual(['TS', 'TESSARINDO', '準備しています…', '']);
    await page.evaluate(() => window.__fake.release('load_boards'));
    await page.getByRole('heading', { name: 'Tessarindoを起動できません' }).waitFor();
    expect(await page.getByRole('alert').innerText()).toBe(
      'データを読み込めませんでした: Permission denied (os error 13)',
    );
    await button(page, 'もう一度試す').click();
    await page.locator('.title-bar').waitFor();
    expect(await page.locator('.startup').count()).toBe(0);
    await page.close();
  });

  it('title bar buttons carry their names, tooltips and pressed states and act', async () => {
    // Auto-collapse starts off: on, the frame would fold 600 ms after loading,
    // whenever that falls between two steps. Once the pointer has clicked
    // inside, turning it on no longer folds the frame.
    const page = await harness.open({ files: { config: { alwaysOnTop: true, autoCollapse: false } } });
    await page.locator('.title-bar').waitFor();
    await expect.poll(() => fake(page, (f) => f.window.alwaysOnTop)).toBe(true);
    await expect
      .poll(() => looks(page, '常に最前面', 'aria-pressed', 'title'))
      .toEqual(['true', '常に最前面: ON — 他のウィンドウの後ろへ隠れません']);
    await button(page, '常に最前面').click();
    await expect.poll(() => looks(page, '常に最前面', 'aria-pressed', 'title')).toEqual(['false', '常に最前面: OFF']);
    await expect.poll(() => fake(page, (f) => f.window.alwaysOnTop)).toBe(false);

    expect(await looks(page, '展開したまま固定', 'aria-pressed', 'title')).toEqual(['true', '展開を固定: ON — 自動で収納しません']);
    await button(page, '展開したまま固定').click();
    await expect
      .poll(() => looks(page, '展開したまま固定', 'aria-pressed', 'title'))
      .toEqual(['false', '展開を固定: OFF — 離れると自動でアイコンへ収納します']);

    const settings = button(page, '設定');
    await settings.click();
    await expect.poll(() => settings.getAttribute('aria-expanded')).toBe('true');
    await expect.poll(() => page.evaluate(() => window.__overlay)).toEqual([false, true]);
    await settings.click();
    // Each click's event arrives after the click itself has returned.
    await expect.poll(() => page.evaluate(() => window.__overlay)).toEqual([false, true, false]);
    await page.waitForFunction(() => (window.__fake.docs.config as { autoCollapse?: boolean })?.autoCollapse === true);
    expect(await button(page, 'パネルを閉じる').getAttribute('title')).toBe('パネルを閉じる');
    await page.close();
  });

  it('collapses to the launcher and expands back through the window operations', async () => {
    const page = await harness.open({ files: KEEP_OPEN });
    await page.locator('.title-bar').waitFor();
    await page.screenshot({ path: join(shots, 'expanded-light.png') });

    await button(page, 'パネルを閉じる').click();
    // The animation reaches 58 × 58 physical pixels first; the collapse ends
    // with the logical size.
    await expect
      .poll(() => fake(page, (f) => f.callsOf('window:set_size').at(-1)))
      .toEqual({ width: 58, height: 58, physical: false });
    expect(await isCollapsed(page)).toBe(true);
    const sizes = await fake(page, (f) => f.window.sizes.map((s) => s.width));
    expect(sizes.length).toBeGreaterThan(3);
    expect(sizes).toEqual([...sizes].sort((a, b) => b - a));
    const launcher = button(page, 'Tessarindoを開く');
    expect(await launcher.getAttribute('title')).toBe('クリックで開く / ドラッグで移動');
    expect(await launcher.getAttribute('class')).toBe('compact-launcher compact-board');
    expect(await page.locator('.title-bar, .pen-tray, .surface').count()).toBe(0);

    await page.setViewportSize({ width: 58, height: 58 });
    await page.waitForTimeout(250);
    await page.screenshot({ path: join(shots, 'collapsed.png') });
    await page.setViewportSize({ width: 342, height: 480 });

    await launcher.click();
    await waitForSize(page, 342, 480);
    await page.locator('.window.motion-idle .title-bar').waitFor();
    expect(await isCollapsed(page)).toBe(false);
    await page.close();
  });

  it('a launcher press moved 3 px expands; moved 4 px it drags the window instead', async () => {
    const page = await harness.open({ files: KEEP_OPEN });
    const pressAndMove = async (dx: number) => {
      await button(page, 'パネルを閉じる').click();
      await waitForSize(page, 58, 58);
      const box = (await button(page, 'Tessarindoを開く').boundingBox())!;
      await page.mouse.move(box.x + 29, box.y + 29);
      await page.mouse.down();
      await page.mouse.move(box.x + 29 + dx, box.y + 29);
      await page.mouse.up();
    };
    await pressAndMove(3);
    await waitForSize(page, 342, 480);
    await page.locator('.title-bar').waitFor();
    expect(await fake(page, (f) => f.window.drags)).toBe(0);

    // The drag request is held until the press has ended, so its click comes
    // within the 150 ms settle however slow the machine is.
    await page.evaluate(() => window.__fake.hold('window:start_dragging'));
    await pressAndMove(4);
    await page.evaluate(() => window.__fake.release('window:start_dragging'));
    await page.waitForFunction(() => window.__fake.window.drags === 1);
    await page.waitForTimeout(400);
    expect(await isCollapsed(page)).toBe(true);
    expect(await fake(page, (f) => [f.window.width, f.window.height])).toEqual([58, 58]);
    await page.close();
  });

  it('collapses by itself on the clock: 600 ms after loading, 700 ms after the pointer leaves, 120 ms after focus loss', async () => {
    const page = await harness.open({ pausedClock: true });
    const frame = page.locator('.window');
    // Nothing moves on a paused clock, so "still expanded" can be read at once.
    const collapsedAfter = async (ms: number) => {
      await page.clock.runFor(ms);
      return isCollapsed(page);
    };

    // The frame's code arrives on its own (the quick window never loads it);
    // it starts the store after its first paint, one display frame in.
    await page.locator('.window').waitFor();
    await page.clock.runFor(20);
    await page.locator('.title-bar').waitFor();
    expect(await collapsedAfter(575)).toBe(false);
    await collapsesAfter(page, 25 + 90);
    await page.clock.runFor(500);
    await expect.poll(() => fake(page, (f) => [f.window.width, f.window.height])).toEqual([58, 58]);

    await button(page, 'Tessarindoを開く').dispatchEvent('click', { detail: 1 }); // a pointer's click
    await page.clock.runFor(500);
    await frame.dispatchEvent('pointerenter');
    expect(await collapsedAfter(3000)).toBe(false);
    await frame.dispatchEvent('pointerleave');
    expect(await collapsedAfter(699)).toBe(false);
    await frame.dispatchEvent('pointerenter');
    expect(await collapsedAfter(3000)).toBe(false);
    await frame.dispatchEvent('pointerleave');
    await collapsesAfter(page, 700 + 90);

    await button(page, 'Tessarindoを開く').dispatchEvent('click', { detail: 1 }); // a pointer's click
    await page.clock.runFor(500);
    await frame.dispatchEvent('pointerenter');
    await emit(page, 'window:focus', false);
    expect(await collapsedAfter(119)).toBe(false);
    await collapsesAfter(page, 1 + 90);
    await page.close();
  });

  it('with auto-collapse off, neither leaving, blurring nor the timer collapses; the button still does', async () => {
    const page = await harness.open({ pausedClock: true, files: KEEP_OPEN });
    await page.locator('.window').waitFor();
    await page.clock.runFor(20);
    await page.locator('.title-bar').waitFor();
    await page.locator('.window').dispatchEvent('pointerleave');
    await emit(page, 'window:focus', false);
    await page.clock.runFor(3000);
    expect(await isCollapsed(page)).toBe(false);
    await button(page, 'パネルを閉じる').dispatchEvent('click');
    await collapsesAfter(page, 500);
    await page.close();
  });

  it('the lock hides everything behind its panel, from the hotkey or the button, even when collapsed', async () => {
    const page = await harness.open({ files: KEEP_OPEN });
    await page.locator('.title-bar').waitFor();
    await emit(page, 'hotkey:lock');
    await page.getByRole('heading', { name: 'TESSARINDO LOCKED' }).waitFor();
    expect(await page.locator('.lock-panel > *').allInnerTexts()).toEqual([
      '●',
      'TESSARINDO LOCKED',
      'ボード・タスク・会話を隠しています',
      '内容を表示',
      'Ctrl + Shift + L',
    ]);
    expect(await page.locator('.surface, .pen-tray').count()).toBe(0);
    expect(await windowClass(page)).toContain('is-privacy-locked');
    expect(await page.locator('.frame-content').getAttribute('class')).toContain('is-terminal');
    const lock = button(page, 'ロックを解除');
    expect([await lock.getAttribute('aria-pressed'), await lock.getAttribute('title')]).toEqual(['true', 'ロックを解除']);
    await page.screenshot({ path: join(shots, 'locked.png') });

    await button(page, '内容を表示').click();
    const unlocked = button(page, '内容を隠す');
    expect([await unlocked.getAttribute('aria-pressed'), await unlocked.getAttribute('title')]).toEqual([
      'false',
      '内容を隠す (Ctrl+Shift+L)',
    ]);
    await unlocked.click();
    await page.locator('.lock-panel').waitFor();
    await button(page, 'ロックを解除').click();

    await button(page, 'パネルを閉じる').click();
    await waitForSize(page, 58, 58);
    await emit(page, 'hotkey:lock');
    await waitForSize(page, 342, 480);
    await page.locator('.lock-panel').waitFor();
    await page.close();
  });

  it('switches modes from the pen tray, the keys and the mode hotkey', async () => {
    const page = await harness.open({ files: { ...KEEP_OPEN, boards: { 1: 'a', 2: 'b' } } });
    await page.locator('.title-bar').waitFor();
    const pressed = () =>
      page.locator('.marker[aria-pressed="true"]').evaluateAll((els) => els.map((e) => e.getAttribute('aria-label')));
    const activeSection = () => page.locator('.mode-section:not([inert])').getAttribute('class');
    expect(await pressed()).toEqual(['ホワイトボード']);

    await button(page, 'タスクリスト').click();
    await expect.poll(pressed).toEqual(['タスクリスト']);
    await expect.poll(activeSection).toBe('mode-section tasks-section is-active');
    await expect.poll(() => windowClass(page)).toContain('mode-tasks');
    await page.waitForFunction(() => (window.__fake.docs.config as { mode?: string })?.mode === 'tasks');

    await page.keyboard.press('Control+Shift+Digit3');
    await expect.poll(pressed).toEqual(['AIモード']);
    await expect.poll(() => page.locator('.frame-content').getAttribute('class')).toContain('is-terminal');

    await page.keyboard.press('Control+Tab');
    await page.waitForFunction(() => (window.__fake.docs.memoIndex as { activeMemoId?: number })?.activeMemoId === 2);

    await button(page, 'パネルを閉じる').click();
    await waitForSize(page, 58, 58);
    expect(await button(page, 'Tessarindoを開く').getAttribute('class')).toBe('compact-launcher compact-ai');
    await emit(page, 'hotkey:mode', 'board');
    await waitForSize(page, 342, 480);
    await expect.poll(activeSection).toBe('mode-section board-section is-active');
    await page.close();
  });

  it('applies the dark theme to every themed token, leaving terminal and pen colours alone, and the opacity', async () => {
    const tokens = ['--board', '--ink', '--marker-blue', '--marker-red', '--border-strong', '--tray', '--hover', '--shadow-2'];
    const fixed = ['--term-bg', '--term-ink', '--term-accent', '--pen-blue', '--pen-green', '--pen-ink'];
    const read = (page: Page) =>
      page.evaluate(
        (names) => names.map((n) => getComputedStyle(document.documentElement).getPropertyValue(n).trim()),
        [...tokens, ...fixed],
      );
    const light = await harness.open({ files: KEEP_OPEN });
    const dark = await harness.open({ files: { config: { autoCollapse: false, theme: 'dark', opacity: 60 } } });
    await dark.locator('.title-bar').waitFor();
    await light.locator('.title-bar').waitFor();
    expect(await dark.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
    expect(await light.evaluate(() => document.documentElement.dataset.theme)).toBe('light');
    const [l, d] = [await read(light), await read(dark)];
    tokens.forEach((name, i) => expect(d[i], name).not.toBe(l[i]));
    expect(d.slice(tokens.length)).toEqual(l.slice(tokens.length));
    expect(d[0]).toBe('#1b1e24');
    await expect.poll(() => fake(dark, (f) => f.window.opacity)).toBe(0.6);
    await dark.screenshot({ path: join(shots, 'expanded-dark.png') });
    await light.close();
    await dark.close();
  });

  it('shows a failed save as a one-line alert until dismissed, hidden while locked', async () => {
    const page = await harness.open({
      files: KEEP_OPEN,
      setup: `fake.fail('save_config', 'Permission denied (os error 13) ${'とても長い説明'.repeat(8)}', 1);`,
    });
    await button(page, '常に最前面').click();
    const alert = page.locator('.storage-alert');
    await alert.waitFor();
    expect(await alert.locator('.storage-alert-text').innerText()).toMatch(/^保存できませんでした: Permission denied \(os error 13\) /);
    expect(
      await alert.locator('.storage-alert-text').evaluate((e) => {
        const s = getComputedStyle(e);
        return [s.whiteSpace, s.textOverflow, e.scrollWidth > e.clientWidth];
      }),
    ).toEqual(['nowrap', 'ellipsis', true]);
    await page.screenshot({ path: join(shots, 'storage-alert.png') });
    await emit(page, 'hotkey:lock');
    await page.locator('.lock-panel').waitFor();
    expect(await alert.count()).toBe(0);
    await emit(page, 'hotkey:lock');
    await button(page, '閉じる').click();
    await alert.waitFor({ state: 'detached' });
    await page.close();
  });

  it('keeps dropped files from the web view and shows the quick view in the quick window', async () => {
    const page = await harness.open({ files: KEEP_OPEN });
    await page.locator('.title-bar').waitFor();
    const prevented = await page.evaluate(() =>
      ['file', 'text'].flatMap((kind) => {
        const dataTransfer = new DataTransfer();
        if (kind === 'file') dataTransfer.items.add(new File(['x'], 'a.txt', { type: 'text/plain' }));
        else dataTransfer.setData('text/plain', 'words');
        return ['dragover', 'drop'].map((type) => {
          const event = new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer });
          document.querySelector('.surface')!.dispatchEvent(event);
          return event.defaultPrevented;
        });
      }),
    );
    // Files never reach the web view's default; text keeps it.
    expect(prevented).toEqual([true, true, false, false]);
    await page.close();

    const quick = await harness.open({ label: 'quick' });
    await quick.getByRole('group', { name: '追加先' }).waitFor();
    expect(await quick.evaluate(() => document.documentElement.hasAttribute('data-theme'))).toBe(false);
    expect(await fake(quick, (f) => f.calls.length)).toBe(0);
    await quick.close();
  });
});
