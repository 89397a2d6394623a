// Drives the web page in headless Chromium as a person would: real key
// events typed into the answer field, loaded from disk (file://) and from a
// static server on 127.0.0.1 that sends no special headers. Checks the
// transcript byte for byte, standard error, the exit status and a new run.
// Usage: node page_test.mjs FOLDER   (FOLDER holds index.html and what it
// loads; where TOMBNOVELES_UNDER_TEST names a tombnoveles.js, as when the
// suite runs against an unzipped package, its folder takes FOLDER's place).
// Chromium: $TOMBNOVELES_CHROMIUM, else /usr/bin/chromium.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { createReadStream, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

let puppeteer;
try {
  puppeteer = (await import('puppeteer-core')).default;
} catch {
  console.error('page_test: puppeteer-core is missing: run `npm ci` in the source tree');
  process.exit(1);
}

const underTest = process.env.TOMBNOVELES_UNDER_TEST;
const folder = resolve(underTest ? dirname(underTest) : process.argv[2] ?? '.');
const chromium = process.env.TOMBNOVELES_CHROMIUM || '/usr/bin/chromium';
assert.ok(existsSync(join(folder, 'index.html')), `${folder} has no index.html`);

const opening = 'Fuggvennyel tomb elemeinek novelese!\n';
const count = 'Add meg N erteket! :';
const element = (i) => `Add meg a(z) ${i}. elem erteket! :`;

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css' };
let server;
let browser;

before(async () => {
  server = createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.replace(/^\/$/, '/index.html');
    const file = join(folder, decodeURIComponent(name));
    if (!file.startsWith(folder + '/') || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // As root (in CI) Chromium runs only without its sandbox.
    args: ['--no-sandbox'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

const origins = {
  'from disk': () => pathToFileURL(join(folder, 'index.html')).href,
  'from a web server': () => `http://127.0.0.1:${server.address().port}/index.html`,
};

// What the page shows: the transcript (output and echoed answers), standard
// error, whether its box is shown, the status line and what has the focus.
function shown(page) {
  return page.evaluate(() => ({
    transcript: document.getElementById('transcript').textContent,
    stderr: document.getElementById('stderr').textContent,
    stderrShown: !document.getElementById('stderr-box').hidden,
    status: document.getElementById('status').textContent,
    focus: document.activeElement.id,
  }));
}

// Waits until the transcript is exactly `text`: the page waits for the next
// answer with its prompt on screen.
async function transcriptIs(page, text) {
  try {
    await page.waitForFunction((t) => document.getElementById('transcript').textContent === t,
      { timeout: 10000 }, text);
  } catch {
    assert.equal((await shown(page)).transcript, text);
  }
}

async function endsWith(page, exitStatus) {
  await page.waitForFunction(() => document.getElementById('status').textContent !== '', { timeout: 10000 });
  assert.equal((await shown(page)).status, `A program véget ért. Kilépési állapota: ${exitStatus}`);
}

// Types `answer` key by key, then Enter.
async function answerWith(page, answer) {
  await page.keyboard.type(answer);
  await page.keyboard.press('Enter');
}

for (const [where, url] of Object.entries(origins)) {
  test(`the page ${where}`, async (t) => {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(String(e)));
    page.on('console', (m) => m.type() === 'error' && problems.push(m.text()));
    await page.goto(url());

    await t.test('the worked run, typed key by key, with a refused answer asked again', async () => {
      let expected = opening + count;
      await transcriptIs(page, expected);
      assert.equal((await shown(page)).focus, 'answer');
      for (const [answer, next] of [['2', element(1)], ['41', element(2)], ['abc', element(2)], ['-7', '42\n-6\n']]) {
        await answerWith(page, answer);
        expected += `${answer}\n${next}`;
        await transcriptIs(page, expected);
      }
      await endsWith(page, 0);
      const now = await shown(page);
      assert.equal(now.stderr, '');
      assert.equal(now.stderrShown, false);
      assert.equal(now.focus, 'again');
    });

    await t.test('a new run, then Ctrl-D ends the input', async () => {
      await page.keyboard.press('Enter');
      await transcriptIs(page, opening + count);
      assert.equal((await shown(page)).status, '');
      assert.equal((await shown(page)).focus, 'answer');
      await answerWith(page, '1');
      await transcriptIs(page, opening + count + '1\n' + element(1));
      await page.keyboard.down('Control');
      await page.keyboard.press('d');
      await page.keyboard.up('Control');
      await endsWith(page, 1);
      const now = await shown(page);
      assert.equal(now.transcript, opening + count + '1\n' + element(1) + '\n');
      assert.equal(now.stderr, 'Hiba: a bemenet veget ert.\n');
      assert.equal(now.stderrShown, true);
    });

    await t.test('a 1 MiB answer line, pasted, then Enter', async () => {
      await page.keyboard.press('Enter');
      await transcriptIs(page, opening + count);
      await answerWith(page, '1');
      await transcriptIs(page, opening + count + '1\n' + element(1));
      const line = '0'.repeat((1 << 20) - 2) + '41';
      await page.keyboard.sendCharacter(line);
      await page.keyboard.press('Enter');
      await endsWith(page, 0);
      assert.ok((await shown(page)).transcript === opening + count + '1\n' + element(1) + line + '\n42\n',
        'the transcript is not the 1 MiB answer and its result');
    });

    assert.deepEqual(problems, []);
    await page.close();
  });
}
