import { it } from "vitest";
import { parseTaskPhrase, extractTasks } from "./phrase";
it("d", () => {
  const now = new Date(2025, 6, 9, 10);
  for (const t of (process.env.PHR ?? "").split("|")) console.log(t, JSON.stringify(parseTaskPhrase(t, now)), JSON.stringify(extractTasks(t, now)), JSON.stringify(extractTasks("- " + t, now)));
});
