// Failure messages of a bounded size for the JavaScript tests: where a text
// that a program or a page produced differs from the one expected, both
// lengths, where they first differ, and a short excerpt of each around it,
// so that a runaway output fails with a readable message, not megabytes.
import assert from 'node:assert/strict';

const before = 80;
const shown = 240;

function excerpt(text, from) {
  const part = JSON.stringify(text.slice(from, from + shown));
  return `${from > 0 ? '...' : ''}${part}${from + shown < text.length ? '...' : ''}`;
}

// Fails, with such a message about `what`, where `got` is not `expected`.
export function sameText(got, expected, what = 'the text') {
  if (got === expected) {
    return;
  }
  let at = 0;
  while (at < got.length && at < expected.length && got[at] === expected[at]) {
    at++;
  }
  const from = Math.max(0, at - before);
  assert.fail(`${what} is ${got.length} characters where ${expected.length} were expected, ` +
    `the first difference at ${at}:\n  got:      ${excerpt(got, from)}\n  expected: ${excerpt(expected, from)}`);
}
