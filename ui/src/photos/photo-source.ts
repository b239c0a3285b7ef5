// What a thumbnail shows: a data URL of the photo's base64 text, its media
// type read from the file name.

export interface PhotoItem {
  /** The file name in the page's photo folder. */
  name: string;
  src: string;
}

const TYPES: Record<string, string> = { png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg', webp: 'image/webp' };

export function mediaTypeOf(name: string): string {
  const dot = name.lastIndexOf('.');
  if (dot < 0) return 'image/png';
  return TYPES[name.slice(dot + 1).toLowerCase()] ?? 'image/png';
}

export function photoItem(name: string, base64: string): PhotoItem {
  return { name, src: `data:${mediaTypeOf(name)};base64,${base64}` };
}
