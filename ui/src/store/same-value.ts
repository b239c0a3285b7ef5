// Plain data as it travels to and from the files: objects of named fields,
// lists, and scalars.

export const isObject = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

/**
 * The same data, whatever the order of the fields: what a file would hold.
 * A field set to undefined counts as absent, as it does once written.
 */
export function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (Array.isArray(a) || Array.isArray(b)) {
    if (!Array.isArray(a) || !Array.isArray(b) || a.length !== b.length) return false;
    return a.every((item, i) => sameValue(item, b[i]));
  }
  if (!isObject(a) || !isObject(b)) return false;
  const fields = (o: Record<string, unknown>) => Object.keys(o).filter((k) => o[k] !== undefined);
  const inA = fields(a);
  return inA.length === fields(b).length && inA.every((k) => sameValue(a[k], b[k]));
}
