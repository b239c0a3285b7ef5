// The AI session operations as pure functions; null means nothing changes.
import { largestId, MAX_AI_SESSIONS, newAiSession, type AiSession } from './records';

export function addAiSession(sessions: AiSession[]): { sessions: AiSession[]; id: number } | null {
  if (sessions.length >= MAX_AI_SESSIONS) return null;
  const session = newAiSession(largestId(sessions) + 1);
  return { sessions: [...sessions, session], id: session.id };
}

/** Removes a session; answers the session to switch to when it was the active one. */
export function removeAiSession(
  sessions: AiSession[],
  id: number,
  active: number,
): { sessions: AiSession[]; switchTo: number | null } | null {
  if (sessions.length <= 1 || !sessions.some((s) => s.id === id)) return null;
  const rest = sessions.filter((s) => s.id !== id);
  return { sessions: rest, switchTo: active === id ? rest[0].id : null };
}

/** Merges the given keys into the session; its id never changes. */
export function updateAiSession(sessions: AiSession[], id: number, partial: Partial<AiSession>): AiSession[] | null {
  if (!sessions.some((s) => s.id === id)) return null;
  return sessions.map((s) => (s.id === id ? { ...s, ...partial, id } : s));
}
