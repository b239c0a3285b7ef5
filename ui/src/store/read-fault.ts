// A stored document that cannot be read (a hand edit that is not valid YAML,
// a task list that is not a list): which file, which line, and how the user
// is told. While a document has a fault nothing is written to its file.
import { failureText } from './failure-text';

/** The documents that are read on their own; one failing leaves the others usable. */
export type DocumentKind = 'tasks' | 'config' | 'index' | 'sessions';

export const DOCUMENT_FILES: Record<DocumentKind, string> = {
  tasks: 'tasks.yaml',
  config: 'config.yaml',
  index: 'boards/index.yaml',
  sessions: 'ai/sessions.yaml',
};

export interface ReadFault {
  file: string;
  /** The line the reader stopped at, counted from 1, when it said. */
  line: number | null;
  /** What the reader said, as it said it. */
  detail: string;
  /** The file read, but holds no list where a list belongs. */
  notList: boolean;
}

export function readFault(kind: DocumentKind, thrown: unknown): ReadFault {
  const detail = failureText(thrown);
  const line = /\bline (\d+)/.exec(detail);
  return { file: DOCUMENT_FILES[kind], line: line ? Number(line[1]) : null, detail, notList: false };
}

export function notListFault(kind: DocumentKind): ReadFault {
  return { file: DOCUMENT_FILES[kind], line: null, detail: '', notList: true };
}

/** One sentence: which file and where, and the likely cause when it is known. */
export function faultText(fault: ReadFault): string {
  if (fault.notList) return `${fault.file} がリストの形になっていないため読み込めません。ファイルはそのままにしてあります。`;
  const where = fault.line === null ? '' : ` の ${fault.line} 行目`;
  const cause =
    fault.line === null
      ? fault.detail
      : /\btab\b/i.test(fault.detail)
        ? 'タブで字下げされています（YAML の字下げはスペースです）'
        : 'YAML として読めない書き方があります';
  return `${fault.file}${where}を読み込めませんでした: ${cause}`;
}
