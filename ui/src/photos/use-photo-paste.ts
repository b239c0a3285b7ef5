// Pasting images anywhere in the main window attaches them to the active
// page, whichever mode is shown; pasted text is left to its target.
import { useEffect } from 'preact/hooks';
import { imageFilesOf } from './image-files';
import type { PhotoController } from './photo-controller';

export function usePhotoPaste(photos: PhotoController): void {
  useEffect(() => {
    const onPaste = (event: ClipboardEvent) => {
      const files = imageFilesOf(event.clipboardData);
      if (files.length === 0) return;
      event.preventDefault();
      void photos.add(files);
    };
    document.addEventListener('paste', onPaste);
    return () => document.removeEventListener('paste', onPaste);
  }, [photos]);
}
