// The browsers that the page is tested and measured in, behind one small
// interface: open a URL, run a function in the page, send keys, click.
//   chromium  Debian's Chromium, through puppeteer-core (CDP);
//   firefox   Debian's Firefox ESR, through puppeteer-core (WebDriver BiDi);
//   webkit    WebKitGTK's MiniBrowser, through WebKitWebDriver (classic
//             WebDriver, spoken by selenium-webdriver), on a virtual display
//             that xvfb-run makes.
// Each browser's standard error is kept in a file of its own, whose end
// (`page.log.tail()`, at most 4,000 bytes) a failure shows where the
// browser has closed, or could not start.
// Every process that a browser needs ends with it: puppeteer ends each
// browser's process group, and the WebKit driver, its display and its
// browser run in a process group of their own, which closing the page ends,
// and so does this process's exit, whatever ends it (but SIGKILL).
// Where each is found: $TOMBNOVELES_CHROMIUM, $TOMBNOVELES_FIREFOX and
// $TOMBNOVELES_MINIBROWSER, else Debian's paths.
import { spawn } from 'node:child_process';
import { closeSync, existsSync, mkdtempSync, openSync, readSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createServer } from 'node:net';
import { fileURLToPath } from 'node:url';

export const browsers = ['chromium', 'firefox', 'webkit'];

// The program under test: the tombnoveles.js that TOMBNOVELES_UNDER_TEST
// names, where it is set (as when the suite runs against an unzipped
// package), else `given`. Where the variable names no file, every test that
// needs it fails with what to do.
export function programUnderTest(given) {
  const underTest = process.env.TOMBNOVELES_UNDER_TEST;
  if (underTest && !existsSync(underTest)) {
    throw new Error(`TOMBNOVELES_UNDER_TEST names ${underTest}, which is no file: set it to the ` +
      "program to test, or unset it to test the build's own");
  }
  return underTest || given;
}

// The folder of the page under test: the one beside the program under test,
// or `given`.
export function pageFolder(given = '.') {
  return process.env.TOMBNOVELES_UNDER_TEST ? dirname(resolve(programUnderTest())) : resolve(given);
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
const webdriverKeys = {
  Enter: '\uE007', Tab: '\uE004', Control: '\uE009', Shift: '\uE008', Alt: '\uE00A', ArrowLeft: '\uE012',
};

// A message of the page's as a failure shows it: a data: URL (the program
// is one) by its start and its length, the whole cut to 300 characters.
export function short(message) {
  const text = message.replace(/data:[^\s'"()]{60,}/g, (url) => `${url.slice(0, 40)}…(${url.length} characters)`);
  return text.length > 300 ? `${text.slice(0, 300)}…(${text.length} characters)` : text;
}

// How long a page may take to answer one call before it is taken for hung
// (a program that never yields, say): the call fails, and so does every
// later one at once, so that a hung page fails its steps in seconds, not
// each after its own wait. A benchmark that times what may take longer
// gives launch() its own `answerWithin`.
const answerWithin = 20000;

// The value of `call` (a promise), or an error once the page has taken
// longer than page.answerWithin; `page.hung` stays set after that.
async function answered(page, call) {
  // Failing at once, with the reason alone: no stack, which would only say
  // that this step came after the one that failed.
  const atOnce = (message) => Object.assign(new Error(message), { stack: message });
  // A call given up on, now or later, may still fail, when its browser is
  // closed or its page moves on.
  call.catch(() => {});
  if (page.hung) {
    throw atOnce(`the page stopped answering: ${page.hung}`);
  }
  if (page.stuck) {
    throw atOnce(`an earlier wait of this page's came to nothing: ${page.stuck}`);
  }
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`the page did not answer within ${page.answerWithin / 1000} s`)),
      page.answerWithin);
  });
  try {
    return await Promise.race([call, late]);
  } catch (e) {
    if (/did not answer within/.test(e.message)) {
      page.hung = e.message;
    }
    throw e;
  } finally {
    clearTimeout(timer);
  }
}

