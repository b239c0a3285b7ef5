import { describe, expect, it } from 'vitest';
import { isCutShort } from './image-truncation';

// A minimal JPEG layout: SOI, an APP1 segment whose payload holds FF D9 (an
// embedded thumbnail ends that way), a scan header, coded data, EOI.
const app1 = [0xff, 0xe1, 0x00, 0x06, 0xff, 0xd8, 0xff, 0xd9];
const scan = [0xff, 0xda, 0x00, 0x04, 0x01, 0x02];
const coded = [0x12, 0xff, 0x00, 0x34, 0xff, 0xd0, 0x56];
const jpeg = [0xff, 0xd8, ...app1, ...scan, ...coded, 0xff, 0xd9];
const png = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0, 0x49, 0x44, 0x41, 0x54, 1, 2, 3, 4,
  0, 0, 0, 0, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82];

describe('an image cut short', () => {
  it.each<[string, number[], boolean]>([
    ['a whole JPEG', jpeg, false],
    ['a whole JPEG with bytes after its end', [...jpeg, 0, 0, 0], false],
    ['a JPEG cut in its coded data, though its thumbnail ends', jpeg.slice(0, -3), true],
    ['a JPEG cut in its headers', jpeg.slice(0, 7), true],
    ['a whole PNG', png, false],
    ['a PNG without its last chunk', png.slice(0, -12), true],
    ['something else', [0x52, 0x49, 0x46, 0x46], false],
  ])('%s', (_name, bytes, cut) => {
    expect(isCutShort(new Uint8Array(bytes))).toBe(cut);
  });
});
