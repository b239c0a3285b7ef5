// Whether an image file ends where its format says it must: a JPEG whose
// data stops before its end marker (a download cut short, a copy that
// failed) still decodes, with the missing part painted grey.

const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const IEND = [0x49, 0x45, 0x4e, 0x44];

const startsWith = (bytes: Uint8Array, prefix: number[], at = 0) => prefix.every((b, i) => bytes[at + i] === b);

/** A JPEG: the segments up to the first scan, then an end marker (FF D9) somewhere after it. */
function jpegIsCut(bytes: Uint8Array): boolean {
  let at = 2;
  for (;;) {
    if (at + 4 > bytes.length) return true;
    if (bytes[at] !== 0xff) return false; // not a layout this check knows: leave it to the decoder
    const marker = bytes[at + 1];
    if (marker === 0xff) {
      at += 1; // fill byte
      continue;
    }
    const length = (bytes[at + 2] << 8) | bytes[at + 3];
    if (marker === 0xda) {
      at += 2 + length;
      break;
    }
    at += 2 + length;
  }
  // Inside entropy-coded data every FF is followed by 00 or a restart marker,
  // so FF D9 after the first scan can only be the end marker.
  for (let i = Math.max(at, 0); i + 1 < bytes.length; i++) if (bytes[i] === 0xff && bytes[i + 1] === 0xd9) return false;
  return true;
}

/** A PNG: its last chunk, IEND, is there. */
function pngIsCut(bytes: Uint8Array): boolean {
  for (let i = bytes.length - 8; i >= 8; i--) if (startsWith(bytes, IEND, i)) return false;
  return true;
}

/** True when the bytes are a JPEG or PNG that stops before its end; other formats are not judged. */
export function isCutShort(bytes: Uint8Array): boolean {
  if (bytes[0] === 0xff && bytes[1] === 0xd8) return jpegIsCut(bytes);
  if (startsWith(bytes, PNG_SIGNATURE)) return pngIsCut(bytes);
  return false;
}
