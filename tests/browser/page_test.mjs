// Drives the web page in one browser as a person would, with real key events
// and clicks, loaded from disk (file://) and from a static server on
// 127.0.0.1 that sends no special headers. Checks the transcript byte for
// byte, standard error, the status line, the focus, and what the page's
// README section promises; in Chromium, an accessibility audit (axe-core)
// too.
// Usage: node page_test.mjs FOLDER BROWSER DIALOGUE   (FOLDER holds
// index.html and what it loads; where TOMBNOVELES_UNDER_TEST names a
// tombnoveles.js, as when the suite runs against an unzipped package, its
// folder takes FOLDER's place. BROWSER: chromium, firefox or webkit;
// tests/browser/drivers.mjs. DIALOGUE: the build's dialogue.json, what the
// program writes, from tests/dialogue.json.)
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, createReadStream, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { sameText } from './bounded.mjs';
import { browsers, launch, pageFolder, waitFor } from './drivers.mjs';

const folder = pageFolder(process.argv[2]);
const browserName = process.argv[3] ?? 'chromium';
assert.ok(existsSync(join(folder, 'index.html')), `${folder} has no index.html`);

const said = JSON.parse(readFileSync(process.argv[4], 'utf8'));
const opening = said.opening;
const count = said.count;
const element = (i) => said.element.replace('%d', i);
const inputEnded = said['input-ended'];
const ended = (exitStatus) => `A program véget ért. Kilépési állapota: ${exitStatus}`;
// The exit statuses: the results printed; the input ended early.
const printed = said['status-printed'];
const failed = said['status-failed'];
// How much of an echoed answer line the transcript shows.
const echoLimit = 10000;
const wait = 30000;
// As much of the transcript as a step reads: far more than any step's
// dialogue, so that a page whose output runs away fails with an excerpt.
const readAtMost = 1 << 20;

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css' };
let server;
// A second server of the same files, on another port: another origin, as a
// learning platform's host page is to the page that it embeds.
let otherServer;
let page;

// The frames that learning platforms embed the page in, by the host page
// that holds each: a sandbox that lets scripts run, with and without the
// frame's own origin, from this origin and from another; and the page
// inlined as srcdoc, sandboxed and not. None allows forms.
const sandboxes = {
  'sandbox="allow-scripts"': (base) => `<iframe id="frame" sandbox="allow-scripts" src="${base}/index.html"`,
  'sandbox="allow-scripts allow-same-origin"':
    (base) => `<iframe id="frame" sandbox="allow-scripts allow-same-origin" src="${base}/index.html"`,
  'sandbox="allow-scripts" from another origin':
    () => `<iframe id="frame" sandbox="allow-scripts" src="http://127.0.0.1:${otherServer.address().port}/index.html"`,
  'srcdoc with sandbox="allow-scripts"': () => `<iframe id="frame" sandbox="allow-scripts" srcdoc="${inlined()}"`,
  'srcdoc': () => `<iframe id="frame" srcdoc="${inlined()}"`,
};