class PuppeteerPage {
  constructor(browser, page, name) {
    this.browser = browser;
    this.page = page;
    this.name = name;
    // The browser's process, the root of those that render its pages.
    this.pid = browser.process().pid;
    this.problems = [];
    page.on('pageerror', (e) => this.problems.push(short(String(e))));
    page.on('console', (m) => m.type() === 'error' && this.problems.push(short(m.text())));
    // A page that asks before it is left (beforeunload) is left all the
    // same when the test moves on, but for asksOnLeaving's own question.
    page.on('dialog', (dialog) => {
      if (this.onDialog) {
        this.onDialog(dialog);
      } else {
        dialog.accept().catch(() => {});
      }
    });
  }

  // Runs `script` (a function) before the page's own scripts on every load.
  async beforeLoad(script) {
    await this.page.evaluateOnNewDocument(script);
  }

  async open(url) {
    this.frame = null;
    await answered(this, this.page.goto(url));
  }

  // Where run(), click() and the rest act: the page, or the frame entered.
  get context() {
    return this.frame ?? this.page;
  }

  // Acts in the frame that the element `selector` of the page is, until
  // leaveFrame(); keys go wherever the focus is, as ever.
  async enterFrame(selector) {
    const element = await answered(this, this.page.$(selector));
    this.frame = await answered(this, element.contentFrame());
  }

  async leaveFrame() {
    this.frame = null;
  }

  // The value of `fn(...args)`, run in the page.
  async run(fn, ...args) {
    return answered(this, this.context.evaluate(fn, ...args));
  }

  // Runs `source` as a script of the page's own, whatever its policy says.
  async define(source) {
    await answered(this, this.context.evaluate(source));
  }

  async type(text) {
    await answered(this, this.page.keyboard.type(text));
  }

  // Puts `text` into the focused field at once, as an input method or a
  // paste does: in Chromium as the input method does (CDP
  // Input.insertText), which for long text costs the browser far less than
  // its insertText command; Firefox takes one character at a time that
  // way, so there the command.
  async insertText(text) {
    if (this.name === 'chromium') {
      await answered(this, this.page.keyboard.sendCharacter(text));
    } else {
      await this.run((t) => document.execCommand('insertText', false, t), text);
    }
  }

