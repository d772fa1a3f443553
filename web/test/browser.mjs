// What the browser tests and the bench share: the server, Debian's Chromium through
// puppeteer-core, and reading the game's state through the page's read-only hook.
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';
import {start} from '../serve.mjs';

export const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

export async function serve(site) {
  const server = await start(site, 0);
  return {server, base: `http://127.0.0.1:${server.address().port}/`};
}

// A browser with a profile of its own (its IndexedDB and service worker), removed by close().
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'stepwise-web-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  // Chromium's sandbox refuses to start as root; everyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, userDataDir: profile, args});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// Every console error and page error of the page, for the test to fail on.
// `allowed`: messages of the browser itself a test expects (none of the page's own).
export function watch(page, problems, allowed = []) {
  page.on('console', (m) => {
    if (m.type() === 'error' && !allowed.some((a) => a.test(m.text()))) problems.push(`console error: ${m.text()}`);
    if (/Blocking on the main thread/.test(m.text())) problems.push(`blocking: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  // The page's own files; an outside address failing is the game's to handle (and a navigation
  // cancels what was on its way).
  page.on('requestfailed', (r) => {
    if (new URL(r.url()).origin === new URL(page.url()).origin && r.failure()?.errorText !== 'net::ERR_ABORTED')
      problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`);
  });
}

export async function open(page, url, timeout = 20000) {
  await page.goto(url, {waitUntil: 'domcontentloaded'});
  await page.waitForFunction(() => window.stepwise && window.stepwise.ready(), {timeout});
}

export const state = (page) => page.evaluate(() => window.stepwise.state());
export const frame = (page) => page.evaluate(() => window.stepwise.frame());
export const locate = (page, path) => page.evaluate((p) => window.stepwise.locate(p), path);
export const object = (page, path) => page.evaluate((p) => window.stepwise.object(p), path);

export async function until(page, what, test, timeout = 15000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await state(page);
    if (test(last)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`${what} did not happen in ${timeout} ms; last state: ${JSON.stringify({...last, prefs: undefined})}`);
}

export const inScene = (page, name, timeout) => until(page, `scene '${name}'`, (s) => s.scene === name, timeout);

// Waits until the game has run `n` frames.
export async function atFrame(page, n, timeout = 20000) {
  await page.waitForFunction((f) => window.stepwise.frame() >= f, {timeout, polling: 'raf'}, n);
}

// Waits for a widget to be on screen and returns its centre in the page's pixels.
export async function widget(page, path, timeout = 15000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const at = await locate(page, path);
    if (at) return at;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no widget ${path} on screen in ${timeout} ms`);
}

// A widget as the player sees it: laid out, and its scene's frames running. The frames before a
// scene's first picture are held (no game frame runs), and a press then lands on a picture not
// shown yet: the game drops it.
async function shownWidget(page, path) {
  await widget(page, path);
  await atFrame(page, (await frame(page)) + 2);
  return widget(page, path);
}

export async function click(page, path) {
  const at = await shownWidget(page, path);
  await page.mouse.click(at.x, at.y);
}

export async function tap(page, path) {
  const at = await shownWidget(page, path);
  await page.touchscreen.tap(at.x, at.y);
}

// A solution's pixel on this page. The scripts are made on the headless 1920×1080 screen,
// where the level's camera (at the origin) shows 100 pixels a world unit; the page's own
// camera then says where that world point is on this screen, whatever its size.
export async function toPage(page, x, y) {
  return page.evaluate((x, y) => window.stepwise.worldToPage((x - 960) / 100, (y - 540) / 100), x, y);
}

export function solution(name) {
  return JSON.parse(readFileSync(new URL(`../../assets/solutions/${name}.json`, import.meta.url)));
}

// A script's drags alone, from their first press on: its taps (a press and release in one
// frame) are on the screen's controls, which sit elsewhere on a screen of another shape, and
// the moves before a press only hover.
export function drags(steps) {
  const tap = (s, next) => s.pointer?.down && next?.pointer?.up && next.frame === s.frame;
  const out = [];
  for (let i = 0; i < steps.length; i++) {
    if (tap(steps[i], steps[i + 1])) {
      i++;
      continue;
    }
    if (steps[i].pointer && (out.length > 0 || steps[i].pointer.down)) out.push(steps[i]);
  }
  return out;
}

// Plays an input script's pointer steps and clicks with real mouse or touch input, each at
// its frame counted from `first`.
export async function play(page, steps, first, {touch = false} = {}) {
  let down = false;
  for (const step of steps) {
    await atFrame(page, first + step.frame);
    if (step.pointer) {
      const p = step.pointer;
      const at = await toPage(page, p.x, p.y);
      if (touch) {
        if (p.down) await page.touchscreen.touchStart(at.x, at.y);
        else if (p.up) await page.touchscreen.touchEnd();
        else if (down) await page.touchscreen.touchMove(at.x, at.y);
      } else {
        await page.mouse.move(at.x, at.y);
        if (p.down) await page.mouse.down();
        if (p.up) await page.mouse.up();
      }
      if (p.down) down = true;
      if (p.up) down = false;
    } else if (step.click) {
      await (touch ? tap(page, step.click) : click(page, step.click));
    } else {
      throw new Error(`a step the browser tests do not play: ${JSON.stringify(step)}`);
    }
  }
}
