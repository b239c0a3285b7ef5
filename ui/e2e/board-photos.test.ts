// Photos of a memo page in Chromium: drop, paste, pick, the strip, the viewer
// and the conversion by the engine's own image facilities.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { FakeBridge, FakeOptions } from '../src/testing/fake-bridge';
import { boardFiles } from './board-fixtures';
import { harnessForFile } from './harness';

const harness = harnessForFile();

declare global {
  interface Window {
    __fake: FakeBridge;
    __files: Record<string, File>;
  }
}

const PIXEL = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=';

/** Stored photos of page 1 before the page loads: `count` one-pixel PNGs. */
const storedPhotos = (count: number) =>
  `fake.docs.photos.set(1, new Map(Array.from({ length: ${count} }, (_, i) => ['p' + String(i).padStart(2, '0') + '.png', '${PIXEL}'])));`;

async function openBoard(setup = '', extra: FakeOptions = {}) {
  const page = await harness.open({ files: boardFiles({ 1: 'メモ', 2: '' }), setup, ...extra });
  // The first page of a run waits for a cold browser.
  await page.locator('.cm-content').waitFor({ timeout: 90_000 });
  return page;
}

const button = (page: Page, name: string) => page.getByRole('button', { name, exact: true });
// A page button shows its number and is named "{number}: {page name}".
const pageButton = (page: Page, n: number) => page.locator('.board-pages').getByRole('button', { name: new RegExp(`^${n}: `) });
const notice = (page: Page) => page.locator('.photo-note').innerText();
const savedNames = (page: Page, memoId = 1) =>
  page.evaluate((id) => [...(window.__fake.docs.photos.get(id)?.keys() ?? [])], memoId);

/** Makes image files in the page, kept by name in window.__files. */
async function makeFiles(page: Page, specs: Array<{ name: string; type: string; width: number; height: number; clear?: boolean; noise?: boolean }>) {
  await page.evaluate(async (list) => {
    window.__files ??= {};
    for (const s of list) {
      if (!s.type.startsWith('image/')) {
        window.__files[s.name] = new File(['just text'], s.name, { type: s.type });
        continue;
      }
      const canvas = document.createElement('canvas');
      canvas.width = s.width;
      canvas.height = s.height;
      const g = canvas.getContext('2d')!;
      if (!s.clear) {
        g.fillStyle = '#3060c0';
        g.fillRect(0, 0, s.width, s.height);
      }
      // A red square in the middle, the rest transparent when `clear`.
      g.fillStyle = '#e02020';
      g.fillRect(s.width / 4, s.height / 4, s.width / 2, s.height / 2);
      if (s.noise) {
        const data = g.getImageData(0, 0, s.width, s.height);
        for (let i = 0; i < data.data.length; i += 4) {
          data.data[i] = Math.random() * 256;
          data.data[i + 1] = Math.random() * 256;
          data.data[i + 2] = Math.random() * 256;
        }
        g.putImageData(data, 0, 0);
      }
      const blob = await new Promise<Blob>((resolve) => canvas.toBlob((b) => resolve(b!), s.type, 0.95));
      window.__files[s.name] = new File([blob], s.name, { type: s.type });
    }
  }, specs);
}

/** Fires a drag event carrying the named files (or only text) at the editor. */
const drag = (page: Page, type: string, names: string[], related?: string) =>
  page.evaluate(
    ([t, list, rel]) => {
      const data = new DataTransfer();
      if (list.length === 0) data.setData('text/plain', 'dragged text');
      for (const n of list) data.items.add(window.__files[n]);
      const event = new DragEvent(t, {
        dataTransfer: data,
        bubbles: true,
        cancelable: true,
        relatedTarget: rel ? document.querySelector(rel) : null,
      });
      document.querySelector('.cm-content')!.dispatchEvent(event);
      return event.defaultPrevented;
    },
    [type, names, related] as const,
  );

/** Fires a paste carrying the named files, or text when none are named; answers whether the default was cancelled. */
const paste = (page: Page, names: string[]) =>
  page.evaluate((list) => {
    const data = new DataTransfer();
    if (list.length === 0) data.setData('text/plain', 'pasted text');
    for (const n of list) data.items.add(window.__files[n]);
    const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
    (document.activeElement ?? document.body).dispatchEvent(event);
    return event.defaultPrevented;
  }, names);

/** Size, type and one pixel of a stored photo, decoded in the page. */
const storedImage = (page: Page, name: string, at: [number, number] = [2, 2]) =>
  page.evaluate(
    async ([n, x, y]) => {
      const data = window.__fake.docs.photos.get(1)!.get(n as string)!;
      const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes]));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = canvas.getContext('2d')!;
      g.drawImage(bitmap, 0, 0);
      const px = [...g.getImageData(x as number, y as number, 1, 1).data];
      const jpeg = bytes[0] === 0xff && bytes[1] === 0xd8;
      return { width: bitmap.width, height: bitmap.height, jpeg, px, base64: data };
    },
    [name, ...at] as const,
  );