  // Pastes `text` `repeat` times and then `tail` (built in the page, so that
  // megabytes need not cross the protocol) into the focused field as a real
  // Ctrl+V does: the text goes to
  // the system clipboard (navigator.clipboard.writeText; Chromium with the
  // clipboard permissions granted to the page's origin, Firefox with none
  // needed), then Ctrl+V hands it to the page as one `beforeinput` of type
  // insertFromPaste.
  async paste(text, repeat = 1, tail = '') {
    if (this.name === 'chromium') {
      const url = new URL(this.page.url());
      await this.browser.defaultBrowserContext().overridePermissions(
        url.protocol === 'file:' ? 'file://' : url.origin,
        ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    }
    const refused = await this.run(async (t, n, rest) => {
      try {
        await navigator.clipboard.writeText(t.repeat(n) + rest);
        return '';
      } catch (e) {
        return String(e);
      }
    }, text, repeat, tail);
    if (refused) {
      throw new Error(`the clipboard took no text: ${refused}`);
    }
    await this.press('v', { ctrl: true });
  }

  // Presses a key as a keyboard layout gives it, `key` and `code` apart
  // (the key in d's place on a Cyrillic layout: key 'в', code 'KeyD'), with
  // the modifiers named, and the text it types, if any. Chromium alone:
  // CDP's Input.dispatchKeyEvent sets them apart; the other drivers derive
  // the code from the key.
  async pressAs({ key, code, text = '', ctrl = false, alt = false }) {
    const cdp = await this.page.createCDPSession();
    const modifiers = (alt ? 1 : 0) | (ctrl ? 2 : 0);
    const keyCode = /^Key[A-Z]$/.test(code) ? code.charCodeAt(3) : 0;
    const event = { key, code, modifiers, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
    await answered(this, (async () => {
      await cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', ...event, text, unmodifiedText: text });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
    })());
    await cdp.detach();
  }

  // Presses `key` with the modifiers named; `held` presses it down twice,
  // the second time as the keyboard's repeat, before letting it go.
  async press(key, { ctrl = false, shift = false, held = false } = {}) {
    const keyboard = this.page.keyboard;
    await answered(this, (async () => {
      if (ctrl) await keyboard.down('Control');
      if (shift) await keyboard.down('Shift');
      await keyboard.down(key);
      if (held) await keyboard.down(key);
      await keyboard.up(key);
      if (shift) await keyboard.up('Shift');
      if (ctrl) await keyboard.up('Control');
    })());
  }

  async click(selector) {
    await answered(this, this.context.click(selector));
  }

  // Two clicks as one double click: the second comes as the first one's
  // page has left it.
  async doubleClick(selector) {
    await answered(this, this.context.click(selector, { count: 2 }));
  }

  // Selects text with the mouse, as a person does: a press near the start
  // of the element `selector`, a drag across it, a release.
  async dragAcross(selector) {
    await answered(this, (async () => {
      const box = await (await this.context.$(selector)).boundingBox();
      const y = box.y + Math.min(box.height / 2, 12);
      await this.page.mouse.move(box.x + 8, y);
      await this.page.mouse.down();
      await this.page.mouse.move(box.x + box.width * 0.6, y, { steps: 5 });
      await this.page.mouse.up();
    })());
  }

  // The media type that the page's style sheets see: 'print' or 'screen'
  // (Chromium alone).
  async mediaType(type) {
    await answered(this, this.page.emulateMediaType(type));
  }

  // The name that the accessibility tree gives the element `selector`
  // (Chromium alone: puppeteer's snapshot of the tree).
  async accessibleName(selector) {
    const element = await answered(this, this.page.$(selector));
    const node = await answered(this, this.page.accessibility.snapshot({ root: element, interestingOnly: false }));
    return node?.name ?? '';
  }

  // With `phone`, as a phone's own screen: the page laid out by its
  // viewport tag, at twice the pixels, a coarse pointer (Chromium's device
  // emulation). The other drivers size the window alone.
  async setViewport(width, height, { phone = false } = {}) {
    await answered(this, this.page.setViewport({ width, height, isMobile: phone, hasTouch: phone,
      deviceScaleFactor: phone ? 2 : 1 }));
  }

  // Starts an input method's composition of `text` in the focused field, as
  // an input method for Chinese or Japanese does (Chromium alone: CDP's
  // Input.imeSetComposition; the other drivers have none).
  async compose(text) {
    const cdp = await this.page.createCDPSession();
    await answered(this, cdp.send('Input.imeSetComposition',
      { text, selectionStart: text.length, selectionEnd: text.length }));
    await cdp.detach();
  }

  // Whether leaving the page for `url` makes the browser ask first (a
  // beforeunload dialog), which is then answered: stay (Chromium alone).
  async asksOnLeaving(url) {
    const dialog = new Promise((resolve) => {
      this.onDialog = resolve;
    });
    const away = this.page.waitForNavigation({ timeout: this.answerWithin }).then(() => null, () => null);
    try {
      await this.run((u) => setTimeout(() => {
        location.href = u;
      }, 0), url);
      const asked = await answered(this, Promise.race([dialog, away]));
      if (!asked) {
        return false;
      }
      await answered(this, asked.dismiss());
      return asked.type() === 'beforeunload';
    } finally {
      this.onDialog = null;
    }
  }

  // The system's colour scheme as the page sees it: 'dark' or 'light'.
  async colorScheme(value) {
    await answered(this, this.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value }]));
  }

  async close() {
    await this.browser.close();
    this.log?.remove();
  }

  // Whether the browser has ended, or its connection with it.
  gone() {
    return !this.browser.connected;
  }
}

// What is still to end where this process ends, by an exit or a signal:
// one listener each for all the browsers that a process launches, so that
// a run of many (the benchmark's) adds none per browser.
const atExit = new Set();
const endAll = () => atExit.forEach((end) => end());
process.on('exit', endAll);
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(signal, () => {
    endAll();
    process.kill(process.pid, signal);
  });
}

