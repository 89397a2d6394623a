// The Content-Security-Policy of the page under test, directive by
// directive, is the one that tests/browser/README.md documents (its table
// under "The page's policy"): no directive more or less, no source more or
// less, each 'sha256-…' there standing for one hash of the page's own
// (lint/run holds the hashes to the texts that they allow). A policy made
// wider, or narrower, fails here until the README says why.
// Usage: node policy_test.mjs FOLDER   (where TOMBNOVELES_UNDER_TEST names a
// tombnoveles.js, its folder takes FOLDER's place)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { pageFolder } from './drivers.mjs';

const folder = pageFolder(process.argv[2]);
const readme = readFileSync(fileURLToPath(new URL('README.md', import.meta.url)), 'utf8');

// directive -> its sources, sorted, each hash as 'sha256-…'.
function directives(policy) {
  return Object.fromEntries(policy.split(';').map((d) => d.trim()).filter(Boolean).map((d) => {
    const [name, ...sources] = d.split(/\s+/);
    return [name, sources.map((s) => s.replace(/^'sha256-[^']+'$/, "'sha256-…'")).sort()];
  }));
}

test('the page\'s policy is the one that tests/browser/README.md documents', () => {
  const page = readFileSync(join(folder, 'index.html'), 'utf8');
  const policy = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(page);
  assert.ok(policy, 'index.html has no Content-Security-Policy');
  const section = /^## The page's policy\n([\s\S]*?)(?=^## )/m.exec(readme);
  assert.ok(section, 'tests/browser/README.md has no section "The page\'s policy"');
  const documented = [...section[1].matchAll(/^\| `([^`]+)` \|/gm)].map((m) => m[1]).join('; ');
  assert.notEqual(documented, '', 'the README\'s section has no table of directives');
  assert.deepEqual(directives(policy[1]), directives(documented));
});
