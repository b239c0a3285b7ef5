// Shrinking a photo before it is stored: at most 1280 px on its longest side,
// re-encoded as JPEG on white, unless it is a PNG small enough to keep as is.
// The web engine's own decoder, canvas and encoder do the work.
import { bytesToBase64 } from './base64';
import { isCutShort } from './image-truncation';

export const LONGEST_SIDE = 1280;
export const JPEG_QUALITY = 0.85;
export const PNG_KEPT_BYTES = 1_048_576;

export interface ConvertedImage {
  data: string;
  ext: 'png' | 'jpg';
  /** The file stopped before its end: what decoded was stored. */
  incomplete?: boolean;
}

/** The file stopped before its end and the engine would not decode the rest. */
export class IncompleteImageError extends Error {
  constructor() {
    super('一部が欠けた画像です');
  }
}

export function keepsOriginal(type: string, longest: number, bytes: number): boolean {
  return type === 'image/png' && longest <= LONGEST_SIDE && bytes <= PNG_KEPT_BYTES;
}

/** The stored size: scaled to fit, halves rounded up, never below 1 px. */
export function scaledSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, LONGEST_SIDE / Math.max(width, height));
  const side = (n: number) => Math.max(1, Math.floor(n * scale + 0.5));
  return { width: side(width), height: side(height) };
}

/** Rejects when the file cannot be decoded or no JPEG can be made. */
export async function convertImage(file: Blob): Promise<ConvertedImage> {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const incomplete = isCutShort(bytes);
  let image: ImageBitmap;
  try {
    image = await createImageBitmap(file);
  } catch (thrown) {
    throw incomplete ? new IncompleteImageError() : thrown;
  }
  try {
    // A file cut short is never kept as it is: what decoded is drawn and stored.
    if (!incomplete && keepsOriginal(file.type, Math.max(image.width, image.height), file.size)) {
      return { data: bytesToBase64(bytes), ext: 'png' };
    }
    const { width, height } = scaledSize(image.width, image.height);
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    try {
      const context = canvas.getContext('2d');
      if (!context) throw new Error('no drawing surface');
      context.fillStyle = '#ffffff';
      context.fillRect(0, 0, width, height);
      context.drawImage(image, 0, 0, width, height);
      const jpeg = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/jpeg', JPEG_QUALITY));
      if (!jpeg || jpeg.type !== 'image/jpeg') throw new Error('no JPEG encoder');
      const data = bytesToBase64(new Uint8Array(await jpeg.arrayBuffer()));
      return incomplete ? { data, ext: 'jpg', incomplete } : { data, ext: 'jpg' };
    } finally {
      // The pixels go at once rather than whenever the collector runs.
      canvas.width = 0;
      canvas.height = 0;
    }
  } finally {
    image.close();
  }
}
