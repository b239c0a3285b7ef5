import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridge } from '../bridge/bridge';
import { createFakeBridge, type FakeBridge, type FakeOptions } from '../testing/fake-bridge';
import { NOTICE, unreadableNotice } from './photo-notices';
import { IncompleteImageError } from './image-conversion';
import { createPhotoController, isFull, NOTICE_MS, PICK_OPTIONS, type PhotoController } from './photo-controller';

// Conversion stands in here as base64 of the file's name; "image/x-broken" files fail.
const convert = async (file: Blob) => {
  if (file.type === 'image/x-broken') throw new Error('cannot decode');
  if (file.type === 'image/x-cut-undecodable') throw new IncompleteImageError();
  return { data: btoa((file as File).name), ext: 'jpg' as const, incomplete: file.type === 'image/x-cut' };
};
const image = (name: string, type = 'image/png') => new File([name], name, { type });
const images = (n: number, prefix = 'p') => Array.from({ length: n }, (_, i) => image(`${prefix}${i}.png`));

let fake: FakeBridge;
let photos: PhotoController;

function begin(
  memoId: number,
  options: FakeOptions = {},
  stored: Record<number, string[]> = {},
  prepare: (fake: FakeBridge) => void = () => {},
) {
  fake = createFakeBridge(options);
  for (const [id, names] of Object.entries(stored)) {
    fake.docs.photos.set(Number(id), new Map(names.map((n) => [n, btoa(n)])));
  }
  setBridge(fake);
  photos = createPhotoController(convert);
  prepare(fake);
  photos.start(memoId);
}
const names = () => photos.get().items.map((i) => i.name);
const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => void vi.useFakeTimers());
afterEach(() => {
  photos.dispose();
  vi.useRealTimers();
  setBridge(undefined);
});

describe('loading a page', () => {
  it('shows all photos at once, in list order, with their media types', async () => {
    begin(3, {}, { 3: ['b.jpg', 'a.PNG', 'c.webp', 'noext'] });
    fake.hold('load_photo');
    await settle();
    expect(photos.get().items).toEqual([]);
    fake.release('load_photo');
    await settle();
    expect(photos.get().items.map((i) => i.src.slice(0, i.src.indexOf(';')))).toEqual([
      'data:image/png',
      'data:image/jpeg',
      'data:image/webp',
      'data:image/png',
    ]);
    expect(names()).toEqual(['a.PNG', 'b.jpg', 'c.webp', 'noext']);
    expect(photos.get().items[1].src).toBe(`data:image/jpeg;base64,${btoa('b.jpg')}`);
  });

  it('drops the answers of an earlier start', async () => {
    begin(1, {}, { 1: ['old.jpg'], 2: ['new.jpg'] });
    fake.hold('load_photo');
    await settle();
    photos.start(2);
    fake.release('load_photo');
    await settle();
    expect(names()).toEqual(['new.jpg']);
    expect(photos.get().notice).toBe('');
  });

  it('shows the photos that load, says how many could not be read, and clears that after its time', async () => {
    begin(1, {}, { 1: ['a.jpg', 'b.jpg', 'c.jpg'] });
    fake.fail('load_photo', 'No such file or directory (os error 2)', 1);
    await settle();
    expect(names()).toEqual(['b.jpg', 'c.jpg']);
    expect(photos.get()).toMatchObject({ notice: unreadableNotice(1), onDisk: 3 });
    await vi.advanceTimersByTimeAsync(NOTICE_MS - 1);
    expect(photos.get().notice).toBe(unreadableNotice(1));
    await vi.advanceTimersByTimeAsync(1);
    expect(photos.get().notice).toBe('');
  });

  it('a folder that cannot be listed shows the load notice', async () => {
    begin(1, {}, { 1: ['a.jpg'] }, (f) => f.fail('list_photos', 'Not a directory (os error 20)', 1));
    await settle();
    expect(photos.get()).toMatchObject({ items: [], notice: NOTICE.loadFailed });
  });

  it('files that cannot be read still count against the limit', async () => {
    const stored = Array.from({ length: 12 }, (_, i) => `${i}.jpg`);
    begin(1, {}, { 1: stored }, (f) => f.fail('load_photo', 'unreadable', 2));
    await settle();
    expect(photos.get().items).toHaveLength(10);
    expect(isFull(photos.get())).toBe(true);
    await photos.add(images(1));
    expect(fake.callsOf('save_photo')).toHaveLength(0);
    expect(photos.get().notice).toBe(NOTICE.limit);
  });

  it('a photo pasted while the page loads stays, and its room is counted against what is on disk', async () => {
    begin(1, {}, { 1: Array.from({ length: 11 }, (_, i) => `${i}.jpg`) }, (f) => f.hold('load_photo'));
    await settle();
    const adding = photos.add(images(3));
    await settle();
    fake.release('load_photo');
    await adding;
    await settle();
    expect(fake.callsOf('save_photo')).toHaveLength(1);
    expect(photos.get().items).toHaveLength(12);
    expect(names().at(-1)).toMatch(/^photo-/);
  });

  it('says nothing about a failure that belongs to an earlier start', async () => {
    begin(1, {}, {}, (f) => {
      f.hold('list_photos');
      f.fail('list_photos', 'denied', 1);
    });
    await settle();
    photos.start(2);
    fake.release('list_photos');
    await settle();
    expect(photos.get().notice).toBe('');
  });
});

