// Benchmarks that print figures; run apart from the tests:
//   npx vitest run --config bench/vitest.config.ts
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    root: `${import.meta.dirname}/..`,
    include: ['bench/**/*.run.ts'],
    environment: 'node',
    globalSetup: ['e2e/build-dist.ts'],
    testTimeout: 300_000,
  },
});
