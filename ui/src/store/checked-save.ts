// A save that never writes over a change it has not seen: each save command
// carries what the caller last knew the file to hold, and the back end
// refuses when the file holds something else. Then the file is read and
// merged, and the save tried again, a bounded number of times.
import { isChangedOnDisk } from '../bridge/commands';

export const SAVE_ATTEMPTS = 3;

/** Runs `save`; on a refusal runs `resync` and tries again. Rejects with the last failure. */
export async function checkedSave(
  save: () => Promise<unknown>,
  resync: () => Promise<unknown>,
  attempts = SAVE_ATTEMPTS,
): Promise<void> {
  for (let attempt = 1; ; attempt++) {
    try {
      await save();
      return;
    } catch (thrown) {
      if (!isChangedOnDisk(thrown) || attempt >= attempts) throw thrown;
      await resync();
    }
  }
}