// index.html as a srcdoc attribute's value: its characters, or, for a host
// page in windows-1252, its bytes as that host would take them in.
function inlined(encoding = 'utf8') {
  return readFileSync(join(folder, 'index.html'), encoding).replace(/&/g, '&amp;').replace(/"/g, '&quot;');
}

function host(frame, charset = 'utf-8') {
  return `<!DOCTYPE html><html lang="en"><meta charset="${charset}"><title>host</title><link rel="icon" href="data:,">` +
    `<p id="top">A course page.</p>${frame} width="600" height="500"></iframe>`;
}

function serve(request, response) {
  const url = new URL(request.url, 'http://localhost');
  const name = url.pathname.replace(/^\/$/, '/index.html');
  // A course page that embeds the page below its fold; /frame.html?in=NAME,
  // one that embeds it in the frame NAME.
  if (name === '/host.html' || name === '/frame.html') {
    response.writeHead(200, { 'Content-Type': types['.html'] });
    response.end(host(name === '/host.html'
      ? '<div style="height: 3000px"></div><iframe id="frame" src="index.html"'
      : sandboxes[url.searchParams.get('in')](`http://127.0.0.1:${server.address().port}`)));
    return;
  }
  // A course page that embeds the page in a frame as narrow as a phone's
  // screen, and taller than the window in which the help folds.
  if (name === '/narrow-frame.html') {
    response.writeHead(200, { 'Content-Type': types['.html'] });
    // Its style's size stands over the width and height that host() gives.
    response.end(host('<iframe id="frame" src="index.html" style="width: 360px; height: 700px"'));
    return;
  }
  // A course page in windows-1252 that inlines the page's bytes as srcdoc.
  if (name === '/frame-1252.html') {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=windows-1252' });
    response.end(Buffer.from(host(`<iframe id="frame" srcdoc="${inlined('latin1')}"`, 'windows-1252'), 'latin1'));
    return;
  }
  // Under /broken/ the program's script is missing; under /slow/ it comes
  // three seconds late.
  const served = name.replace(/^\/(broken|slow)\//, '/');
  const file = join(folder, decodeURIComponent(served));
  if (name === '/broken/tombnoveles.js' || !file.startsWith(folder + '/') || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  // ?policy=... sends that Content-Security-Policy with the page, as a
  // server with its own policy does.
  const policy = url.searchParams.get('policy');
  response.writeHead(200, {
    'Content-Type': types[extname(file)] ?? 'application/octet-stream',
    ...(policy ? { 'Content-Security-Policy': policy } : {}),
  });
  setTimeout(() => createReadStream(file).pipe(response), name === '/slow/tombnoveles.js' ? 3000 : 0);
}

before(async () => {
  server = createServer(serve);
  otherServer = createServer(serve);
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  await new Promise((done) => otherServer.listen(0, '127.0.0.1', done));
  await startBrowser();
});

async function startBrowser() {
  page = await launch(browserName);
  // The policy's refusals, from the first script on, where the driver can.
  await page.beforeLoad(() => {
    window.refused = [];
    document.addEventListener('securitypolicyviolation', (e) => window.refused.push(e.violatedDirective));
  });
}

after(async () => {
  try {
    await page?.close();
  } finally {
    server?.close();
    otherServer?.close();
  }
});

const origins = {
  'from disk': () => pathToFileURL(join(folder, 'index.html')).href,
  'from a web server': () => `http://127.0.0.1:${server.address().port}/index.html`,
};

// What the page shows: the transcript (output and echoed answers), standard
// error, whether its box is shown, the status line, the field, and what has
// the focus.
function shown() {
  return page.run((most) => {
    const answer = document.getElementById('answer');
    return {
      transcript: document.getElementById('transcript').textContent.slice(0, most),
      stderr: document.getElementById('stderr').textContent.slice(0, most),
      stderrShown: !document.getElementById('stderr-box').hidden,
      status: document.getElementById('status').textContent,
      again: !document.getElementById('again').hidden,
      field: answer.value,
      fieldEnabled: !answer.disabled,
      focus: document.activeElement.id,
    };
  }, readAtMost);
}

// Waits until the transcript is exactly `text`: the page waits for the next
// answer with its prompt on screen.
async function transcriptIs(text) {
  try {
    await waitFor(page, wait, (t) => document.getElementById('transcript').textContent === t, text);
  } catch (e) {
    // What it shows instead, once, though the wait came to nothing.
    const stuck = page.stuck;
    page.stuck = null;
    const now = await shown().catch(() => null);
    page.stuck = stuck;
    if (now) {
      sameText(now.transcript, text, `the transcript, after ${wait / 1000} s`);
    }
    throw e;
  }
  sameText((await shown()).transcript, text, 'the transcript');
}

async function endsWith(message) {
  await waitFor(page, wait, () => document.getElementById('status').textContent !== '');
  const now = await shown();
  assert.equal(now.status, message);
  assert.equal(now.again, true, 'no new run is offered');
  assert.equal(now.fieldEnabled, false, 'the field takes answers after the end');
}

// Types `answer` key by key, then Enter.
async function answerWith(answer) {
  await page.type(answer);
  await page.press('Enter');
}

// Pastes `text` into the answer field as a real Ctrl+V does (drivers.mjs);
// `repeat` and `tail`, if given, build it in the page. The field keeps its
// caret where it has the focus already.
async function paste(text, repeat = 1, tail = '') {
  await page.run(() => document.getElementById('answer').focus());
  await page.paste(text, repeat, tail);
}

// Waits until the transcript is taller than its box and scrolled to its
// end; whether it came to be.
function endInView() {
  return waitFor(page, wait, () => {
    const e = document.getElementById('transcript');
    return e.scrollHeight > e.clientHeight && e.scrollTop + e.clientHeight >= e.scrollHeight - 2;
  });
}

// Whether the page, where run() acts, would have the browser ask before it
// is left: whether it cancels a beforeunload.
function asksOnLeaving() {
  return page.run(() => {
    const event = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(event);
    return event.defaultPrevented;
  });
}

// Waits until the page has handled all that came before it (the keys and
// clicks that the driver has handed it, and what they started at once):
// until its next frame, and the task after that. A check that something
// does not happen comes after it.
function settled() {
  return page.run(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
}

// Waits until the page has loaded, scripts and all: after it, a page whose
// scripts did not run never will.
function loaded() {
  return waitFor(page, wait, () => document.readyState === 'complete');
}

// Starts a new run on purpose, with the button, and waits for its first prompt.
async function newRun() {
  await page.click('#again');
  await transcriptIs(opening + count);
  const now = await shown();
  assert.equal(now.status, '');
  assert.equal(now.again, false);
  assert.equal(now.stderr, '', "the last run's standard error is still there");
  assert.equal(now.stderrShown, false, 'the standard-error box is still shown');
  assert.equal(now.field, '', "the last run's text is still in the field");
  assert.equal(now.fieldEnabled, true);
  assert.equal(now.focus, 'answer');
}

// Where the field and its buttons stand once the page has drawn a frame at
// its new size (the help folds up on the media query's change), and whether
// the page is wider than its window.
function layout() {
  return page.run(async () => {
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const inView = (element) => {
      const r = element.getBoundingClientRect();
      return r.width > 0 && r.left >= 0 && r.right <= window.innerWidth && r.top >= 0 &&
        r.bottom <= window.innerHeight;
    };
    return {
      overflow: document.documentElement.scrollWidth > window.innerWidth,
      field: inView(document.getElementById('answer')),
      send: inView(document.getElementById('send')),
      end: inView(document.getElementById('end')),
    };
  });
}

// axe-core's audit of the page as it stands: WCAG 2.x A and AA, and axe's
// best practices. The violations, by rule and element. axe is put in the
// page by the driver itself, which the page's policy does not stop.
const axeSource = (() => {
  try {
    return readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  } catch {
    throw new Error('axe-core is missing: run `npm ci` in the source tree');
  }
})();
async function audit() {
  await page.define(axeSource);
  return page.run(async () => {
    const result = await window.axe.run(document, {
      // Fetching the style sheets again is what the policy refuses.
      preload: false,
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
    });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

for (const [where, url] of Object.entries(origins)) {
  // Well within the suite's own time limit for the file, so that a step
  // that hangs fails here and the browser is closed after it.
  test(`${browserName}: the page ${where}`, { timeout: 120000 }, async (t) => {
    // A page that stopped answering in the other origin's steps takes its
    // browser with it.
    if (page.hung) {
      await page.close().catch(() => {});
      await startBrowser();
    }
    // A wait of the other origin's that came to nothing has its own chance
    // here.
    page.stuck = null;
    // step(WHERE, NAME, RUN): the step NAME, which RUN makes, in the
    // engines and from the origins that WHERE names ({ engines: [...],
    // from: [...] }: every engine where engines is left out, and from disk
    // where from is); in another engine it is shown as skipped. What the
    // page does is the same from either origin, so a step of its behaviour
    // runs from disk alone, as a double click in the unzipped folder opens
    // it; what differs by origin (loading under the policy, frames, a
    // server's own headers) says where it runs. Each step says at its head
    // where. Once the page has stopped answering, or a wait of its has come
    // to nothing, the steps after it are not run.
    const everywhere = {};
    const fromEither = { from: Object.keys(origins) };
    const step = async ({ engines = browsers, from = ['from disk'] }, name, run) => !from.includes(where) ? undefined : t.test(name, {
      skip: !engines.includes(browserName) ? `in ${engines.join(' and ')} only`
        : page.hung || page.stuck ? 'not run: an earlier step failed' : false,
    }, async (...args) => {
      try {
        return await run(...args);
      } catch (e) {
        // A browser that has closed says why, once.
        if (!page.told && page.gone?.()) {
          page.told = true;
          e.message += `\n${browserName} has closed; its standard error ended with: ${page.log?.tail() ?? '(not kept)'}`;
        }
        throw e;
      }
    });
    // Each step starts from a page just opened, so that one that fails
    // leaves the others as they were.
    async function fresh() {
      await page.open(url());
      await transcriptIs(opening + count);
    }

    await step(fromEither, 'it loads under its content security policy, in Hungarian, with the focus on the field', async () => {
      await fresh();
      const now = await page.run(() => ({
        lang: document.documentElement.lang,
        log: ['role', 'aria-live'].map((a) => document.getElementById('transcript').getAttribute(a)),
        policy: document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? '',
        refused: window.refused ?? [],
        focus: document.activeElement.id,
        words: [...document.querySelectorAll('label, button, h1, h2, main > p')].map((e) => e.textContent),
      }));
      assert.equal(now.lang, 'hu');
      // Screen readers announce what the transcript gains.
      assert.deepEqual(now.log, ['log', 'polite']);
      assert.match(now.policy, /(^|; )script-src 'strict-dynamic' 'sha256-[^']+' 'wasm-unsafe-eval'(;|$)/);
      assert.match(now.policy, /(^|; )default-src 'none'(;|$)/);
      assert.deepEqual(now.refused, [], 'the policy refused something that the page needs');
      assert.equal(now.focus, 'answer');
      for (const word of ['Válasz', 'Küldés', 'Bemenet lezárása', 'Új futtatás', 'Hibakimenet']) {
        assert.ok(now.words.includes(word), `no "${word}" in ${now.words.join(' | ')}`);
      }
      // Script in markup that the page does not hold itself does not run,
      // as where a text of someone else's got into the page: an inline event
      // handler. (Its policy trusts what its own hashed loader adds, and so,
      // being unable to tell them apart, what a script adds by the DOM.) The
      // browser's report of that refusal is no problem of the page's.
      const reported = page.problems.length;
      const ran = await page.run(() => new Promise((done) => {
        const button = document.createElement('button');
        button.setAttribute('onclick', 'window.injected = true;');
        document.body.appendChild(button);
        // A handler that runs at all runs within the click; one refused is
        // reported by the event that the policy fires.
        document.addEventListener('securitypolicyviolation', () => done(false), { once: true });
        button.click();
        button.remove();
        if (window.injected === true) {
          done(true);
        }
      }));
      assert.equal(ran, false, 'an inline event handler ran');
      // The browser's own word on the refusal, where the driver hears the
      // console (not in WebKit), comes after the event.
      for (const deadline = Date.now() + wait; page.name !== 'webkit' && page.problems.length === reported;) {
        assert.ok(Date.now() < deadline, "the browser did not report the policy's refusal");
        await new Promise((done) => setTimeout(done, 20));
      }
      for (const problem of page.problems.splice(reported)) {
        assert.match(problem, /Content.Security.Policy/i);
      }
    });

    await step(everywhere, 'the worked run, typed key by key, with a refused answer asked again', async () => {
      await fresh();
      let expected = opening + count;
      for (const [answer, next] of [['2', element(1)], ['41', element(2)], ['abc', element(2)], ['-7', '42\n-6\n']]) {
        await answerWith(answer);
        expected += `${answer}\n${next}`;
        await transcriptIs(expected);
      }
      await endsWith(ended(printed));
      const now = await shown();
      assert.equal(now.stderr, '');
      assert.equal(now.stderrShown, false);
      assert.equal(now.focus, 'status');
    });

    await step(everywhere, 'after the end the results stay, whatever is typed, until a new run is asked for with the keyboard', async () => {
      await fresh();
      await answerWith('0');
      await endsWith(ended(printed));
      const before = await shown();
      await page.press('Enter');
      await page.press('Enter', { held: true });
      await page.type('5');
      await page.press('Enter');
      await settled();
      assert.deepEqual(await shown(), before);
      await page.press('Tab');
      assert.equal((await shown()).focus, 'again');
      await page.press('Enter');
      await transcriptIs(opening + count);
      assert.equal((await shown()).focus, 'answer');
    });

    await step(everywhere, 'Ctrl+D in the empty field ends the input; a new run starts clean', async () => {
      await fresh();
      await page.run(() => {
        window.prevented = [];
        document.addEventListener('keydown', (e) => {
          if (e.ctrlKey && /^[dD]$/.test(e.key)) {
            window.prevented.push(e.defaultPrevented);
          }
        });
      });
      await answerWith('1');
      await transcriptIs(opening + count + '1\n' + element(1));
      await page.press('d', { ctrl: true });
      await endsWith(ended(failed));
      const now = await shown();
      sameText(now.transcript, opening + count + '1\n' + element(1) + '\n', 'the transcript');
      assert.equal(now.stderr, inputEnded);
      assert.equal(now.stderrShown, true);
      assert.deepEqual(await page.run(() => window.prevented), [true], "the browser's own Ctrl+D ran");
      await newRun();
    });

    await step(everywhere, 'Ctrl+D with text sends it without a line feed, with Caps Lock and with Shift; the next ends the input', async () => {
      await fresh();
      await answerWith('1');
      await page.type('5');
      // With Caps Lock on, the key comes as "D" without Shift.
      await page.press('D', { ctrl: true });
      await transcriptIs(opening + count + '1\n' + element(1) + '5');
      const now = await shown();
      assert.equal(now.status, '', 'the input ended');
      assert.equal(now.field, '');
      assert.equal(now.fieldEnabled, true);
      await page.press('D', { ctrl: true, shift: true });
      await transcriptIs(opening + count + '1\n' + element(1) + '5' + '6\n');
      await endsWith(ended(printed));
      assert.equal((await shown()).stderrShown, false);
    });

    await step(everywhere, 'the button sends the text in the field, then ends the input', async () => {
      await fresh();
      await answerWith('1');
      await page.type('7');
      await page.click('#end');
      await transcriptIs(opening + count + '1\n' + element(1) + '7');
      assert.equal((await shown()).focus, 'answer');
      await page.click('#end');
      await transcriptIs(opening + count + '1\n' + element(1) + '7' + '8\n');
      await endsWith(ended(printed));
    });

    // A paste gives each line that it ends in turn and leaves what follows
    // its last line break in the field: into an empty field, and into one
    // that holds text, at the caret, between the text before and after it.
    const pastes = {
      'a pasted column of answers gives each line in turn, and keeps what follows the last line break': {
        typed: '', left: 0, pasted: '3\n10\n20\n30',
        asked: opening + count + '3\n' + element(1) + '10\n' + element(2) + '20\n' + element(3),
        field: '30', results: '11\n21\n31\n',
      },
      'a paste into a field that holds text goes in at the caret, between the text before and after it': {
        typed: '27', left: 1, pasted: '\n41\n-',
        asked: opening + count + '2\n' + element(1) + '41\n' + element(2),
        field: '-7', results: '42\n-6\n',
      },
      'a paste over a selection in the field takes the selected text\'s place': {
        typed: '999', select: [0, 3], pasted: '1\n5',
        asked: opening + count + '1\n' + element(1),
        field: '5', results: '6\n',
      },
    };
    for (const [name, c] of Object.entries(pastes)) {
      await step(everywhere, name, async () => {
        await fresh();
        if (c.typed) {
          await page.type(c.typed);
        }
        for (let i = 0; i < (c.left ?? 0); i++) {
          await page.press('ArrowLeft');
        }
        if (c.select) {
          await page.run((range) => document.getElementById('answer').setSelectionRange(...range), c.select);
        }
        await paste(c.pasted);
        await transcriptIs(c.asked);
        assert.equal((await shown()).field, c.field);
        await page.press('Enter');
        await transcriptIs(c.asked + c.field + '\n' + c.results);
        await endsWith(ended(printed));
      });
    }

    // Where no paste announces them: a phone keyboard's Enter, or text
    // inserted without a `beforeinput` (execCommand fires none in Chromium
    // and Firefox; in WebKit it does, so there this is the paste's path).
    await step(everywhere, 'line breaks that get into the field all the same send the lines that they end', async () => {
      await fresh();
      await page.run(() => {
        document.getElementById('answer').focus();
        document.execCommand('insertText', false, '1\n5\n');
      });
      await transcriptIs(opening + count + '1\n' + element(1) + '5\n' + '6\n');
      await endsWith(ended(printed));
    });

    await step(everywhere, 'a new run starts with an empty field', async () => {
      await fresh();
      await paste('0\n12');
      await endsWith(ended(printed));
      await newRun();
    });

    // Whether the page would have the browser ask before it is left: its
    // answer to a beforeunload.
    await step(everywhere, 'left with answers given, it asks first; not before the first answer, nor after the end', async () => {
      await fresh();
      assert.equal(await asksOnLeaving(), false, 'it asks before any answer');
      await answerWith('2');
      await transcriptIs(opening + count + '2\n' + element(1));
      assert.equal(await asksOnLeaving(), true, 'it does not ask with an answer given');
      if (browserName === 'chromium') {
        // The browser's own question, really asked, and "stay" kept the run.
        assert.equal(await page.asksOnLeaving(url()), true, 'the browser did not ask');
        await transcriptIs(opening + count + '2\n' + element(1));
      }
      await answerWith('41');
      await answerWith('-7');
      await endsWith(ended(printed));
      assert.equal(await asksOnLeaving(), false, 'it asks after the end');
    });

    await step(everywhere, 'a 1,024-byte line and a long UTF-8 line, each across read boundaries', async () => {
      await fresh();
      await answerWith('2');
      // 1,023 characters and the line feed: one whole read.
      const kilobyte = '0'.repeat(1021) + '41';
      await paste(kilobyte + '\n');
      await transcriptIs(opening + count + '2\n' + element(1) + kilobyte + '\n' + element(2));
      // Two bytes a letter after one: every read ends inside a letter.
      const accents = '4' + 'ő'.repeat(3000);
      await paste(accents + '\n');
      await transcriptIs(opening + count + '2\n' + element(1) + kilobyte + '\n' + element(2) + accents + '\n' + '42\n5\n');
      await endsWith(ended(printed));
    });

    await step(everywhere, 'the transcript follows the output', async () => {
      await fresh();
      await paste('x\n', 300, '0\n');
      await transcriptIs(opening + count + ('x\n' + count).repeat(300) + '0\n');
      assert.ok(await endInView(), 'the end of the transcript is out of view');
      await endsWith(ended(printed));
    });

    await step(everywhere, 'an 8 MiB answer, pasted, reaches the program whole; its echo is cut', async () => {
      await fresh();
      await answerWith('1');
      const length = 8 * 1024 * 1024 - 1;
      await paste('0', length - 2, '41\n');
      await endsWith(ended(printed));
      const now = await shown();
      const head = opening + count + '1\n' + element(1) + '0'.repeat(echoLimit);
      assert.ok(now.transcript.startsWith(head), 'the echo does not begin with the answer');
      const rest = now.transcript.slice(head.length);
      // The count of what was left out, 8,378,607, grouped as Hungarian
      // groups it: by threes, with no-break spaces.
      assert.equal(length - echoLimit, 8378607);
      sameText(rest, ' [… és még 8\u00a0378\u00a0607 karakter]\n42\n', 'after the echo');
    });

    await step(everywhere, 'when memory runs out, the page says so, and a new run works', async () => {
      await fresh();
      await page.run(() => {
        window.grow = WebAssembly.Memory.prototype.grow;
        WebAssembly.Memory.prototype.grow = () => {
          throw new RangeError('no more memory');
        };
      });
      await answerWith('1');
      // As in the 8 MiB answer, the line needs more memory than the start's.
      await paste('0', 8 * 1024 * 1024, '41\n');
      await endsWith('A programnak elfogyott a memória, ezért a futása megszakadt.');
      await page.run(() => {
        WebAssembly.Memory.prototype.grow = window.grow;
      });
      await newRun();
      await answerWith('0');
      await endsWith(ended(printed));
    });

    await step(everywhere, 'an Enter in the empty field is an empty answer, not the end of the input', async () => {
      await fresh();
      await page.press('Enter');
      await transcriptIs(opening + count + '\n' + count);
      assert.equal((await shown()).status, '');
      await answerWith('0');
      await endsWith(ended(printed));
    });

    await step(everywhere, 'a paste gives every line, blank ones and those that a lone CR ends too', async (own) => {
      await fresh();
      if (!await page.run(() => new InputEvent('beforeinput', { dataTransfer: new DataTransfer() }).dataTransfer)) {
        own.skip('this engine makes no input event that carries a DataTransfer');
        return;
      }
      // A paste as the browser hands it over: its text in a DataTransfer,
      // byte for byte (execCommand would make every CR a line feed).
      await page.run((text) => {
        const answer = document.getElementById('answer');
        answer.focus();
        const data = new DataTransfer();
        data.setData('text/plain', text);
        answer.dispatchEvent(new InputEvent('beforeinput',
          { inputType: 'insertFromPaste', dataTransfer: data, bubbles: true, cancelable: true }));
      }, '3\n\n10\r20\r\n30\n');
      await transcriptIs(opening + count + '3\n' + element(1) + '\n' + element(1) + '10\n' + element(2) +
        '20\n' + element(3) + '30\n' + '11\n21\n31\n');
      await endsWith(ended(printed));
    });

    await step(everywhere, "a long answer's left-out note stands at its end, before the next prompt", async () => {
      await fresh();
      await paste('0', echoLimit + 5, 'x\n');
      await transcriptIs(opening + count + '0'.repeat(echoLimit) + ' [… és még 6 karakter]\n' + count);
    });

    await step({ engines: ['chromium'] }, "Enter while an input method composes ends the composition, and sends nothing", async () => {
      await fresh();
      await page.run(() => document.getElementById('answer').focus());
      await page.compose('5');
      await page.press('Enter');
      await settled();
      const now = await shown();
      sameText(now.transcript, opening + count, 'the transcript after the Enter of a composition');
      assert.equal(now.field, '5');
    });

    // Chromium's protocol alone sets a key's `key` and `code` apart, as a
    // keyboard layout does; the other drivers derive the one from the other.
    await step({ engines: ['chromium'] }, "on other layouts: Ctrl+D by the key in d's place ends the input; Ctrl+Alt+D (AltGr+D) sends nothing", async () => {
      await fresh();
      await answerWith('1');
      await transcriptIs(opening + count + '1\n' + element(1));
      await page.type('5');
      // AltGr+D on a Hungarian Windows layout, which types Đ.
      await page.pressAs({ key: 'Đ', code: 'KeyD', text: 'Đ', ctrl: true, alt: true });
      await settled();
      const now = await shown();
      sameText(now.transcript, opening + count + '1\n' + element(1), 'the transcript after AltGr+D');
      assert.match(now.field, /^5/, 'AltGr+D took the text in the field');
      assert.equal(now.status, '');
      await page.run(() => {
        document.getElementById('answer').value = '';
      });
      // And with the focus outside the field, on the transcript.
      await page.run(() => document.getElementById('transcript').focus());
      await page.pressAs({ key: 'Đ', code: 'KeyD', text: 'Đ', ctrl: true, alt: true });
      await settled();
      const outside = await shown();
      sameText(outside.transcript, opening + count + '1\n' + element(1), 'the transcript after AltGr+D outside the field');
      assert.equal(outside.status, '', 'AltGr+D outside the field ended the input');
      await page.run(() => {
        document.getElementById('answer').value = '';
      });
      // Ctrl and the key in d's place on a Cyrillic layout.
      await page.pressAs({ key: 'в', code: 'KeyD', ctrl: true });
      await endsWith(ended(failed));
    });

    await step(everywhere, 'the field is named by the prompt it answers; at the end the status carries the results', async () => {
      await fresh();
      const described = () => page.run(() => {
        const answer = document.getElementById('answer');
        const status = document.getElementById('status');
        const text = (e) => document.getElementById(e.getAttribute('aria-describedby')).textContent;
        return { answer: text(answer), status: text(status) };
      });
      assert.equal((await described()).answer, count);
      await answerWith('2');
      await transcriptIs(opening + count + '2\n' + element(1));
      assert.equal((await described()).answer, element(1));
      await answerWith('41');
      await answerWith('-7');
      await endsWith(ended(printed));
      assert.deepEqual(await described(), { answer: '', status: '42\n-6\n' });
      // A run that ends before its results says that there are none, not
      // the prompt that it wrote last; and so does one of no numbers.
      await newRun();
      await answerWith('3');
      await answerWith('41');
      await page.press('d', { ctrl: true });
      await endsWith(ended(failed));
      assert.deepEqual(await described(), { answer: '', status: 'Nincs eredmény.' });
      await newRun();
      await answerWith('0');
      await endsWith(ended(printed));
      assert.deepEqual(await described(), { answer: '', status: 'Nincs eredmény.' });
    });

    // What a copy put on the clipboard, pasted into a field of the test's
    // own, which then goes.
    async function clipboard() {
      await page.run(() => {
        const helper = document.createElement('textarea');
        helper.id = 'clipboard-helper';
        document.body.appendChild(helper);
        helper.focus();
      });
      await page.press('v', { ctrl: true });
      return page.run(() => {
        const helper = document.getElementById('clipboard-helper');
        helper.remove();
        return helper.value;
      });
    }

    await step(everywhere, 'select-all on the transcript selects it alone, and a copy holds each line once', async () => {
      await fresh();
      // More lines than a block of the transcript holds.
      await paste('x\n', 100, '0\n');
      await endsWith(ended(printed));
      await page.click('#transcript');
      assert.equal((await shown()).focus, 'transcript');
      await page.press('a', { ctrl: true });
      const selected = await page.run(() => {
        const range = window.getSelection().getRangeAt(0);
        return document.getElementById('transcript').contains(range.commonAncestorContainer);
      });
      assert.ok(selected, 'select-all selected more than the transcript');
      await page.press('c', { ctrl: true });
      sameText(await clipboard(), opening + count + ('x\n' + count).repeat(100) + '0\n', 'what the copy holds');
    });

    // Select-all, then copy, after a click in the transcript (the focus in
    // the empty field) and after the end (the focus on the status): the
    // transcript alone. With text in the field, select-all takes that text.
    await step(everywhere, 'select-all and copy give the transcript alone wherever the field is empty', async () => {
      const copied = async () => {
        await page.press('a', { ctrl: true });
        await page.press('c', { ctrl: true });
        return clipboard();
      };
      await fresh();
      await answerWith('1');
      await page.click('#transcript');
      assert.equal((await shown()).focus, 'answer');
      sameText(await copied(), opening + count + '1\n' + element(1), 'the copy after a click in the transcript');
      await page.run(() => document.getElementById('answer').focus());
      await page.type('5');
      await page.press('a', { ctrl: true });
      const field = await page.run(() => {
        const answer = document.getElementById('answer');
        return { focus: document.activeElement.id, from: answer.selectionStart, to: answer.selectionEnd };
      });
      assert.deepEqual(field, { focus: 'answer', from: 0, to: 1 }, 'select-all with text in the field');
      await page.press('Enter');
      await endsWith(ended(printed));
      sameText(await copied(), opening + count + '1\n' + element(1) + '5\n6\n', 'the copy after the end');
    });

    // A second click, or an Enter pressed again or held, belongs to the start.
    const newRunsBy = {
      'a double click': () => page.doubleClick('#again'),
      'Enter pressed twice, then held': async () => {
        await page.press('Tab');
        assert.equal((await shown()).focus, 'again');
        await page.press('Enter');
        await page.press('Enter');
        await page.press('Enter', { held: true });
      },
    };
    for (const [how, startAgain] of Object.entries(newRunsBy)) {
      await step(everywhere, `${how} on the new run button starts one run, with no answer and the focus in the field`, async () => {
        await fresh();
        await answerWith('0');
        await endsWith(ended(printed));
        await startAgain();
        await transcriptIs(opening + count);
        // The second click or Enter has been handed over already: what it
        // did, it has done by now.
        await settled();
        const now = await shown();
        sameText(now.transcript, opening + count, 'the transcript, after more than one run or an answer given');
        assert.equal(now.focus, 'answer');
        await answerWith('0');
        await endsWith(ended(printed));
      });
    }

    await step(everywhere, 'the end of the transcript stays in view when the window shrinks', async () => {
      await fresh();
      await paste('x\n', 60);
      await transcriptIs(opening + count + ('x\n' + count).repeat(60));
      await page.setViewport(600, 300);
      const atEnd = await endInView();
      await page.setViewport(800, 600);
      assert.ok(atEnd, 'the end of the transcript is out of view after the window shrank');
    });

    await step(everywhere, 'a click in the transcript gives the focus back to the field, so that typing answers', async () => {
      await fresh();
      await paste('x\n', 40);
      await transcriptIs(opening + count + ('x\n' + count).repeat(40));
      await page.click('#transcript');
      assert.equal((await shown()).focus, 'answer', 'the click left the focus outside the field');
      await answerWith('0');
      await endsWith(ended(printed));
    });

    await step(everywhere, 'a drag that selects text in the transcript keeps the selection where it is', async () => {
      await fresh();
      await page.dragAcross('#transcript');
      const now = await page.run(() => ({ selected: String(window.getSelection()), focus: document.activeElement.id }));
      assert.notEqual(now.selected, '', 'the drag selected nothing');
      assert.notEqual(now.focus, 'answer', 'the focus went to the field and took the selection with it');
    });

    // Keys typed where the focus is not in the field reach it, as a
    // terminal's window gives its program every key: after a drag that
    // selects text in the transcript (which stays, to be copied), and after
    // a click on the help's summary (the focus then on it, in the engines
    // that give a summary the focus).
    const keysElsewhere = {
      'a selection in the transcript': async () => {
        await page.dragAcross('#transcript');
        return { selected: true };
      },
      'a click that folds or opens the help': async () => {
        const open = await page.run(() => document.getElementById('help').open);
        await page.click('#help summary');
        return { selected: false, open };
      },
    };
    for (const [after, by] of Object.entries(keysElsewhere)) {
      await step(everywhere, `after ${after}, what is typed goes to the field, and Enter sends it`, async () => {
        await fresh();
        const before = await by();
        await page.type('4');
        const now = await page.run(() => ({
          field: document.getElementById('answer').value,
          selection: String(window.getSelection()),
          help: document.getElementById('help').open,
        }));
        assert.equal(now.field, '4', 'the key did not reach the field');
        if (before.selected) {
          assert.notEqual(now.selection, '', 'the selection went away');
        } else {
          assert.equal(now.help, !before.open, 'the click did not fold or open the help');
        }
        await page.press('Enter');
        await transcriptIs(opening + count + '4\n' + element(1));
      });
    }

    await step(everywhere, 'Ctrl+D with the focus on the transcript ends the input, after the pasted lines still waiting', async () => {
      await fresh();
      await page.run(() => {
        window.prevented = [];
        document.addEventListener('keydown', (e) => {
          if (e.ctrlKey && /^[dD]$/.test(e.key)) {
            window.prevented.push(e.defaultPrevented);
          }
        });
      });
      // More lines than the program reads in one slice of the page's time.
      const lines = 20000;
      await paste('x\n', lines);
      await page.press('Tab', { shift: true });
      assert.equal((await shown()).focus, 'transcript');
      await page.press('d', { ctrl: true });
      await endsWith(ended(failed));
      sameText((await shown()).transcript, opening + count + ('x\n' + count).repeat(lines) + '\n', 'the transcript');
      assert.deepEqual(await page.run(() => window.prevented), [true], "the browser's own Ctrl+D ran");
    });

    // A paste far longer than any other step's, laid out well within the
    // page's hang bound where the transcript's layout grows with it as it
    // should (bench/web.mjs times it), and far beyond where it does not.
    await step({ from: ['from disk'] }, 'a paste of 65,536 lines is laid out, each line asked again', async () => {
      await fresh();
      const lines = 65536;
      await paste('x\n', lines, '0\n');
      await endsWith(ended(printed));
      const tail = ('x\n' + count).repeat(3) + '0\n';
      const now = await page.run((n) => {
        const text = document.getElementById('transcript').textContent;
        return { length: text.length, tail: text.slice(-n) };
      }, tail.length);
      assert.equal(now.length, (opening + count + ('x\n' + count).repeat(lines) + '0\n').length);
      assert.equal(now.tail, tail);
    });

    await step(everywhere, 'a long paste keeps the page answering, and shows how many lines wait', async () => {
      await fresh();
      // Whether a timer of the page ran while pasted lines were waiting, and
      // what the count of them said.
      await page.run(() => {
        const pending = document.getElementById('pending');
        window.counts = [];
        window.answeredMeanwhile = false;
        new MutationObserver(() => {
          if (!pending.hidden) {
            window.counts.push(pending.textContent);
          }
        }).observe(pending, { childList: true, characterData: true, subtree: true, attributes: true });
        const beat = () => {
          if (!pending.hidden) {
            window.answeredMeanwhile = true;
          }
          if (!window.answeredMeanwhile) {
            setTimeout(beat, 0);
          }
        };
        beat();
      });
      const lines = 20000;
      await paste('x\n', lines, '0\n');
      await endsWith(ended(printed));
      const now = await page.run(() => ({ counts: window.counts, meanwhile: window.answeredMeanwhile,
        pending: document.getElementById('pending').hidden }));
      assert.ok(now.counts.length > 0, 'no count of the lines that wait was shown');
      assert.match(now.counts[0], /^Még [\d\s\u00a0\u202f]+ beillesztett sor vár\.$/);
      assert.ok(now.meanwhile, "no timer of the page ran while the pasted lines waited");
      assert.equal(now.pending, true, 'the count stays after the end');
      sameText((await shown()).transcript, opening + count + ('x\n' + count).repeat(lines) + '0\n', 'the transcript');
    });

    await step(everywhere, 'Tab reaches the transcript, to scroll it by the keyboard', async () => {
      await fresh();
      await paste('x\n', 60);
      await transcriptIs(opening + count + ('x\n' + count).repeat(60));
      await page.press('Tab', { shift: true });
      const now = await page.run(() => {
        const e = document.getElementById('transcript');
        return { focus: document.activeElement.id, overflows: e.scrollHeight > e.clientHeight };
      });
      assert.deepEqual(now, { focus: 'transcript', overflows: true });
    });

    await step(everywhere, 'in a short window the help is one click away, and the field and its buttons in view', async () => {
      await fresh();
      // A frame 420 px high, or a 1366x768 window at 150 % zoom.
      await page.setViewport(1366, 420);
      const before = { ...await layout(), ...await page.run(() => {
        const r = document.querySelector('#help summary').getBoundingClientRect();
        const form = document.getElementById('answer-form').getBoundingClientRect();
        // The transcript takes the room there is: the field and its buttons
        // stand at the bottom of the window, below it.
        return { help: r.height > 0 && r.top >= 0 && r.bottom <= window.innerHeight,
          room: window.innerHeight - form.bottom < 60 };
      }) };
      await page.click('#help summary');
      const opened = await page.run(() => {
        const r = document.querySelector('#help p').getBoundingClientRect();
        return document.getElementById('help').open && r.height > 0 && r.top >= 0 && r.top < window.innerHeight;
      });
      await page.setViewport(800, 600);
      assert.deepEqual(before, { overflow: false, field: true, send: true, end: true, help: true, room: true });
      assert.equal(opened, true, 'the help does not open to its text');
    });

    // Phones, upright and on their side: the transcript gets more of the
    // height than the help, whose „Súgó” is in view; with a phone's
    // keyboard up (360 by 300), all that the end of a run shows fits.
    await step(everywhere, "on a phone's screen the transcript gets more room than the help, and the end of a run fits", async () => {
      await fresh();
      const sizes = [[360, 560], [412, 520], [390, 844], [740, 360]];
      const seen = [];
      for (const [width, height] of sizes) {
        await page.setViewport(width, height);
        seen.push(await page.run(async () => {
          await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
          const box = (selector) => document.querySelector(selector).getBoundingClientRect();
          return { transcript: box('#transcript').height > box('#help').height,
            summary: box('#help summary').bottom <= window.innerHeight };
        }));
      }
      await page.setViewport(360, 300);
      await answerWith('0');
      await endsWith(ended(printed));
      const ending = await page.run(async () => {
        await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
        const fits = (id) => document.getElementById(id).getBoundingClientRect().bottom <= window.innerHeight;
        return { status: fits('status'), again: fits('again'),
          scrolls: document.documentElement.scrollHeight > window.innerHeight };
      });
      await page.setViewport(800, 600);
      assert.deepEqual(seen, sizes.map(() => ({ transcript: true, summary: true })), sizes.join(' | '));
      assert.deepEqual(ending, { status: true, again: true, scrolls: false });
    });

    // A phone's own screen, as Chromium's device emulation gives it: the page
    // is laid out at the phone's width by its viewport tag, and upright the
    // help starts folded, so that the transcript gets the room; on a
    // tablet's screen it stands open.
    await step({ engines: ['chromium'] }, "on a phone's own screen the page fits its width, and the help starts folded", async () => {
      const seen = {};
      for (const [width, height] of [[360, 640], [390, 844], [412, 915], [768, 1024]]) {
        await page.setViewport(width, height, { phone: true });
        await fresh();
        seen[`${width}x${height}`] = await page.run(() => {
          const box = (selector) => document.querySelector(selector).getBoundingClientRect();
          return { width: document.documentElement.clientWidth,
            help: document.getElementById('help').open ? 'open' : 'folded',
            room: box('#transcript').height > box('#help').height };
        });
      }
      await page.setViewport(800, 600);
      assert.deepEqual(seen, {
        '360x640': { width: 360, help: 'folded', room: true },
        '390x844': { width: 390, help: 'folded', room: true },
        '412x915': { width: 412, help: 'folded', room: true },
        '768x1024': { width: 768, help: 'open', room: true },
      });
    });

    // In a frame the help stands open, on a phone too: the host page shows
    // the page as one part of its own, where the help is the page's words.
    await step({ engines: ['chromium'], from: ['from a web server'] }, "in a frame as narrow as a phone's screen, on a phone, the help stands open", async () => {
      await page.setViewport(412, 915, { phone: true });
      await page.open(`http://127.0.0.1:${server.address().port}/narrow-frame.html`);
      await page.enterFrame('#frame');
      let now;
      try {
        await transcriptIs(opening + count);
        now = await page.run(() => ({ help: document.getElementById('help').open,
          phone: matchMedia('(pointer: coarse) and (orientation: portrait) and (max-width: 480px)').matches }));
      } finally {
        await page.leaveFrame();
        await page.setViewport(800, 600);
      }
      assert.deepEqual(now, { help: true, phone: true });
    });

    await step(everywhere, 'no accessibility violation at the start, with an overflowing transcript, and after a run', async () => {
      await fresh();
      assert.deepEqual(await audit(), [], 'at the start');
      await paste('x\n', 60);
      await transcriptIs(opening + count + ('x\n' + count).repeat(60));
      assert.ok(await endInView(), 'the transcript does not overflow');
      assert.deepEqual(await audit(), [], 'with an overflowing transcript');
      await answerWith('0');
      await endsWith(ended(printed));
      assert.deepEqual(await audit(), [], 'after a run');
    });

    // Where the engine runs no WebAssembly: Chromium's V8 without its
    // compilers (as JIT-blocking policies and Safari's Lockdown Mode leave
    // it), Firefox with WebAssembly switched off. WebKitGTK's MiniBrowser
    // has no such switch.
    await step({ engines: ['chromium', 'firefox'] }, 'where the browser runs no WebAssembly, the field stays disabled and the page says so in Hungarian', async () => {
      const plain = await launch(browserName,
        browserName === 'chromium' ? { args: ['--js-flags=--jitless'] } : { prefs: { 'javascript.options.wasm': false } });
      try {
        await plain.open(url());
        await waitFor(plain, wait, () => document.getElementById('status').textContent !== '');
        const now = await plain.run(() => ({
          status: document.getElementById('status').textContent,
          disabled: document.getElementById('answer').disabled,
          transcript: document.getElementById('transcript').textContent,
        }));
        assert.match(now.status, /^A program nem tudott elindulni: ez a böngésző nem futtat WebAssembly-kódot/);
        assert.doesNotMatch(now.status + now.transcript, /Aborted|RuntimeError|native wasm/);
        assert.equal(now.disabled, true);
      } finally {
        await plain.close();
      }
    });

    await step({ engines: ['chromium'] }, 'printed, the page shows the whole run, greeting to status, without the field and buttons', async () => {
      await fresh();
      await paste('x\n', 100, '0\n');
      await endsWith(ended(printed));
      await page.mediaType('print');
      const onPaper = await page.run(() => {
        const e = document.getElementById('transcript');
        const shown = (id) => getComputedStyle(document.getElementById(id)).display !== 'none';
        return {
          whole: e.scrollHeight <= e.clientHeight + 1,
          status: shown('status'),
          form: shown('answer-form'),
          again: shown('again'),
        };
      });
      await page.mediaType('screen');
      assert.deepEqual(onPaper, { whole: true, status: true, form: false, again: false });
    });

    await step({ engines: ['chromium'] }, 'the status, which takes the focus at the end, is named by what it says', async () => {
      await fresh();
      await answerWith('0');
      await endsWith(ended(printed));
      assert.equal(await page.accessibleName('#status'), ended(printed));
    });

    await step({ from: ['from disk'] }, 'index.html alone, without the files beside it, says to extract the whole zip', async () => {
      const alone = mkdtempSync(join(tmpdir(), 'tombnoveles-alone-'));
      try {
        copyFileSync(join(folder, 'index.html'), join(alone, 'index.html'));
        const reported = page.problems.length;
        await page.open(pathToFileURL(join(alone, 'index.html')).href);
        await loaded();
        const now = await page.run(() => ({
          loading: document.getElementById('loading').hidden ? ''
            : document.getElementById('loading').textContent.replace(/\s+/g, ' '),
          disabled: document.getElementById('answer').disabled,
        }));
        page.problems.splice(reported);
        assert.match(now.loading, /bontsd ki a teljes zip-fájlt, és a kibontott mappából nyisd meg az index\.html fájlt/);
        assert.equal(now.disabled, true);
      } finally {
        rmSync(alone, { recursive: true, force: true });
      }
    });

    for (const frame of Object.keys(sandboxes)) {
      await step({ from: ['from a web server'] }, `in a learning platform's frame, ${frame}, it starts and answers, „Küldés” too`, async () => {
        await page.open(`http://127.0.0.1:${server.address().port}/frame.html?in=${encodeURIComponent(frame)}`);
        await page.enterFrame('#frame');
        try {
          await transcriptIs(opening + count);
          await page.click('#answer');
          await page.type('1');
          await page.click('#send');
          await transcriptIs(opening + count + '1\n' + element(1));
          assert.equal(await asksOnLeaving(), false, 'in a frame, it asks before it is left');
          await answerWith('5');
          await transcriptIs(opening + count + '1\n' + element(1) + '5\n' + '6\n');
          await endsWith(ended(printed));
        } finally {
          await page.leaveFrame();
        }
      });
    }

    await step({ from: ['from a web server'] }, 'inlined as srcdoc in a host page in windows-1252, it keeps its style and its words', async () => {
      await page.open(`http://127.0.0.1:${server.address().port}/frame-1252.html`);
      await page.enterFrame('#frame');
      try {
        await transcriptIs(opening + count);
        const now = await page.run(() => ({
          styled: getComputedStyle(document.getElementById('prompt')).position,
          help: document.querySelector('#help summary').textContent,
          send: document.getElementById('send').textContent,
        }));
        assert.deepEqual(now, { styled: 'absolute', help: 'Súgó', send: 'Küldés' });
      } finally {
        await page.leaveFrame();
      }
    });

    await step({ from: ['from a web server'] }, 'where the server lets no script run, the field is disabled and the page says so', async () => {
      const reported = page.problems.length;
      await page.open(url() + "?policy=script-src%20'none'");
      await loaded();
      const now = await page.run(() => ({
        loading: document.getElementById('loading').hidden ? ''
          : document.getElementById('loading').textContent.replace(/\s+/g, ' '),
        disabled: ['answer', 'end'].map((id) => document.getElementById(id).disabled),
      }));
      page.problems.splice(reported);
      assert.match(now.loading, /^A program betöltése folyamatban… Ha ez az üzenet nem tűnik el, a program nem tudott elindulni/);
      assert.deepEqual(now.disabled, [true, true]);
    });

    await step({ from: ['from a web server'] }, "where the server's policy forbids WebAssembly, the page says in Hungarian what it must allow", async () => {
      const reported = page.problems.length;
      // The page's own policy lets its loader run by its hash; this one
      // lets any inline script run, but no WebAssembly.
      await page.open(url() + "?policy=default-src%20'self'%20'unsafe-inline'");
      await waitFor(page, wait, () => document.getElementById('status').textContent !== '');
      const now = await shown();
      page.problems.splice(reported);
      assert.match(now.status, /^A program nem tudott elindulni: .*'wasm-unsafe-eval'/);
      assert.doesNotMatch(now.status + now.transcript + now.stderr, /RuntimeError|Aborted|ASSERTIONS/);
      assert.equal(now.fieldEnabled, false);
    });

    await step({ from: ['from a web server'] }, 'where the program is missing, the page says that it could not start', async () => {
      const reported = page.problems.length;
      await page.open(url().replace('/index.html', '/broken/index.html'));
      await waitFor(page, wait, () => document.getElementById('status').textContent !== '');
      const now = await shown();
      page.problems.splice(reported);
      assert.equal(now.status, 'A program nem tudott elindulni: a tombnoveles.js nem töltődött be.');
      assert.equal(now.fieldEnabled, false);
    });

    // Not in WebKit, whose driver waits for a page to load before each
    // command.
    await step({ engines: ['chromium', 'firefox'], from: ['from a web server'] }, 'while the program loads, the field takes nothing; then it takes answers', async () => {
      // Not page.open, which waits until the page has loaded, scripts and
      // all.
      await page.run((slow) => setTimeout(() => {
        location.href = slow;
      }, 0), url().replace('/index.html', '/slow/index.html'));
      let begun = false;
      for (const deadline = Date.now() + wait; !begun && Date.now() < deadline;) {
        try {
          begun = await page.run(() => location.pathname === '/slow/index.html' &&
            document.getElementById('loading') !== null);
        } catch {
          // The page that was there went away meanwhile.
        }
        await new Promise((done) => setTimeout(done, 20));
      }
      assert.ok(begun, 'the page did not begin to load');
      await page.run(() => document.getElementById('answer').focus());
      await page.type('7');
      await page.press('d', { ctrl: true });
      const loading = await page.run(() => ({
        shown: !document.getElementById('loading').hidden,
        disabled: document.getElementById('answer').disabled,
        field: document.getElementById('answer').value,
      }));
      assert.deepEqual(loading, { shown: true, disabled: true, field: '' });
      await transcriptIs(opening + count);
      await page.type('0');
      await page.press('d', { ctrl: true });
      await transcriptIs(opening + count + '0');
      await page.press('d', { ctrl: true });
      await endsWith(ended(printed));
    });

    await step({ from: ['from a web server'] }, 'embedded below the fold of another page, it scrolls nothing and takes no focus', async () => {
      await page.open(url().replace('index.html', 'host.html'));
      const ready = await waitFor(page, wait, (t) => {
        const inner = document.getElementById('frame').contentDocument;
        return inner && inner.getElementById('transcript')?.textContent === t;
      }, opening + count);
      assert.ok(ready, 'the embedded page did not start');
      // The embedded page's next frame, by which it would have taken the
      // focus or scrolled its host.
      await page.run(() => new Promise((done) =>
        document.getElementById('frame').contentWindow.requestAnimationFrame(() => setTimeout(done, 0))));
      await page.type('5');
      const now = await page.run(() => ({
        scrolled: window.scrollY,
        focus: document.activeElement.id,
        field: document.getElementById('frame').contentDocument.getElementById('answer').value,
      }));
      assert.deepEqual(now, { scrolled: 0, focus: '', field: '' });
    });

    await step({ engines: ['chromium'] }, 'no accessibility violation after a run, and at a phone\'s width, light and dark', async () => {
      for (const scheme of ['light', 'dark']) {
        await page.colorScheme(scheme);
        await fresh();
        assert.deepEqual(await audit(), [], scheme);
        await answerWith('0');
        await endsWith(ended(printed));
        assert.deepEqual(await audit(), [], scheme);
        await page.setViewport(360, 640);
        assert.deepEqual(await layout(), { overflow: false, field: true, send: true, end: true });
        assert.deepEqual(await audit(), [], scheme);
        // With the keyboard up, a phone leaves the page about this much.
        await page.setViewport(360, 300);
        assert.deepEqual(await layout(), { overflow: false, field: true, send: true, end: true });
        await page.setViewport(800, 600);
      }
      await page.colorScheme('light');
    });

    assert.deepEqual(page.problems, []);
  });
}
