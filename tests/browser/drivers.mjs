// The browsers that the page is tested and measured in, behind one small
// interface: open a URL, run a function in the page, send keys, click.
//   chromium  Debian's Chromium, through puppeteer-core (CDP);
//   firefox   Debian's Firefox ESR, through puppeteer-core (WebDriver BiDi);
//   webkit    WebKitGTK's MiniBrowser, through WebKitWebDriver (classic
//             WebDriver, spoken here with fetch), on a virtual display that
//             xvfb-run makes.
// Every process that a browser needs ends with it: puppeteer ends each
// browser's process group, and the WebKit driver, its display and its
// browser run in a process group of their own, which closing the page ends,
// and so does this process's exit, whatever ends it (but SIGKILL).
// Where each is found: $TOMBNOVELES_CHROMIUM, $TOMBNOVELES_FIREFOX and
// $TOMBNOVELES_MINIBROWSER, else Debian's paths.
import { spawn } from 'node:child_process';
import { readdirSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { createServer } from 'node:net';

export const browsers = ['chromium', 'firefox', 'webkit'];

// The folder of the page under test: the one beside the tombnoveles.js that
// TOMBNOVELES_UNDER_TEST names, where it is set (as when the suite runs
// against an unzipped package), else `given`.
export function pageFolder(given = '.') {
  const underTest = process.env.TOMBNOVELES_UNDER_TEST;
  return resolve(underTest ? dirname(underTest) : given);
}

// The files that the page in `folder` loads: all but its texts.
export function pageFiles(folder) {
  return readdirSync(folder).filter((f) => /\.(html|js|css)$/.test(f)).sort();
}

let puppeteer;
async function loadPuppeteer() {
  try {
    puppeteer ??= (await import('puppeteer-core')).default;
  } catch {
    throw new Error('puppeteer-core is missing: run `npm ci` in the source tree');
  }
  return puppeteer;
}

// As root (in CI) Chromium runs only without its sandbox.
const asRoot = process.getuid?.() === 0;

// A key as the drivers name it: 'Enter', 'Tab', or one character.
const webdriverKeys = { Enter: '\uE007', Tab: '\uE004', Control: '\uE009', Shift: '\uE008' };

class PuppeteerPage {
  constructor(browser, page, name) {
    this.browser = browser;
    this.page = page;
    this.name = name;
    // The browser's process, the root of those that render its pages.
    this.pid = browser.process().pid;
    this.problems = [];
    page.on('pageerror', (e) => this.problems.push(String(e)));
    page.on('console', (m) => m.type() === 'error' && this.problems.push(m.text()));
  }

  // Runs `script` (a function) before the page's own scripts on every load.
  async beforeLoad(script) {
    await this.page.evaluateOnNewDocument(script);
  }

  async open(url) {
    await this.page.goto(url);
  }

  // The value of `fn(...args)`, run in the page.
  async run(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  // Runs `source` as a script of the page's own, whatever its policy says.
  async define(source) {
    await this.page.evaluate(source);
  }

  async type(text) {
    await this.page.keyboard.type(text);
  }

  // Puts `text` into the focused field at once, as an input method or a
  // paste does: in Chromium as the input method does (CDP
  // Input.insertText), which for long text costs the browser far less than
  // its insertText command; Firefox takes one character at a time that
  // way, so there the command.
  async insertText(text) {
    if (this.name === 'chromium') {
      await this.page.keyboard.sendCharacter(text);
    } else {
      await this.run((t) => document.execCommand('insertText', false, t), text);
    }
  }

  // Presses `key` with the modifiers named; `held` presses it down twice,
  // the second time as the keyboard's repeat, before letting it go.
  async press(key, { ctrl = false, shift = false, held = false } = {}) {
    const keyboard = this.page.keyboard;
    if (ctrl) await keyboard.down('Control');
    if (shift) await keyboard.down('Shift');
    await keyboard.down(key);
    if (held) await keyboard.down(key);
    await keyboard.up(key);
    if (shift) await keyboard.up('Shift');
    if (ctrl) await keyboard.up('Control');
  }

  async click(selector) {
    await this.page.click(selector);
  }

  // Two clicks as one double click: the second comes as the first one's
  // page has left it.
  async doubleClick(selector) {
    await this.page.click(selector, { count: 2 });
  }

  async setViewport(width, height) {
    await this.page.setViewport({ width, height });
  }

  // Starts an input method's composition of `text` in the focused field, as
  // an input method for Chinese or Japanese does (Chromium alone: CDP's
  // Input.imeSetComposition; the other drivers have none).
  async compose(text) {
    const cdp = await this.page.createCDPSession();
    await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    await cdp.detach();
  }

  // The system's colour scheme as the page sees it: 'dark' or 'light'.
  async colorScheme(value) {
    await this.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value }]);
  }

  async close() {
    await this.browser.close();
  }
}

async function launchPuppeteer(name) {
  const driver = await loadPuppeteer();
  const options = name === 'chromium'
    ? {
      executablePath: process.env.TOMBNOVELES_CHROMIUM || '/usr/bin/chromium',
      args: asRoot ? ['--no-sandbox'] : [],
    }
    : {
      browser: 'firefox',
      executablePath: process.env.TOMBNOVELES_FIREFOX || '/usr/bin/firefox-esr',
    };
  const browser = await driver.launch({ headless: true, ...options });
  return new PuppeteerPage(browser, await browser.newPage(), name);
}