// A file that a browser's standard error goes to, and its end.
class BrowserLog {
  constructor() {
    this.folder = mkdtempSync(join(tmpdir(), 'tombnoveles-browser-'));
    this.path = join(this.folder, 'stderr');
    this.end = () => this.remove();
    atExit.add(this.end);
  }

  // The last `limit` bytes of what the browser wrote, or a word that it
  // wrote nothing.
  tail(limit = 4000) {
    let size = 0;
    try {
      size = statSync(this.path).size;
    } catch {
      // Nothing written yet.
    }
    if (size === 0) {
      return '(nothing)';
    }
    const length = Math.min(size, limit);
    const bytes = Buffer.alloc(length);
    const fd = openSync(this.path, 'r');
    try {
      readSync(fd, bytes, 0, length, size - length);
    } finally {
      closeSync(fd);
    }
    return (size > limit ? `…(${size - limit} bytes before) ` : '') + bytes.toString('utf8');
  }

  remove() {
    rmSync(this.folder, { recursive: true, force: true });
    atExit.delete(this.end);
  }
}

const loggedBrowser = fileURLToPath(new URL('logged-browser', import.meta.url));

async function launchPuppeteer(name, { args = [], prefs = {} }) {
  const driver = await loadPuppeteer();
  const log = new BrowserLog();
  const binary = name === 'chromium'
    ? process.env.TOMBNOVELES_CHROMIUM || '/usr/bin/chromium'
    : process.env.TOMBNOVELES_FIREFOX || '/usr/bin/firefox-esr';
  const options = name === 'chromium'
    ? { args: [...(asRoot ? ['--no-sandbox'] : []), ...args] }
    : { browser: 'firefox', extraPrefsFirefox: prefs };
  let browser;
  try {
    browser = await driver.launch({
      headless: true, ...options, executablePath: loggedBrowser,
      env: { ...process.env, TOMBNOVELES_BROWSER_BINARY: binary, TOMBNOVELES_BROWSER_LOG: log.path },
    });
  } catch (e) {
    throw new Error(`${name} did not start: ${e.message}\n${name}'s standard error ended with: ${log.tail()}`);
  }
  const page = new PuppeteerPage(browser, await browser.newPage(), name);
  page.log = log;
  return page;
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

let selenium;
async function loadSelenium() {
  try {
    selenium ??= { ...(await import('selenium-webdriver')), http: await import('selenium-webdriver/http/index.js') };
  } catch {
    throw new Error('selenium-webdriver is missing: run `npm ci` in the source tree');
  }
  return selenium;
}

class WebDriverPage {
  constructor(driver, session) {
    this.driver = driver;
    this.session = session;
    this.name = 'webkit';
    this.pid = driver.pid;
    // Page errors during a load are not reported here: the page's own status
    // line shows a failure to load.
    this.problems = [];
  }

  // The value of one command, `command()`; one that takes longer than
  // answerWithin is given up, and the page taken for hung.
  async call(command) {
    return answered(this, command());
  }

  async element(selector) {
    return this.call(() => this.session.findElement(selenium.By.css(selector)));
  }

  // Performs the actions that `build` adds to a new sequence, then releases
  // every key and button.
  async act(build) {
    await this.call(async () => {
      const actions = this.session.actions({ async: true });
      await build(actions).perform();
      await actions.clear();
    });
  }

  async beforeLoad() {
    // Classic WebDriver has no scripts that run before the page's own.
  }

  async open(url) {
    await this.call(() => this.session.get(url));
  }

  async run(fn, ...args) {
    return this.call(() => this.session.executeScript(`return (${fn}).apply(null, arguments);`, ...args));
  }

  async type(text) {
    await this.act((actions) => [...text].reduce((a, c) => a.keyDown(c).keyUp(c), actions));
  }

  async insertText(text) {
    await this.run((t) => document.execCommand('insertText', false, t), text);
  }

  // Pastes `text` `repeat` times and then `tail` into the focused field as
  // a real Ctrl+V does. WebKit's clipboard
  // takes no text from a script (navigator.clipboard.writeText is refused),
  // so a helper field of the script's own holds it, selected, for a Ctrl+C;
  // then the field that had the focus gets it back, with its selection, and
  // Ctrl+V hands the text to the page as one `beforeinput` of type
  // insertFromPaste. Laying out megabytes in the helper takes WebKit many
  // seconds, so text longer than a mebibyte goes in by the insertText
  // command instead, which in WebKit fires the page's `beforeinput` too.
  async paste(text, repeat = 1, tail = '') {
    const length = text.length * repeat + tail.length;
    if (length > 1 << 20) {
      await this.run((t, n, rest) => document.execCommand('insertText', false, t.repeat(n) + rest),
        text, repeat, tail);
      return;
    }
    await this.run((t, n, rest) => {
      const field = document.activeElement;
      window.tombnovelesPasteInto = { field, start: field.selectionStart, end: field.selectionEnd };
      const helper = document.createElement('textarea');
      helper.id = 'tombnoveles-paste-helper';
      helper.setAttribute('wrap', 'off');
      helper.style.cssText = 'position: fixed; left: 0; top: 0; width: 1px; height: 1px; opacity: 0; white-space: pre';
      document.body.appendChild(helper);
      helper.value = t.repeat(n) + rest;
      helper.focus();
      helper.select();
    }, text, repeat, tail);
    await this.press('c', { ctrl: true });
    await this.run(() => {
      const { field, start, end } = window.tombnovelesPasteInto;
      document.getElementById('tombnoveles-paste-helper').remove();
      delete window.tombnovelesPasteInto;
      field.focus();
      field.setSelectionRange(start, end);
    });
    await this.press('v', { ctrl: true });
  }

  async press(key, { ctrl = false, shift = false, held = false } = {}) {
    const value = webdriverKeys[key] ?? key;
    const modifiers = [ctrl && webdriverKeys.Control, shift && webdriverKeys.Shift].filter(Boolean);
    await this.act((actions) => {
      modifiers.forEach((m) => actions.keyDown(m));
      actions.keyDown(value);
      if (held) {
        actions.keyDown(value);
      }
      actions.keyUp(value);
      [...modifiers].reverse().forEach((m) => actions.keyUp(m));
      return actions;
    });
  }

  async click(selector) {
    const element = await this.element(selector);
    await this.call(() => element.click());
  }

  // Runs `source` as a script of the page's own, whatever its policy says.
  async define(source) {
    await this.call(() => this.session.executeScript(source));
  }

  async dragAcross(selector) {
    const origin = await this.element(selector);
    const rect = await this.call(() => origin.getRect());
    const y = Math.round(Math.min(rect.height / 2, 12) - rect.height / 2);
    await this.act((actions) => actions
      .move({ origin, x: Math.round(8 - rect.width / 2), y, duration: 0 })
      .press()
      .move({ origin, x: Math.round(rect.width * 0.1), y, duration: 200 })
      .release());
  }

  async enterFrame(selector) {
    const element = await this.element(selector);
    await this.call(() => this.session.switchTo().frame(element));
  }

  async leaveFrame() {
    await this.call(() => this.session.switchTo().parentFrame());
  }

  async doubleClick(selector) {
    const origin = await this.element(selector);
    await this.act((actions) => actions.move({ origin, x: 0, y: 0, duration: 0 }).press().release().press().release());
  }

  async setViewport(width, height) {
    await this.call(() => this.session.manage().window().setRect({ width, height }));
  }

  // Ends the session, even where the page has stopped answering or come
  // to nothing, and then the driver and the browser, whatever the session
  // said.
  async close() {
    try {
      await Promise.race([this.session.quit(), sleep(5000)]);
    } catch {
      // The driver is ended below all the same.
    } finally {
      endGroup(this.driver);
      this.log?.remove();
      atExit.delete(this.kill);
    }
  }

  // Whether the driver has ended, and the browser with it.
  gone() {
    return this.driver.exitCode !== null || this.driver.signalCode !== null;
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

// Debian's GNU triplet of each processor that Node names (process.arch).
const triplets = {
  x64: 'x86_64-linux-gnu', arm64: 'aarch64-linux-gnu', arm: 'arm-linux-gnueabihf', ia32: 'i386-linux-gnu',
  ppc64: 'powerpc64le-linux-gnu', s390x: 's390x-linux-gnu', riscv64: 'riscv64-linux-gnu',
};

// Where Debian's libwebkit2gtk-4.1-0 puts WebKitGTK's MiniBrowser for this
// processor: /usr/lib/TRIPLET/webkit2gtk-4.1/MiniBrowser, under `root`.
// Where that is missing, a failure names the package and the variable.
export function miniBrowser(arch = process.arch, root = '/') {
  const path = join(root, 'usr/lib', triplets[arch] ?? `${arch}-linux-gnu`, 'webkit2gtk-4.1/MiniBrowser');
  if (!existsSync(path)) {
    throw new Error(`no MiniBrowser at ${path}: install libwebkit2gtk-4.1-0, or name it in TOMBNOVELES_MINIBROWSER`);
  }
  return path;
}

async function launchWebKit() {
  const port = await freePort();
  // -a finds a free display; without one, starting a session waits for ever.
  // In a process group of its own (detached), which xvfb-run's Xvfb and the
  // driver's MiniBrowser join.
  const log = new BrowserLog();
  const stderr = openSync(log.path, 'a');
  const driver = spawn('xvfb-run', ['-a', 'WebKitWebDriver', `--port=${port}`],
    { stdio: ['ignore', 'ignore', stderr], detached: true });
  closeSync(stderr);
  const kill = () => endGroup(driver, 'SIGKILL');
  atExit.add(kill);
  const { Capabilities, WebDriver, http } = await loadSelenium();
  const binary = process.env.TOMBNOVELES_MINIBROWSER || miniBrowser();
  const capabilities = new Capabilities().set('webkitgtk:browserOptions', { binary, args: ['--automation'] });
  const deadline = Date.now() + 30000;
  for (;;) {
    try {
      const executor = new http.Executor(new http.HttpClient(`http://127.0.0.1:${port}`));
      const session = WebDriver.createSession(executor, capabilities);
      // A browser that never comes up leaves the session waiting for ever.
      await Promise.race([session.getSession(), sleep(Math.max(0, deadline - Date.now())).then(() => {
        throw new Error('no session within 30 s');
      })]);
      const page = new WebDriverPage(driver, session);
      page.log = log;
      page.kill = kill;
      return page;
    } catch (e) {
      // Until the driver listens, its port refuses the connection, or drops
      // it while the driver starts. selenium-webdriver gives the error's
      // code only at the start of its message.
      if (!/^(ECONNREFUSED|ECONNRESET)\b/.test(e.message) || Date.now() > deadline) {
        endGroup(driver);
        throw new Error(`webkit did not start: ${e.message}\nits driver's and browser's standard error ended with: ${log.tail()}`);
      }
      await sleep(100);
    }
  }
}

// A new browser of the kind `name` with one page open. Options: `args`,
// more command-line arguments for Chromium; `prefs`, preferences for
// Firefox; `answerWithin`, how long the page may take to answer one call
// (milliseconds).
export async function launch(name, options = {}) {
  let page;
  if (name === 'webkit') {
    page = await launchWebKit();
  } else if (name === 'chromium' || name === 'firefox') {
    page = await launchPuppeteer(name, options);
  } else {
    throw new Error(`no browser ${name}: ${browsers.join(', ')}`);
  }
  page.answerWithin = options.answerWithin ?? answerWithin;
  return page;
}

// Waits until `fn(...args)` in the page returns something true, and returns
// it; past `timeout` milliseconds, fails, and so does every later call of
// the page's (`page.stuck`).
export async function waitFor(page, timeout, fn, ...args) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await page.run(fn, ...args);
    if (value) {
      return value;
    }
    if (Date.now() > deadline) {
      // A condition that did not come in its time will not come in the
      // page's later steps either (a page that shows nothing, say): they
      // fail at once, so that a broken page fails its steps in seconds.
      page.stuck = `${timeout / 1000} s passed without ${short(String(fn)).slice(0, 120)}`;
      throw new Error(`the page did not come to this within ${timeout / 1000} s: ${short(String(fn))}`);
    }
    await sleep(20);
  }
}
