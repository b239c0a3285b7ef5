// The settings card in the main frame, in Chromium against the built bundle,
// with the fake bridge standing in for the shell.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { FakeOptions } from '../src/testing/fake-bridge';
import { fake, harnessForFile, until } from './harness';

const harness = harnessForFile();
const shots = join(import.meta.dirname, 'screenshots');
mkdirSync(shots, { recursive: true });

const card = (page: Page) => page.locator('.settings-card');
const row = (page: Page, label: string) =>
  card(page).locator('.settings-row').filter({ has: page.locator('.settings-label', { hasText: label }) });
const chip = (page: Page, label: string) => row(page, label).locator('button');
const note = (page: Page, label: string) => row(page, label).locator('p');

async function openSettings(options: FakeOptions & { setup?: string } = {}): Promise<Page> {
  const files = options.files ?? {};
  const page = await harness.open({
    dataDir: '/home/user/.local/share/Tessarindo',
    ...options,
    files: { ...files, config: { autoCollapse: false, ...(files.config as object) } },
  });
  await page.locator('.title-bar').waitFor();
  await page.getByRole('button', { name: '設定', exact: true }).click();
  await card(page).waitFor();
  return page;
}

describe('settings card in Chromium', { timeout: 30_000 }, () => {
  it('shows every row, the path and the hotkey summary', async () => {
    const page = await openSettings({ files: { config: { quickKey: 'Ctrl+Alt+K', calendarAccess: 'edit', opacity: 85 } } });
    await expect.poll(() => chip(page, 'ログイン時').innerText()).toBe('自動起動 OFF');
    expect(await card(page).locator('.settings-label').allInnerTexts()).toEqual([
      'テーマ',
      '自動収納',
      'ログイン時',
      'クイック入力',
      '追加先の既定',
      'カレンダー',
      '透明度 85%',
      '保存先',
      '終了',
    ]);
    expect(await chip(page, 'テーマ').innerText()).toBe('ライト → ダーク');
    expect(await chip(page, '自動収納').innerText()).toBe('OFF');
    expect(await chip(page, 'クイック入力').innerText()).toBe('Ctrl+Alt+K');
    expect(await chip(page, 'クイック入力').getAttribute('title')).toBe('クリックしてから新しいキーを押します');
    expect(await chip(page, '追加先の既定').innerText()).toBe('タスク');
    expect(await chip(page, 'カレンダー').innerText()).toBe('作成と変更');
    expect(await chip(page, 'カレンダー').getAttribute('title')).toBe(
      'AIにGoogleカレンダーで許させる操作。どの設定でも、登録の前に画面で確認します。削除はどの設定でも行いません',
    );
    expect(await page.getByRole('slider', { name: '透明度' }).inputValue()).toBe('85');
    const path = row(page, '保存先').locator('.settings-path');
    expect([await path.innerText(), await path.getAttribute('title')]).toEqual([
      '/home/user/.local/share/Tessarindo',
      '/home/user/.local/share/Tessarindo',
    ]);
    expect(await card(page).locator('.settings-summary > *').allInnerTexts()).toEqual([
      '呼び出しキー',
      'Ctrl+Shift+Space … 表示 / 非表示',
      'Ctrl+Shift+1 … BOARD を最前面に出す',
      'Ctrl+Shift+2 … TASK / Ctrl+Shift+3 … AI',
      'Ctrl+Shift+L … 内容を隠す',
      'Ctrl+Alt+K … クイック入力（上で変更できます）',
    ]);
    await page.screenshot({ path: join(shots, 'settings.png') });
    await page.close();
  });

  it('names the command to bind where the hotkeys reach only the program\'s own windows', async () => {
    const limited = await openSettings({ hotkeyReach: 'limited' });
    const notice = card(limited).locator('.settings-summary .hotkey-availability');
    await expect.poll(() => notice.locator('code').innerText()).toBe('tessarindo --quick');
    await limited.close();
    const everywhere = await openSettings({ hotkeyReach: 'portal' });
    await card(everywhere).locator('.settings-summary p').first().waitFor();
    expect(await card(everywhere).locator('.hotkey-availability').count()).toBe(0);
    await everywhere.close();
  });

  it('the chips change their settings, and the changes are saved', async () => {
    const page = await openSettings();
    await chip(page, 'テーマ').click();
    await expect.poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
    expect(await chip(page, 'テーマ').innerText()).toBe('ダーク → ライト');
    await page.screenshot({ path: join(shots, 'settings-dark.png') });
    await chip(page, '自動収納').click();
    expect([await chip(page, '自動収納').innerText(), await chip(page, '自動収納').getAttribute('class')]).toEqual([
      'ON',
      'settings-chip is-on',
    ]);
    await chip(page, '自動収納').click();
    await chip(page, '追加先の既定').click();
    expect(await chip(page, '追加先の既定').innerText()).toBe('メモ');
    const seen: string[] = [];
    for (let i = 0; i < 3; i++) {
      await chip(page, 'カレンダー').click();
      seen.push(await chip(page, 'カレンダー').innerText());
    }
    expect(seen).toEqual(['作成と変更', '読み取りのみ', '作成まで']);
    await until(page, (f) => (f.docs.config as Record<string, unknown>)?.quickTarget === 'memo');
    expect(await fake(page, (f) => f.docs.config)).toMatchObject({ theme: 'dark', autoCollapse: false, calendarAccess: 'create' });
    await page.close();
  });

  it('an unknown calendar value shows nothing and a click sets read', async () => {
    const page = await openSettings({ files: { config: { calendarAccess: 'delete' } } });
    expect(await chip(page, 'カレンダー').innerText()).toBe('');
    await chip(page, 'カレンダー').click();
    expect(await chip(page, 'カレンダー').innerText()).toBe('読み取りのみ');
    await page.close();
  });

  it('the login chip switches the autostart entry, shows busy, and its failure', async () => {
    const page = await openSettings({ setup: `fake.hold('autostart:enable');` });
    const login = chip(page, 'ログイン時');
    await expect.poll(() => login.innerText()).toBe('自動起動 OFF');
    await login.click();
    await expect.poll(() => login.innerText()).toBe('確認中');
    expect(await login.isDisabled()).toBe(true);
    await page.evaluate(() => window.__fake.release('autostart:enable'));
    await expect.poll(() => login.innerText()).toBe('自動起動 ON');
    expect([await login.isDisabled(), await login.getAttribute('class')]).toEqual([false, 'settings-chip is-on']);
    expect(await fake(page, (f) => f.state.autostart)).toBe(true);

    await page.evaluate(() => window.__fake.fail('autostart:disable', 'Permission denied (os error 13)'));
    await login.click();
    await expect.poll(() => note(page, 'ログイン時').innerText()).toBe('自動起動を変更できませんでした');
    expect(await login.innerText()).toBe('自動起動 ON');
    await page.close();
  });

  it('a failing autostart question is shown under the row', async () => {
    const page = await openSettings({ setup: `fake.fail('autostart:is_enabled', 'no bus');` });
    await expect.poll(() => note(page, 'ログイン時').innerText()).toBe('自動起動の状態を確認できません');
    await page.close();
  });

  it('records a hotkey: waiting on modifiers, the two messages, Esc, and a registration', async () => {
    const page = await openSettings();
    const hotkey = chip(page, 'クイック入力');
    await hotkey.click();
    expect(await hotkey.innerText()).toBe('キーを押す…');
    expect(await note(page, 'クイック入力').innerText()).toBe('Ctrl / Shift / Alt との組み合わせのみ登録できます。Esc で中止。');
    await page.screenshot({ path: join(shots, 'settings-recording.png') });

    await page.keyboard.press('a');
    await expect.poll(() => note(page, 'クイック入力').innerText()).toBe('Ctrl / Shift / Alt と組み合わせてください');
    await page.keyboard.press('Control+Backslash');
    await expect.poll(() => note(page, 'クイック入力').innerText()).toBe('このキーは呼び出しに使えません');
    await page.keyboard.press('Escape');
    expect(await hotkey.innerText()).toBe('Ctrl+Shift+N');
    expect(await note(page, 'クイック入力').count()).toBe(0);

    await hotkey.click();
    await page.keyboard.down('Control');
    await page.keyboard.down('Alt');
    expect(await hotkey.innerText()).toBe('キーを押す…');
    await page.keyboard.press('KeyK');
    await page.keyboard.up('Alt');
    await page.keyboard.up('Control');
    await expect.poll(() => hotkey.innerText()).toBe('Ctrl+Alt+K');
    expect(await fake(page, (f) => f.callsOf('set_quick_shortcut'))).toEqual([{ accelerator: 'Ctrl+Alt+K' }]);
    expect(await card(page).locator('.settings-summary p').last().innerText()).toBe('Ctrl+Alt+K … クイック入力（上で変更できます）');
    await until(page, (f) => (f.docs.config as Record<string, unknown>)?.quickKey === 'Ctrl+Alt+K');
    await page.close();
  });

  it('a refused hotkey keeps the old one and recording, and the next press is tried at once', async () => {
    const refusal = 'Ctrl+Alt+T was refused by the X server (error 10)';
    const page = await openSettings({ setup: `fake.fail('set_quick_shortcut', ${JSON.stringify(refusal)}, 1);` });
    const hotkey = chip(page, 'クイック入力');
    await hotkey.click();
    await page.keyboard.press('Control+Alt+KeyT');
    await expect.poll(() => note(page, 'クイック入力').innerText()).toBe(refusal);
    expect(await hotkey.innerText()).toBe('キーを押す…');
    expect(await card(page).locator('.settings-summary p').last().innerText()).toBe('Ctrl+Shift+N … クイック入力（上で変更できます）');
    await page.keyboard.press('Shift+F2');
    await expect.poll(() => hotkey.innerText()).toBe('Shift+F2');
    expect(await note(page, 'クイック入力').count()).toBe(0);
    await page.close();
  });

  it('keys recorded on the chip do not reach the frame’s own shortcuts', async () => {
    const page = await openSettings({ setup: `fake.fail('set_quick_shortcut', 'taken');` });
    await chip(page, 'クイック入力').click();
    await page.keyboard.press('Control+Shift+Digit2');
    await expect.poll(() => note(page, 'クイック入力').innerText()).toBe('taken');
    expect(await page.locator('.window').getAttribute('class')).toContain('mode-board');
    await page.close();
  });

  it('offers quitting, and says so when the desktop shows no tray', async () => {
    for (const trayShown of [false, true]) {
      const page = await openSettings({ trayShown });
      const button = card(page).getByRole('button', { name: 'Tessarindo を終了' });
      await button.waitFor();
      if (trayShown) expect(await card(page).locator('.quit-row-note').count()).toBe(0);
      else expect(await card(page).locator('.quit-row-note').innerText()).toContain('トレイアイコンが表示されません');
      await button.click();
      await expect.poll(() => fake(page, (f) => f.state.quitRequested)).toBe(1);
      await page.close();
    }
  });

  it('the slider changes the opacity at once and saves it after the delay', async () => {
    const page = await openSettings();
    await page.getByRole('slider', { name: '透明度' }).fill('50');
    await expect.poll(() => fake(page, (f) => f.window.opacity)).toBe(0.5);
    expect(await row(page, '透明度').locator('.settings-label').innerText()).toBe('透明度 50%');
    await until(page, (f) => (f.docs.config as Record<string, unknown>)?.opacity === 50);
    await page.close();
  });

  it('stays when the pointer leaves, closes on a click outside, keeps recording, and resets when the frame collapses', async () => {
    const page = await openSettings();
    await chip(page, 'クイック入力').click();
    const box = (await card(page).boundingBox())!;
    await page.mouse.move(box.x + 20, box.y + 20);
    await page.mouse.move(20, 460);
    await page.waitForTimeout(300);
    expect(await card(page).count()).toBe(1);
    await page.mouse.click(20, 460);
    await card(page).waitFor({ state: 'detached' });
    await expect.poll(() => page.evaluate(() => window.__overlay)).toEqual([false, true, false]);

    await page.getByRole('button', { name: '設定', exact: true }).click();
    expect(await chip(page, 'クイック入力').innerText()).toBe('キーを押す…');
    await page.getByRole('button', { name: 'パネルを閉じる' }).click();
    await page.getByRole('button', { name: 'Tessarindoを開く' }).click();
    await page.getByRole('button', { name: '設定', exact: true }).click();
    expect(await chip(page, 'クイック入力').innerText()).toBe('Ctrl+Shift+N');
    await page.close();
  });
});