// A port that is free now.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class WebDriverPage {
  constructor(driver, base, session) {
    this.driver = driver;
    this.base = base;
    this.session = session;
    this.name = 'webkit';
    this.pid = driver.pid;
    // Page errors during a load are not reported here: the page's own status
    // line shows a failure to load.
    this.problems = [];
  }

  async call(method, path, body, timeout) {
    const response = await fetch(`${this.base}/session/${this.session}${path}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: timeout === undefined ? undefined : AbortSignal.timeout(timeout),
    });
    const reply = await response.json();
    if (!response.ok) {
      throw new Error(`WebDriver ${method} ${path}: ${JSON.stringify(reply.value)}`);
    }
    return reply.value;
  }

  async beforeLoad() {
    // Classic WebDriver has no scripts that run before the page's own.
  }

  async open(url) {
    await this.call('POST', '/url', { url });
  }

  async run(fn, ...args) {
    return this.call('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments);`, args });
  }

  async keys(actions) {
    await this.call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    await this.call('DELETE', '/actions');
  }

  async type(text) {
    await this.keys([...text].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }]));
  }

  async insertText(text) {
    await this.run((t) => document.execCommand('insertText', false, t), text);
  }

  async press(key, { ctrl = false, shift = false, held = false } = {}) {
    const value = webdriverKeys[key] ?? key;
    const down = (v) => ({ type: 'keyDown', value: v });
    const up = (v) => ({ type: 'keyUp', value: v });
    const modifiers = [ctrl && webdriverKeys.Control, shift && webdriverKeys.Shift].filter(Boolean);
    await this.keys([...modifiers.map(down), down(value), ...(held ? [down(value)] : []), up(value),
      ...modifiers.reverse().map(up)]);
  }

  async click(selector) {
    const element = await this.call('POST', '/element', { using: 'css selector', value: selector });
    await this.call('POST', `/element/${Object.values(element)[0]}/click`, {});
  }

  async doubleClick(selector) {
    const element = await this.call('POST', '/element', { using: 'css selector', value: selector });
    const origin = { 'element-6066-11e4-a52e-4f735466cecf': Object.values(element)[0] };
    const press = [{ type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }];
    await this.call('POST', '/actions', {
      actions: [{
        type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
        actions: [{ type: 'pointerMove', origin, x: 0, y: 0 }, ...press, ...press],
      }],
    });
    await this.call('DELETE', '/actions');
  }

  async setViewport(width, height) {
    await this.call('POST', '/window/rect', { width, height });
  }

  async close() {
    try {
      await this.call('DELETE', '', undefined, 5000);
    } finally {
      endGroup(this.driver);
    }
  }
}

// Ends the process group that `child` leads, if it has not ended yet.
function endGroup(child, signal = 'SIGTERM') {
  try {
    process.kill(-child.pid, signal);
  } catch {
    // It has ended already.
  }
}

async function launchWebKit() {
  const port = await freePort();
  // -a finds a free display; without one, starting a session waits for ever.
  // In a process group of its own (detached), which xvfb-run's Xvfb and the
  // driver's MiniBrowser join.
  const driver = spawn('xvfb-run', ['-a', 'WebKitWebDriver', `--port=${port}`],
    { stdio: 'ignore', detached: true });
  process.on('exit', () => endGroup(driver, 'SIGKILL'));
  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
    process.once(signal, () => {
      endGroup(driver, 'SIGKILL');
      process.kill(process.pid, signal);
    });
  }
  const base = `http://127.0.0.1:${port}`;
  const binary = process.env.TOMBNOVELES_MINIBROWSER ||
    '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
  const deadline = Date.now() + 30000;
  for (;;) {
    try {
      const response = await fetch(`${base}/session`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({
          capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation'] } } },
        }),
        signal: AbortSignal.timeout(Math.max(1, deadline - Date.now())),
      });
      const reply = await response.json();
      if (!response.ok) {
        throw new Error(`WebKitWebDriver: ${JSON.stringify(reply.value)}`);
      }
      return new WebDriverPage(driver, base, reply.value.sessionId);
    } catch (e) {
      // Until the driver listens, its port refuses the connection.
      if (e.cause?.code !== 'ECONNREFUSED' || Date.now() > deadline) {
        endGroup(driver);
        throw e;
      }
      await sleep(100);
    }
  }
}

// A new browser of the kind `name` with one page open.
export async function launch(name) {
  if (name === 'webkit') {
    return launchWebKit();
  }
  if (name === 'chromium' || name === 'firefox') {
    return launchPuppeteer(name);
  }
  throw new Error(`no browser ${name}: ${browsers.join(', ')}`);
}

// Waits until `fn(...args)` in the page returns something true, and returns
// it; past `timeout` milliseconds, returns what it last returned.
export async function waitFor(page, timeout, fn, ...args) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await page.run(fn, ...args);
    if (value || Date.now() > deadline) {
      return value;
    }
    await sleep(20);
  }
}