describe('adding photos', () => {
  const cases: Array<[string, number, File[], string[], string]> = [
    // name, photos already there, files, names saved, notice
    ['all fit', 0, images(2), ['p0.png', 'p1.png'], '2枚を追加'],
    ['room for two of five', 10, images(5), ['p0.png', 'p1.png'], '2枚を追加（上限のため3枚は見送り）'],
    ['non-images are left out first', 11, [new File(['t'], 't.txt', { type: 'text/plain' }), ...images(1)], ['p0.png'], '1枚を追加'],
    ['some fail', 0, [image('a.png'), image('b.png', 'image/x-broken'), image('c.png')], ['a.png', 'c.png'], '2枚を追加（1枚は失敗）'],
    ['all fail', 0, [image('b.png', 'image/x-broken')], [], NOTICE.allFailed],
    ['the page is full', 12, images(1), [], NOTICE.limit],
    ['no image at all: nothing, silently', 0, [new File(['t'], 't.txt', { type: 'text/plain' })], [], ''],
  ];
  it.each(cases)('%s', async (_name, already, files, saved, notice) => {
    begin(4, {}, { 4: Array.from({ length: already }, (_, i) => `old${String(i).padStart(2, '0')}.jpg`) });
    await settle();
    expect(photos.get().items).toHaveLength(already);
    const before = fake.docs.photos.get(4)?.size ?? 0;
    await photos.add(files);
    expect(fake.callsOf('save_photo').map((c) => atob(c.data as string))).toEqual(saved);
    expect(fake.callsOf('save_photo').every((c) => c.memoId === 4 && c.ext === 'jpg')).toBe(true);
    expect(fake.docs.photos.get(4)?.size ?? 0).toBe(before + saved.length);
    expect(photos.get()).toMatchObject({ busy: false, notice });
    expect(photos.get().items).toHaveLength(already + saved.length);
  });

  it('converts and saves one file after another and is busy meanwhile', async () => {
    begin(1);
    await settle();
    fake.hold('save_photo');
    const done = photos.add(images(3));
    await settle();
    expect(photos.get().busy).toBe(true);
    expect(fake.callsOf('save_photo')).toHaveLength(1);
    fake.release('save_photo');
    await done;
    expect(photos.get().busy).toBe(false);
  });

  it('an image cut short is stored and the notice says so', async () => {
    begin(1);
    await settle();
    await photos.add([image('whole.png'), image('cut.jpg', 'image/x-cut')]);
    expect(fake.callsOf('save_photo')).toHaveLength(2);
    expect(photos.get().notice).toBe('2枚を追加（1枚は一部が欠けた画像です）');
    await photos.add([image('cut.jpg', 'image/x-cut-undecodable')]);
    expect(photos.get().notice).toBe('写真を追加できませんでした（1枚は一部が欠けた画像です）');
  });

  it('a save failing counts as a failed photo', async () => {
    begin(1);
    await settle();
    fake.fail('save_photo', 'No space left on device (os error 28)', 1);
    await photos.add(images(2));
    expect(photos.get().notice).toBe('1枚を追加（1枚は失敗）');
    expect(names()).toHaveLength(1);
  });

  it('a batch still running when the page changes saves to its own page and shows nothing', async () => {
    begin(1, {}, { 2: ['two.jpg'] });
    await settle();
    fake.hold('save_photo');
    const done = photos.add(images(2));
    await settle();
    photos.start(2);
    fake.release('save_photo');
    await done;
    await settle();
    expect([...fake.docs.photos.get(1)!.keys()]).toHaveLength(2);
    expect(names()).toEqual(['two.jpg']);
    expect(photos.get()).toMatchObject({ busy: false, notice: '' });
  });

  it('a new notice replaces the old one and restarts its time', async () => {
    begin(1);
    await settle();
    await photos.add(images(1));
    await vi.advanceTimersByTimeAsync(2000);
    await photos.add(images(2));
    expect(photos.get().notice).toBe('2枚を追加');
    await vi.advanceTimersByTimeAsync(2000);
    expect(photos.get().notice).toBe('2枚を追加');
    await vi.advanceTimersByTimeAsync(600);
    expect(photos.get().notice).toBe('');
  });
});

