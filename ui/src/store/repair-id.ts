// The id a task entry gets when the file gives it none (or one an earlier
// entry already has). It is worked out from the entry and its place in the
// list, so every read of the same file gives the same ids: a file read again
// before its repaired ids were written back, or repaired on two machines at
// once, yields the same tasks rather than copies of them.

/** A version-4-shaped UUID from a hash of the entry and its position. */
export function repairId(entry: unknown, position: number, salt = 0): string {
  const text = `${position}#${salt}#${JSON.stringify(entry) ?? ''}`;
  const words = [0x811c9dc5, 0x01000193, 0x9e3779b9, 0x85ebca6b].map((seed) => {
    let h = seed >>> 0;
    for (let i = 0; i < text.length; i++) h = Math.imul(h ^ text.charCodeAt(i), 0x01000193 + seed * 2) >>> 0;
    h = Math.imul(h ^ (h >>> 16), 0x45d9f3b) >>> 0;
    return (h ^ (h >>> 13)) >>> 0;
  });
  const hex = words.map((w) => w.toString(16).padStart(8, '0')).join('');
  const variant = ((parseInt(hex[16], 16) & 0x3) | 0x8).toString(16);
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-4${hex.slice(13, 16)}-${variant}${hex.slice(17, 20)}-${hex.slice(20, 32)}`;
}
