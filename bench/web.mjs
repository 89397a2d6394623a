// The web page's weight and speed in each browser, from the web zip that
// `cmake --workflow --preset web` makes.
// Usage: node bench/web.mjs [ZIP] [LOADS] [BROWSER,...]
//   weight: each file that the page loads (tests/browser/drivers.mjs,
//     pageFiles) compressed by `gzip -9`, summed; target 128 KiB, which the
//     web workflow's test WebPageWeight keeps.
//   first prompt: the page's mark `tombnoveles-first-prompt` (the program
//     waits for its first answer, its prompt in the transcript), from
//     navigation, the page opened from disk; median of LOADS loads (default
//     5); target 150 ms.
//   round trip: from the Enter of a refused answer to its prompt again in
//     the transcript; median of 50 answers.
//   8 MiB answer: from the insertion of an 8 MiB answer line with its line
//     feed (tests/browser/drivers.mjs, insertText) to the end of the run, as
//     this script sees it, and the peak resident memory of the processes
//     that render pages (VmHWM), the browser fresh.
//   pastes: a paste of 8,192 and of 65,536 refused answers as a real Ctrl+V
//     gives it (tests/browser/drivers.mjs, paste), from the Ctrl+V key press
//     to the transcript laid out with the prompt that each line asks again,
//     each in a browser of its own; the median of three; targets 0.5 s for
//     8,192 lines and 2 s for 65,536. And the longest stall meanwhile: the
//     longest gap between two runs of a timer of the page's that asks to
//     run every 10 ms, from the key press to the paste's end (the median of
//     the three); target 100 ms.
// Needs unzip, gzip, the browsers and `npm ci` in the source tree
// (tests/browser/drivers.mjs), and the web build's build-web/dialogue/
// dialogue.json (what the program writes, from tests/dialogue.json).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { browsers, launch, pageFiles, waitFor } from '../tests/browser/drivers.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
const zip = resolve(process.argv[2] ??
  join(root, 'build-web', readdirSync(join(root, 'build-web')).find((f) => f.endsWith('-web.zip'))));
const loads = Number(process.argv[3] ?? 5);
const said = JSON.parse(readFileSync(join(root, 'build-web', 'dialogue', 'dialogue.json'), 'utf8'));
const engines = process.argv[4]?.split(',') ?? browsers;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const pastedLines = [8192, 65536];

// The processes below `pid`.
function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc').filter((e) => /^\d+$/.test(e))) {
    try {
      const parent = Number(readFileSync(`/proc/${entry}/stat`, 'utf8').replace(/^.*\) \S+ /, '').split(' ')[0]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      // It ended meanwhile.
    }
  }
  const found = [];
  const walk = (parent) => {
    for (const child of children.get(parent) ?? []) {
      found.push(child);
      walk(child);
    }
  };
  walk(pid);
  return found;
}

// The largest peak resident memory, in MiB, of the processes below `pid`
// that render pages.
function rendererPeak(pid) {
  const renderer = /--type=renderer|-contentproc|WebKitWebProcess/;
  let peak = 0;
  for (const p of descendants(pid)) {
    try {
      if (renderer.test(readFileSync(`/proc/${p}/cmdline`, 'utf8').replace(/\0/g, ' '))) {
        const hwm = /VmHWM:\s*(\d+) kB/.exec(readFileSync(`/proc/${p}/status`, 'utf8'));
        peak = Math.max(peak, Number(hwm[1]) / 1024);
      }
    } catch {
      // It ended meanwhile.
    }
  }
  return peak;
}

