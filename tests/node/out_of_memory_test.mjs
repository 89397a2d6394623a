// The web build under Node (web/node.js) when memory runs out: one short
// line on standard error, without the runtime's source, and the status that
// a shell gives a native program that abort() ended.
// Usage: node out_of_memory_test.mjs PROGRAM DIALOGUE   (PROGRAM:
// tombnoveles.js; where TOMBNOVELES_UNDER_TEST is set, the program that it
// names. DIALOGUE: the build's dialogue.json, from tests/dialogue.json.)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { sameText } from '../browser/bounded.mjs';
import { programUnderTest } from '../browser/drivers.mjs';

const program = programUnderTest(process.argv[2]);
const said = JSON.parse(readFileSync(process.argv[3], 'utf8'));
const refuse = fileURLToPath(new URL('no-memory-growth.cjs', import.meta.url));

test('a line that needs more memory than there is', () => {
  // More than the 16 MiB that the program starts with.
  const input = '1\n' + ' '.repeat(20 << 20) + '41\n';
  // What it writes is bounded, and so is its time: a runaway fails at once.
  const got = spawnSync(process.execPath, ['--require', refuse, program],
    { input, encoding: 'utf8', maxBuffer: 1 << 20, timeout: 60000 });
  // The program ends before it has read all of its input, which may leave
  // the rest unwritten (EPIPE); a run past its time or its output is an
  // error of its own.
  assert.ok(!got.error || got.error.code === 'EPIPE', String(got.error));
  sameText(got.stdout, said.opening + said.count + said.element.replace('%d', 1), 'standard output');
  sameText(got.stderr, 'tombnoveles.js: Aborted(OOM)\n', 'standard error');
  assert.equal(got.status, 134);
});
