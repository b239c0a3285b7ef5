// Shown in place of the task list while tasks.yaml cannot be read: which file
// and line, that nothing is written to it meanwhile, and a way to the file.
import { useState } from 'preact/hooks';
import { openDataFolder } from '../bridge/shell';
import { failureText } from '../store/failure-text';
import { faultText, type ReadFault } from '../store/read-fault';

export function ReadFaultPanel({ fault }: { fault: ReadFault }) {
  const [openError, setOpenError] = useState('');
  const open = () => {
    setOpenError('');
    openDataFolder().catch((thrown) => setOpenError(failureText(thrown)));
  };
  return (
    <div class="read-fault" role="alert">
      <p class="read-fault-text" title={fault.detail}>
        {faultText(fault)}
      </p>
      <p class="read-fault-note">直して保存すると読み直します。読めるようになるまで、このファイルには書き込みません。</p>
      <button type="button" class="read-fault-open" onClick={open}>
        データフォルダを開く
      </button>
      {openError && <p class="read-fault-error">{openError}</p>}
    </div>
  );
}
