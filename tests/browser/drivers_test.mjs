// Where the browser test finds WebKitGTK's MiniBrowser on each processor
// that Debian ships libwebkit2gtk-4.1-0 for: in a root of the test's own
// that holds it where that package puts it (/usr/lib/TRIPLET/webkit2gtk-4.1/,
// as its arm64 package does), and a message that names the package where
// it is missing.
// Usage: node drivers_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { miniBrowser } from './drivers.mjs';

const machines = { x64: 'x86_64-linux-gnu', arm64: 'aarch64-linux-gnu', arm: 'arm-linux-gnueabihf' };

test('MiniBrowser is found where Debian puts it for each processor', () => {
  const root = mkdtempSync(join(tmpdir(), 'tombnoveles-root-'));
  try {
    for (const [arch, triplet] of Object.entries(machines)) {
      const path = join(root, 'usr/lib', triplet, 'webkit2gtk-4.1/MiniBrowser');
      mkdirSync(join(path, '..'), { recursive: true });
      writeFileSync(path, '');
      assert.equal(miniBrowser(arch, root), path);
    }
    assert.throws(() => miniBrowser('s390x', root), /no MiniBrowser at .*s390x-linux-gnu.*libwebkit2gtk-4\.1-0/);
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
});
