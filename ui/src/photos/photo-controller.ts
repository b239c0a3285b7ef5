// The photos of the active memo page: loading them, adding files (converted
// and saved one after another), picking files with the file-open dialog,
// removing one, and the short notice of the strip.
//
// One controller serves the board view; `start` begins afresh for a page and
// increases the load generation, so answers that arrive for an earlier start
// are dropped. A batch saves to the page it began on, even if another page is
// active by the time it ends; it then shows nothing.
import * as commands from '../bridge/commands';
import { openDialog } from '../bridge/shell';
import { createStore, type Store } from '../store/create-store';
import { base64ToBytes } from './base64';
import { convertImage, IncompleteImageError, type ConvertedImage } from './image-conversion';
import { isImageFile } from './image-files';
import { batchNotice, NOTICE, PHOTO_LIMIT, unreadableNotice } from './photo-notices';
import { photoItem, type PhotoItem } from './photo-source';

export const NOTICE_MS = 2600;

export const PICK_OPTIONS = {
  multiple: true,
  directory: false,
  title: '写真を選ぶ',
  filters: [{ name: '画像', extensions: ['png', 'jpg', 'jpeg', 'webp'] }],
};

export interface PhotoState {
  items: PhotoItem[];
  busy: boolean;
  notice: string;
  /** Photo files in the page's folder, shown or not (one that cannot be read still takes room). */
  onDisk: number;
}

export const isFull = (state: PhotoState) => Math.max(state.items.length, state.onDisk) >= PHOTO_LIMIT;

export interface PhotoController extends Store<PhotoState> {
  /** Begins afresh for a page and loads its photos. */
  start(memoId: number): void;
  add(files: readonly File[]): Promise<void>;
  pick(): Promise<void>;
  remove(name: string): Promise<void>;
  /** Drops every pending answer and the notice timer. */
  dispose(): void;
}

type Convert = (file: Blob) => Promise<ConvertedImage>;

const baseName = (path: string) => path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);

export function createPhotoController(convert: Convert = convertImage): PhotoController {
  const store = createStore<PhotoState>({ items: [], busy: false, notice: '', onDisk: 0 });
  const { get, set } = store;
  let generation = 0;
  let memoId = -1;
  let running = 0;
  // The names in the page's folder as far as this start knows: listed, saved, not removed.
  let onDisk = new Set<string>();
  // Settles once the page's folder was listed, so a paste during the load counts what is on disk.
  let listed: Promise<unknown> = Promise.resolve();
  const countOnDisk = () => set({ onDisk: onDisk.size });
  let noticeTimer: ReturnType<typeof setTimeout> | undefined;

  const notify = (notice: string) => {
    clearTimeout(noticeTimer);
    set({ notice });
    noticeTimer = setTimeout(() => set({ notice: '' }), NOTICE_MS);
  };

  async function load(gen: number, id: number, listing: Promise<string[]>) {
    let names: string[];
    try {
      names = await listing;
    } catch {
      if (gen === generation) notify(NOTICE.loadFailed);
      return;
    }
    if (gen !== generation) return;
    for (const name of names) onDisk.add(name);
    countOnDisk();
    // One file that cannot be read hides nothing else.
    const loaded: PhotoItem[] = [];
    let unreadable = 0;
    for (const name of names) {
      try {
        const data = await commands.loadPhoto(id, name);
        if (gen !== generation) return;
        loaded.push(photoItem(name, data));
      } catch {
        if (gen !== generation) return;
        unreadable++;
      }
    }
    // Photos added while the page loaded stay, after the stored ones.
    const shown = new Set(loaded.map((item) => item.name));
    set({ items: [...loaded, ...get().items.filter((item) => !shown.has(item.name))] });
    if (unreadable > 0) notify(unreadableNotice(unreadable));
  }

  async function add(files: readonly File[]) {
    const images = files.filter(isImageFile);
    if (images.length === 0) return;
    const gen = generation;
    const id = memoId;
    await listed;
    if (gen !== generation) return;
    const room = PHOTO_LIMIT - Math.max(onDisk.size, get().items.length);
    if (room <= 0) return notify(NOTICE.limit);
    const batch = images.slice(0, room);
    running++;
    set({ busy: true });
    const added: PhotoItem[] = [];
    let failed = 0;
    let incomplete = 0;
    for (const file of batch) {
      try {
        const converted = await convert(file);
        const name = await commands.savePhoto(id, converted.data, converted.ext);
        if (gen === generation) onDisk.add(name);
        added.push(photoItem(name, converted.data));
        if (converted.incomplete) incomplete++;
      } catch (thrown) {
        failed++;
        if (thrown instanceof IncompleteImageError) incomplete++;
      }
    }
    if (gen !== generation) return;
    running--;
    set({ busy: running > 0, items: [...get().items, ...added], onDisk: onDisk.size });
    const notice = batchNotice(added.length, failed, images.length - batch.length, incomplete);
    if (notice) notify(notice);
  }

  async function pick() {
    const files: File[] = [];
    try {
      const root = await commands.photosRoot();
      const answer = await openDialog({ ...PICK_OPTIONS, defaultPath: root });
      const paths = answer == null ? [] : Array.isArray(answer) ? answer : [answer];
      if (paths.length === 0) return;
      for (const path of paths) {
        const { data, mime } = await commands.readImageFile(path);
        files.push(new File([base64ToBytes(data) as BlobPart], baseName(path), { type: mime }));
      }
    } catch {
      return notify(NOTICE.pickFailed);
    }
    await add(files);
  }

  async function remove(name: string) {
    const gen = generation;
    try {
      await commands.deletePhoto(memoId, name);
    } catch {
      if (gen === generation) notify(NOTICE.removeFailed);
      return;
    }
    if (gen !== generation) return;
    onDisk.delete(name);
    set({ items: get().items.filter((item) => item.name !== name), onDisk: onDisk.size });
    notify(NOTICE.removed);
  }

  return {
    ...store,
    start(id) {
      generation++;
      memoId = id;
      running = 0;
      onDisk = new Set();
      clearTimeout(noticeTimer);
      set({ items: [], busy: false, notice: '', onDisk: 0 });
      const listing = commands.listPhotos(id);
      listed = listing.catch(() => undefined);
      void load(generation, id, listing);
    },
    add,
    pick,
    remove,
    dispose() {
      generation++;
      clearTimeout(noticeTimer);
    },
  };
}