// A paste of `lines` refused answers: the seconds from its Ctrl+V to
// the transcript laid out with every prompt it asks again, and the longest
// stall meanwhile, in milliseconds.
async function pasteSeconds(name, url, lines) {
  const page = await launch(name, { answerWithin: 600000 });
  try {
    await page.open(url);
    const asked = said.opening + said.count;
    await waitFor(page, 30000, (t) => document.getElementById('transcript').textContent === t, asked);
    await page.run(() => {
      const answer = document.getElementById('answer');
      window.benchPasted = null;
      // The time and the stall are counted from the Ctrl+V key press: before
      // it, WebKit's driver lays out the text in a field of its own.
      let last = performance.now();
      document.addEventListener('keydown', (event) => {
        if (window.benchPasted === null && (event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'v') {
          window.benchPasted = performance.now();
          window.benchStall = 0;
          last = window.benchPasted;
        }
      }, true);
      answer.focus();
      window.benchStall = 0;
      const beat = () => {
        const now = performance.now();
        window.benchStall = Math.max(window.benchStall, now - last);
        last = now;
        window.benchBeat = setTimeout(beat, 10);
      };
      beat();
    });
    await page.paste('x\n', lines);
    // The program has read the whole paste when it next waits for its user
    // (the page's mark tombnoveles-waits), which a poll sees at little cost.
    const ms = await waitFor(page, 600000, () => {
      const waits = performance.getEntriesByName('tombnoveles-waits');
      if (window.benchPasted === null || waits[waits.length - 1].startTime < window.benchPasted) {
        return 0;
      }
      // Reading a size lays the transcript out.
      return document.getElementById('transcript').scrollHeight && performance.now() - window.benchPasted;
    });
    const stall = await page.run(() => {
      clearTimeout(window.benchBeat);
      return window.benchStall;
    });
    const length = asked.length + lines * ('x\n' + said.count).length;
    const laidOut = await page.run(() => document.getElementById('transcript').textContent.length);
    if (laidOut !== length) {
      throw new Error(`the paste of ${lines} lines left ${laidOut} characters in the transcript, not ${length}`);
    }
    return { seconds: ms / 1000, stall };
  } finally {
    await page.close();
  }
}

async function measure(name, url) {
  const firstPrompts = [];
  let roundTrip;
  let page = await launch(name);
  try {
    for (let i = 0; i < loads; i++) {
      await page.open(url);
      firstPrompts.push(await waitFor(page, 30000, () =>
        performance.getEntriesByName('tombnoveles-first-prompt')[0]?.startTime));
    }
    // Enter's moment, and each prompt's, as they come.
    await page.run(() => {
      window.benchEnters = [];
      window.benchPrompts = [];
      document.addEventListener('keydown', (e) => e.key === 'Enter' && window.benchEnters.push(performance.now()), true);
      const transcript = document.getElementById('transcript');
      new MutationObserver(() => {
        if (/:$/.test(transcript.textContent)) {
          window.benchPrompts.push(performance.now());
        }
      }).observe(transcript, { childList: true, characterData: true, subtree: true });
    });
    for (let n = 1; n <= 50; n++) {
      await page.type('abc');
      await page.press('Enter');
      await waitFor(page, 30000, (k) => window.benchPrompts.length >= k, n);
    }
    roundTrip = median(await page.run(() =>
      window.benchEnters.map((t) => window.benchPrompts.find((p) => p >= t) - t)));
  } finally {
    await page.close();
  }

  // The 8 MiB answer, in a browser of its own.
  page = await launch(name);
  try {
    await page.open(url);
    await waitFor(page, 30000, () => document.getElementById('transcript').textContent.endsWith(':'));
    await page.type('1');
    await page.press('Enter');
    await waitFor(page, 30000, (prompt) => document.getElementById('transcript').textContent.endsWith(prompt),
      said.element.replace('%d', 1));
    const start = performance.now();
    await page.insertText('0'.repeat(8 * 1024 * 1024 - 3) + '41\n');
    await waitFor(page, 120000, () => document.getElementById('status').textContent !== '');
    const seconds = (performance.now() - start) / 1000;
    const memory = rendererPeak(page.pid);
    await page.close();
    page = null;
    const pastes = [];
    for (const lines of pastedLines) {
      const runs = [];
      for (let i = 0; i < 3; i++) {
        runs.push(await pasteSeconds(name, url, lines));
      }
      pastes.push({ seconds: median(runs.map((r) => r.seconds)), stall: median(runs.map((r) => r.stall)) });
    }
    return { firstPrompt: median(firstPrompts), roundTrip, seconds, memory, pastes };
  } finally {
    await page?.close();
  }
}

const scratch = mkdtempSync(join(tmpdir(), 'tombnoveles-bench-'));
try {
  execFileSync('unzip', ['-q', zip, '-d', scratch]);
  const folder = scratch;
  const sizes = pageFiles(folder).map((f) => [f, execFileSync('gzip', ['-9nc', join(folder, f)]).length]);
  const weight = sizes.reduce((sum, [, n]) => sum + n, 0);
  const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
  const ok = (good) => (good ? 'ok' : 'missed');
  console.log(`web page, ${zip.split('/').pop()}, ${availableParallelism()} cores`);
  console.log('');
  console.log(`weight (gzip -9: ${sizes.map(([f, n]) => `${f} ${kib(n)}`).join(', ')}): ` +
    `${kib(weight)}, target <= 128 KiB ${ok(weight <= 128 * 1024)}`);
  console.log('');
  console.log(`| browser | first prompt (median of ${loads}) | round trip (median of 50) | 8 MiB answer | ` +
    `its renderer's peak memory | ${pastedLines.map((n) => `paste of ${n.toLocaleString('en')} lines, ` +
      'its longest stall').join(' | ')} |`);
  console.log(`| --- | ---: | ---: | ---: | ---: |${' ---: |'.repeat(pastedLines.length)}`);
  const url = pathToFileURL(join(folder, 'index.html')).href;
  for (const name of engines) {
    const m = await measure(name, url);
    const targets = { 8192: 0.5, 65536: 2 };
    const pastes = m.pastes.map(({ seconds, stall }, i) => `${seconds.toFixed(2)} s, ` +
      `<= ${targets[pastedLines[i]]} s ${ok(seconds <= targets[pastedLines[i]])}; ` +
      `${stall.toFixed(0)} ms, <= 100 ms ${ok(stall <= 100)}`).join(' | ');
    console.log(`| ${name} | ${m.firstPrompt.toFixed(0)} ms, <= 150 ms ${ok(m.firstPrompt <= 150)} | ` +
      `${m.roundTrip.toFixed(2)} ms | ${m.seconds.toFixed(2)} s | ${m.memory.toFixed(0)} MiB | ${pastes} |`);
  }
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
