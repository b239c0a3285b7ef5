// How a failed command reaches the user: the back end rejects with the
// message itself; anything else thrown is described as well as it can be.

export function failureText(thrown: unknown): string {
  if (thrown instanceof Error) return thrown.message;
  if (typeof thrown === 'string') return thrown;
  return '不明なエラー';
}

export const saveFailedText = (thrown: unknown) => `保存できませんでした: ${failureText(thrown)}`;
export const loadFailedText = (thrown: unknown) => `データを読み込めませんでした: ${failureText(thrown)}`;
