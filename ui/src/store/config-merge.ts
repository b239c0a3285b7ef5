// The settings after config.yaml changed elsewhere: per key, a value this
// window has not changed since `base` takes the file's value (its default
// when the file dropped it); a value changed here stays. Keys nobody here
// names travel along as the file has them.
import { CONFIG_DEFAULTS, type Config } from './records';
import { isObject, sameValue } from './same-value';


export function mergeConfig(base: unknown, mine: Config, disk: unknown): Config {
  const was: Record<string, unknown> = { ...CONFIG_DEFAULTS, ...(isObject(base) ? base : {}) };
  const now: Record<string, unknown> = { ...CONFIG_DEFAULTS, ...(isObject(disk) ? disk : {}) };
  const out: Record<string, unknown> = {};
  for (const key of new Set([...Object.keys(now), ...Object.keys(mine)])) {
    const value = sameValue(mine[key], was[key]) ? now[key] : mine[key];
    if (value !== undefined) out[key] = value;
  }
  return out as Config;
}
