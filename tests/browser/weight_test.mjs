// What the page loads weighs no more than its budget, 128 KiB once each file
// is compressed by gzip -9, as a web host sends it.
// Usage: node weight_test.mjs FOLDER   (where TOMBNOVELES_UNDER_TEST names a
// tombnoveles.js, its folder takes FOLDER's place)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { pageFiles, pageFolder } from './drivers.mjs';

const folder = pageFolder(process.argv[2]);

test('the page weighs at most 128 KiB compressed', () => {
  const files = pageFiles(folder);
  assert.deepEqual(files, ['index.html', 'page.js', 'tombnoveles.js']);
  const weight = files.reduce((sum, f) => sum + gzipSync(readFileSync(join(folder, f)), { level: 9 }).length, 0);
  assert.ok(weight <= 128 * 1024, `${(weight / 1024).toFixed(1)} KiB`);
});
