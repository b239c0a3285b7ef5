// Over a page whose file is not UTF-8: why it is read-only, and, when its
// bytes read as Shift_JIS, the offer to convert it (the original is kept).
import { appStore } from '../store/app';

export function EncodingNotice({ id, shiftJis }: { id: number; shiftJis: string | null }) {
  return (
    <div class="encoding-notice" role="status">
      <p>
        このメモのファイルは UTF-8 ではないため、読み取り専用で開いています（書き込むと元の内容が失われるため）。
        {shiftJis !== null && ' Shift_JIS として読めます。'}
      </p>
      {shiftJis !== null && (
        <button type="button" class="board-chip" onClick={() => void appStore.convertPage(id)}>
          UTF-8 に変換（元のファイルは photos/_deleted に残ります）
        </button>
      )}
    </div>
  );
}
