// The image files carried by a paste or a drop.

/** What clipboard and drag data offer, as far as photos are concerned. */
export interface FileCarrier {
  files?: ArrayLike<File> | null;
  items?: ArrayLike<{ kind: string; type: string; getAsFile(): File | null }> | null;
  types?: ArrayLike<string> | null;
}

export const isImageFile = (file: { type: string }) => file.type.startsWith('image/');

/** Its image files; failing those, the files of its image items. */
export function imageFilesOf(data: FileCarrier | null | undefined): File[] {
  if (!data) return [];
  const files = Array.from(data.files ?? []).filter(isImageFile);
  if (files.length > 0) return files;
  return Array.from(data.items ?? [])
    .filter((item) => item.kind === 'file' && item.type.startsWith('image/'))
    .map((item) => item.getAsFile())
    .filter((file): file is File => file !== null);
}

/** Whether dragged data carries files at all (their contents are hidden until the drop). */
export function carriesFiles(data: FileCarrier | null | undefined): boolean {
  return !!data && Array.from(data.types ?? []).includes('Files');
}
