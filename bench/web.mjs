// The web page's weight and speed, from the web zip that `cmake --workflow
// --preset web` makes. Usage: node bench/web.mjs [ZIP] [LOADS]
//   weight: each file that the page loads (every file of the zip but the
//     README and the LICENSE) compressed by `gzip -9`, summed; target 128 KiB.
//   first prompt: the page's performance.now() when the first prompt enters
//     the transcript, from navigation, opened from disk; median of LOADS
//     loads (default 5) in headless Chromium; target 150 ms.
//   round trip: from the Enter of a refused answer to its prompt again in
//     the transcript; median of 50 answers.
// Needs unzip, gzip, chromium and `npm ci` in the source tree.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = fileURLToPath(new URL('..', import.meta.url));
const zip = resolve(process.argv[2] ??
  join(root, 'build-web', readdirSync(join(root, 'build-web')).find((f) => f.endsWith('-web.zip'))));
const loads = Number(process.argv[3] ?? 5);
const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

const scratch = mkdtempSync(join(tmpdir(), 'tombnoveles-bench-'));
try {
  execFileSync('unzip', ['-q', zip, '-d', scratch]);
  const folder = join(scratch, readdirSync(scratch)[0]);
  const pageFiles = readdirSync(folder).filter((f) => !['README.md', 'LICENSE'].includes(f)).sort();
  const sizes = pageFiles.map((f) => [f, execFileSync('gzip', ['-9nc', join(folder, f)]).length]);
  const weight = sizes.reduce((sum, [, n]) => sum + n, 0);

  const browser = await puppeteer.launch({
    executablePath: process.env.TOMBNOVELES_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox'],
  });
  const firstPrompts = [];
  const roundTrips = [];
  for (let i = 0; i < loads; i++) {
    const page = await browser.newPage();
    // Before the page's own scripts: note when a prompt enters the
    // transcript, and when Enter goes down.
    await page.evaluateOnNewDocument(() => {
      window.benchPrompts = [];
      window.benchEnters = [];
      document.addEventListener('DOMContentLoaded', () => {
        const transcript = document.getElementById('transcript');
        new MutationObserver(() => {
          if (/:$/.test(transcript.textContent)) {
            window.benchPrompts.push(performance.now());
          }
        }).observe(transcript, { childList: true, characterData: true, subtree: true });
      });
      document.addEventListener('keydown', (e) => e.key === 'Enter' && window.benchEnters.push(performance.now()),
        true);
    });
    await page.goto(pathToFileURL(join(folder, 'index.html')).href);
    await page.waitForFunction(() => window.benchPrompts.length > 0);
    firstPrompts.push(await page.evaluate(() => window.benchPrompts[0]));
    if (i === 0) {
      for (let n = 1; n <= 50; n++) {
        await page.keyboard.type('abc');
        await page.keyboard.press('Enter');
        await page.waitForFunction((k) => window.benchPrompts.length > k, {}, n);
      }
      roundTrips.push(...(await page.evaluate(() =>
        window.benchEnters.map((t) => window.benchPrompts.find((p) => p >= t) - t))));
    }
    await page.close();
  }
  await browser.close();

  const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
  console.log(`web page, ${zip.split('/').pop()}, ${availableParallelism()} cores`);
  console.log('');
  console.log('| measure | value | target |');
  console.log('| --- | ---: | --- |');
  const ok = (good) => (good ? 'ok' : 'missed');
  console.log(`| weight (gzip -9: ${sizes.map(([f, n]) => `${f} ${kib(n)}`).join(', ')}) | ${kib(weight)} | <= 128 KiB ${ok(weight <= 128 * 1024)} |`);
  const first = median(firstPrompts);
  console.log(`| first prompt after navigation (median of ${loads}) | ${first.toFixed(0)} ms | <= 150 ms ${ok(first <= 150)} |`);
  console.log(`| answer's round trip (median of ${roundTrips.length}) | ${median(roundTrips).toFixed(2)} ms | |`);
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
