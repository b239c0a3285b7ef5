import { describe, expect, it } from 'vitest';
import { base64ToBytes, bytesToBase64 } from './base64';
import { carriesFiles, imageFilesOf } from './image-files';
import { keepsOriginal, scaledSize } from './image-conversion';
import { mediaTypeOf } from './photo-source';

const file = (name: string, type: string) => new File(['x'], name, { type });
const item = (f: File | null, kind = 'file', type = f?.type ?? '') => ({ kind, type, getAsFile: () => f });

describe('imageFilesOf', () => {
  const png = file('a.png', 'image/png');
  const txt = file('a.txt', 'text/plain');
  const jpg = file('b.jpg', 'image/jpeg');
  const cases: Array<[string, Parameters<typeof imageFilesOf>[0], File[]]> = [
    ['no data', null, []],
    ['image files only', { files: [png, txt, jpg] }, [png, jpg]],
    ['files win over items', { files: [png], items: [item(jpg)] }, [png]],
    ['image items when no file is an image', { files: [txt], items: [item(txt), item(jpg), item(null, 'file', 'image/png')] }, [jpg]],
    ['string items are not files', { items: [item(jpg, 'string')] }, []],
  ];
  it.each(cases)('%s', (_name, data, expected) => {
    expect(imageFilesOf(data)).toEqual(expected);
  });

  it('tells dragged files from dragged text', () => {
    expect(carriesFiles({ types: ['Files'] })).toBe(true);
    expect(carriesFiles({ types: ['text/plain'] })).toBe(false);
    expect(carriesFiles(null)).toBe(false);
  });
});

describe('stored size', () => {
  const cases: Array<[number, number, number, number]> = [
    [4000, 3000, 1280, 960],
    [3000, 4000, 960, 1280],
    [2000, 2000, 1280, 1280],
    [800, 600, 800, 600],
    [1281, 1, 1280, 1],
    [100000, 10, 1280, 1], // would round to 0
    [2560, 1001, 1280, 501], // 500.5: halves go up
  ];
  it.each(cases)('%i × %i → %i × %i', (w, h, sw, sh) => {
    expect(scaledSize(w, h)).toEqual({ width: sw, height: sh });
  });

  const kept: Array<[string, number, number, boolean]> = [
    ['image/png', 800, 300_000, true],
    ['image/png', 1280, 1_048_576, true],
    ['image/png', 800, 1_048_577, false],
    ['image/png', 1281, 1000, false],
    ['image/jpeg', 800, 1000, false],
    ['image/webp', 800, 1000, false],
  ];
  it.each(kept)('%s, longest %i, %i bytes: kept %s', (type, longest, bytes, expected) => {
    expect(keepsOriginal(type, longest, bytes)).toBe(expected);
  });
});

describe('base64 and media types', () => {
  it('round-trips every byte across slice boundaries', () => {
    for (const length of [0, 1, 2, 3, 32_767, 32_768, 32_769, 100_000]) {
      const bytes = Uint8Array.from({ length }, (_, i) => (i * 31 + 7) & 255);
      const text = bytesToBase64(bytes);
      expect(text).toBe(Buffer.from(bytes).toString('base64'));
      expect(Buffer.from(base64ToBytes(text)).equals(Buffer.from(bytes))).toBe(true);
    }
  });

  const names: Array<[string, string]> = [
    ['a.png', 'image/png'],
    ['a.JPG', 'image/jpeg'],
    ['a.b.jpeg', 'image/jpeg'],
    ['a.webp', 'image/webp'],
    ['a.gif', 'image/png'],
    ['noext', 'image/png'],
  ];
  it.each(names)('%s is %s', (name, type) => expect(mediaTypeOf(name)).toBe(type));
});