describe('picking photos', () => {
  const files = {
    '/pics/a.png': { data: btoa('A'), mime: 'image/png' },
    '/pics/b.webp': { data: btoa('B'), mime: 'image/webp' },
  };

  it('opens the dialog in the photo folder with its options and adds what was chosen', async () => {
    begin(5, { imageFiles: files, dialogAnswer: ['/pics/a.png', '/pics/b.webp'], dataDir: '/d' });
    await settle();
    await photos.pick();
    expect(fake.callsOf('dialog:open')).toEqual([{ ...PICK_OPTIONS, defaultPath: '/d/photos' }]);
    expect(fake.callsOf('read_image_file').map((c) => c.path)).toEqual(['/pics/a.png', '/pics/b.webp']);
    expect(fake.callsOf('save_photo').map((c) => atob(c.data as string))).toEqual(['a.png', 'b.webp']);
    expect(photos.get().notice).toBe('2枚を追加');
  });

  const answers: Array<[string, string | string[] | null, number]> = [
    ['a single path', '/pics/a.png', 1],
    ['nothing chosen', null, 0],
    ['an empty list', [], 0],
  ];
  it.each(answers)('takes %s', async (_name, answer, saved) => {
    begin(5, { imageFiles: files, dialogAnswer: answer });
    await settle();
    await photos.pick();
    expect(fake.callsOf('save_photo')).toHaveLength(saved);
    expect(photos.get().notice).toBe(saved ? '1枚を追加' : '');
  });

  // The second chosen file cannot be read: the first, read already, is not added either.
  const failures: Array<[string, string | null]> = [['photos_root', 'photos_root'], ['dialog:open', 'dialog:open'], ['reading a file', null]];
  it.each(failures)('adds nothing and says so when %s fails', async (_name, command) => {
    begin(5, { imageFiles: files, dialogAnswer: ['/pics/a.png', '/pics/missing.png'] });
    await settle();
    if (command) fake.fail(command, 'denied', 1);
    await photos.pick();
    expect(fake.callsOf('save_photo')).toEqual([]);
    expect(photos.get().notice).toBe(NOTICE.pickFailed);
  });
});

describe('removing a photo', () => {
  it('moves it away and says where it went', async () => {
    begin(1, {}, { 1: ['a.jpg', 'b.jpg'] });
    await settle();
    await photos.remove('a.jpg');
    expect(fake.callsOf('delete_photo')).toEqual([{ memoId: 1, name: 'a.jpg' }]);
    expect(names()).toEqual(['b.jpg']);
    expect(photos.get().notice).toBe(NOTICE.removed);
  });

  it('keeps it when the move fails', async () => {
    begin(1, {}, { 1: ['a.jpg'] });
    await settle();
    fake.fail('delete_photo', 'Permission denied (os error 13)', 1);
    await photos.remove('a.jpg');
    expect(names()).toEqual(['a.jpg']);
    expect(photos.get().notice).toBe(NOTICE.removeFailed);
  });
});