describe('photos in Chromium', { timeout: 150_000 }, () => {
  it('the drop zone shows for dragged files only and hides when the pointer leaves the board', async () => {
    const page = await openBoard();
    await makeFiles(page, [{ name: 'a.png', type: 'image/png', width: 10, height: 10 }]);
    await drag(page, 'dragover', []);
    expect(await page.locator('.drop-zone').count()).toBe(0);
    expect(await drag(page, 'dragover', ['a.png'])).toBe(true);
    expect(await page.locator('.drop-zone').innerText()).toBe('ここに写真を落として貼り付け');
    expect(await page.locator('.drop-zone').evaluate((el) => getComputedStyle(el).pointerEvents)).toBe('none');
    await drag(page, 'dragleave', ['a.png'], '.board-count');
    expect(await page.locator('.drop-zone').count()).toBe(1);
    await drag(page, 'dragleave', ['a.png'], '.title-bar');
    await page.locator('.drop-zone').waitFor({ state: 'detached' });
    await page.close();
  });

  it('a drop converts each image the way it is stored and leaves other files out', async () => {
    const page = await openBoard();
    await makeFiles(page, [
      { name: 'big.jpg', type: 'image/jpeg', width: 4000, height: 3000 },
      { name: 'tall.jpg', type: 'image/jpeg', width: 3000, height: 4000 },
      { name: 'shot.png', type: 'image/png', width: 800, height: 600 },
      { name: 'clear.png', type: 'image/png', width: 2000, height: 2000, clear: true },
      { name: 'noisy.png', type: 'image/png', width: 800, height: 600, noise: true },
      { name: 'notes.txt', type: 'text/plain', width: 0, height: 0 },
    ]);
    const sizes = await page.evaluate(() => ({ shot: window.__files['shot.png'].size, noisy: window.__files['noisy.png'].size }));
    expect(sizes.shot).toBeLessThan(1_048_576);
    expect(sizes.noisy).toBeGreaterThan(1_048_576);

    await drag(page, 'dragover', ['big.jpg']);
    expect(await drag(page, 'drop', ['big.jpg', 'tall.jpg', 'shot.png', 'clear.png', 'noisy.png', 'notes.txt'])).toBe(true);
    expect(await page.locator('.drop-zone').count()).toBe(0);
    await expect.poll(() => notice(page), { timeout: 30_000 }).toBe('5枚を追加');
    const names = await savedNames(page);
    expect(names.map((n) => n.slice(n.lastIndexOf('.')))).toEqual(['.jpg', '.jpg', '.png', '.jpg', '.jpg']);
    expect(await page.locator('.photo-cell').count()).toBe(5);

    const [big, tall, shot, clear, noisy] = await Promise.all(names.map((n, i) => storedImage(page, n, i === 3 ? [2, 2] : [640, 480])));
    expect([big.width, big.height, big.jpeg]).toEqual([1280, 960, true]);
    expect([tall.width, tall.height, tall.jpeg]).toEqual([960, 1280, true]);
    // The small screenshot is kept byte for byte.
    const original = await page.evaluate(async () => {
      const bytes = new Uint8Array(await window.__files['shot.png'].arrayBuffer());
      return btoa(String.fromCharCode(...bytes));
    });
    expect(shot.base64).toBe(original);
    // Transparency turns white; the red middle stays red.
    expect([clear.width, clear.height, clear.jpeg]).toEqual([1280, 1280, true]);
    expect(clear.px.slice(0, 3).every((c) => c >= 250)).toBe(true);
    const middle = await storedImage(page, names[3], [640, 640]);
    expect(middle.px[0]).toBeGreaterThan(200);
    expect(middle.px[1]).toBeLessThan(60);
    // Over 1 MiB, a PNG within 1280 px is re-encoded all the same, at its own size.
    expect([noisy.width, noisy.height, noisy.jpeg]).toEqual([800, 600, true]);
    await page.close();
  });

  it('dropping a text file or dragging text does nothing', async () => {
    const page = await openBoard();
    await makeFiles(page, [{ name: 'notes.txt', type: 'text/plain', width: 0, height: 0 }]);
    await drag(page, 'dragover', ['notes.txt']);
    expect(await drag(page, 'drop', ['notes.txt'])).toBe(true);
    // Dragged text keeps its default everywhere outside the editor (the editor places it itself).
    const textDrop = () =>
      page.evaluate(() => {
        const data = new DataTransfer();
        data.setData('text/plain', 'dragged text');
        const event = new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true });
        document.querySelector('.board-top')!.dispatchEvent(event);
        return event.defaultPrevented;
      });
    expect(await textDrop()).toBe(false);
    expect(await page.evaluate(() => window.__fake.callsOf('save_photo').length)).toBe(0);
    expect(await page.locator('.photo-strip').count()).toBe(0);
    await page.close();
  });

  it('a paste of images attaches them even in the TASK mode, never touching the text; pasted text goes to the page', async () => {
    const page = await openBoard();
    await makeFiles(page, [{ name: 'a.png', type: 'image/png', width: 20, height: 10 }]);
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+a');
    await paste(page, []);
    await page.waitForFunction(() => window.__fake.docs.boards.get(1) === 'pasted text');
    // With the text selected, an image still goes to the photos only.
    await page.keyboard.press('Control+a');
    expect(await paste(page, ['a.png'])).toBe(true);
    await expect.poll(() => savedNames(page)).toHaveLength(1);
    await page.keyboard.press('Control+Shift+Digit2');
    await page.waitForFunction(() => document.querySelector('.window')!.classList.contains('mode-tasks'));
    expect(await paste(page, ['a.png'])).toBe(true);
    await expect.poll(() => savedNames(page)).toHaveLength(2);
    await page.keyboard.press('Control+Shift+Digit1');
    await expect.poll(() => page.locator('.photo-cell').count()).toBe(2);
    expect(await page.locator('.cm-content').innerText()).toBe('pasted text');
    await page.close();
  });

  it('the room left: two of five dropped files fit beside ten, and a full page refuses', async () => {
    const page = await openBoard(storedPhotos(10));
    await expect.poll(() => page.locator('.photo-cell').count()).toBe(10);
    const five = ['1', '2', '3', '4', '5'].map((n) => ({ name: `${n}.png`, type: 'image/png', width: 4, height: 4 }));
    await makeFiles(page, five);
    await drag(page, 'drop', five.map((f) => f.name));
    await expect.poll(() => notice(page)).toBe('2枚を追加（上限のため3枚は見送り）');
    expect(await page.locator('.photo-cell').count()).toBe(12);
    expect(await button(page, '＋写真').isDisabled()).toBe(true);
    await paste(page, ['1.png']);
    await expect.poll(() => notice(page)).toBe('写真は1メモ 12 枚までです');
    // The notice goes after its time.
    await page.locator('.photo-note').filter({ hasText: /./ }).waitFor({ state: 'detached', timeout: 5000 });
    await page.close();
  });

  it('the viewer opens from a thumbnail and closes by Escape, a click and its button; removal asks first', async () => {
    const page = await openBoard(storedPhotos(2));
    const thumb = page.getByTitle('クリックで拡大').first();
    await thumb.waitFor();
    expect(await page.locator('.photo-thumb img').first().getAttribute('draggable')).toBe('false');
    const viewer = page.locator('.photo-viewer');
    await thumb.click();
    await viewer.waitFor();
    await page.keyboard.press('Escape');
    await viewer.waitFor({ state: 'detached' });
    await thumb.click();
    await viewer.click({ position: { x: 5, y: 5 } });
    await viewer.waitFor({ state: 'detached' });
    await thumb.click();
    await page.getByRole('button', { name: '閉じる', exact: true }).click();
    await viewer.waitFor({ state: 'detached' });

    // The × shows on hover; the question comes first.
    const remove = page.getByRole('button', { name: 'この写真を外す' }).first();
    // It fades out once the viewer has gone: wait for the end of the fade.
    await expect.poll(() => remove.evaluate((el) => getComputedStyle(el).opacity)).toBe('0');
    await thumb.hover();
    await expect.poll(() => remove.evaluate((el) => getComputedStyle(el).opacity)).toBe('1');
    await remove.click();
    expect(await page.locator('.photo-confirm span').innerText()).toBe('この写真を外しますか');
    await button(page, '取消').click();
    expect(await page.locator('.photo-confirm').count()).toBe(0);
    await remove.click();
    await button(page, '外す').click();
    await expect.poll(() => notice(page)).toBe('削除しました（photos/_deleted に残ります）');
    expect(await savedNames(page)).toEqual(['p01.png']);
    expect(await page.locator('.photo-cell').count()).toBe(1);
    await page.close();
  });

  it('＋写真 opens the dialog with its options and adds the chosen images', async () => {
    const page = await openBoard('', {
      dialogAnswer: ['/pics/a.png', '/pics/b.png'],
      imageFiles: { '/pics/a.png': { data: PIXEL, mime: 'image/png' }, '/pics/b.png': { data: PIXEL, mime: 'image/png' } },
    });
    await button(page, '＋写真').click();
    await expect.poll(() => notice(page)).toBe('2枚を追加');
    expect(await page.evaluate(() => window.__fake.callsOf('dialog:open'))).toEqual([
      {
        multiple: true,
        directory: false,
        title: '写真を選ぶ',
        filters: [{ name: '画像', extensions: ['png', 'jpg', 'jpeg', 'webp'] }],
        defaultPath: '/home/user/.local/share/Tessarindo/photos',
      },
    ]);
    expect(await savedNames(page)).toHaveLength(2);
    await page.close();
  });

  it('a page whose photos cannot be read says how many; another page loads its own', async () => {
    const page = await openBoard(`${storedPhotos(1)} fake.fail('load_photo', 'No such file or directory (os error 2)', 1);`);
    await expect.poll(() => notice(page)).toBe('1枚の写真を読み込めませんでした');
    expect(await page.locator('.photo-cell').count()).toBe(0);
    await pageButton(page, 2).click();
    await page.locator('.photo-strip').waitFor({ state: 'detached' });
    await pageButton(page, 1).click();
    await expect.poll(() => page.locator('.photo-cell').count()).toBe(1);
    await page.close();
  });
});
