// make web-bench: what the page costs in headless Chromium, beside the native build.
//   web frame ms <scene>: T          the game's own work per browser frame (mean, ms)
//   native frame ms <scene>: T       the same scene and frames in a native window (Xvfb), per frame
//   web over native frame ratio: R   Level 12's two (goal: 2 at most), then Main Menu's
//   web transfer bytes: N            what a first visit downloads (gzip), the offline copy included
//   web first scene ms: T            from navigation to the first scene on screen
import {execFileSync, spawn} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import * as b from './test/browser.mjs';

const site = resolve(process.argv[2] || 'build-web/site');
const native = resolve(process.argv[3] || 'build/stepwise');
const frames = 600;
const {server, base} = await b.serve(site);

async function keepLocal(page) {
  await page.setRequestInterception(true);
  page.on('request', (r) => (r.url().startsWith(base) ? r.continue() : r.respond({status: 204})));
}

// The browser's frames: from the loop's own hooks around each call into the game.
async function webFrameMs(browser, scene) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  await keepLocal(page);
  await page.evaluateOnNewDocument(() => {
    window.stepwiseBench = [];
    let t0 = 0;
    Object.defineProperty(window, 'Module', {configurable: true, set(m) {
      m.preMainLoop = () => { t0 = performance.now(); };
      m.postMainLoop = () => { window.stepwiseBench.push(performance.now() - t0); };
      Object.defineProperty(window, 'Module', {value: m, writable: true, configurable: true});
    }});
  });
  await b.open(page, `${base}stepwise.html?scene=${encodeURIComponent(scene)}&worker=off`);
  // The scene's first second makes its pictures; the frames after it are the steady ones.
  const start = (await b.frame(page)) + 60;
  await b.atFrame(page, start);
  await page.evaluate(() => { window.stepwiseBench = []; });
  await b.atFrame(page, start + frames, 60000);
  const times = await page.evaluate(() => window.stepwiseBench);
  await page.close();
  return times.reduce((a, t) => a + t, 0) / times.length;
}

// An X server for the native window (Xvfb, 1280×720 like the page's viewport), unless there is one.
function startDisplay() {
  if (process.env.DISPLAY) return {display: process.env.DISPLAY, stop() {}};
  for (let n = 70 + (process.pid % 20); n < 130; ++n) {
    if (existsSync(`/tmp/.X11-unix/X${n}`) || existsSync(`/tmp/.X${n}-lock`)) continue;
    const server = spawn('Xvfb', [`:${n}`, '-screen', '0', '1280x720x24', '-nolisten', 'tcp'], {stdio: 'ignore'});
    for (let i = 0; i < 100 && !existsSync(`/tmp/.X11-unix/X${n}`); ++i) Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 50);
    if (!existsSync(`/tmp/.X11-unix/X${n}`)) throw new Error('Xvfb did not start (is the xvfb package installed?)');
    return {display: `:${n}`, stop() { server.kill(); }};
  }
  throw new Error('no free X display number for Xvfb');
}

// The native build in a real window drawn by SDL's renderer, timed like the page: its frame
// log's work per frame (the game's frame and its drawing to the end included; the present's
// copy to the screen and wait for its refresh, and the pacing's sleep, not), over the same
// frames of the scene: the first 60 shown ones skipped, the next `frames`.
function nativeFrameMs(scene, display) {
  const dir = mkdtempSync(join(tmpdir(), 'stepwise-bench-'));
  const log = join(dir, 'frames.log');
  try {
    execFileSync(native, ['--scene', scene, '--frames', String(60 + frames), '--prefs', dir],
                 {stdio: 'ignore', env: {...process.env, DISPLAY: display, STEPWISE_FRAME_LOG: log}});
    const shown = readFileSync(log, 'utf8').trim().split('\n').filter((l) => / held=0 /.test(l))
      .map((l) => Number(/ work=([0-9.]+)/.exec(l)[1]));
    const steady = shown.slice(60, 60 + frames);
    if (steady.length < frames) throw new Error(`the native run logged ${shown.length} frames of ${scene}`);
    return steady.reduce((a, t) => a + t, 0) / steady.length;
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

async function firstVisit(browser) {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  await keepLocal(page);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  // The service worker's own fetches (its offline copy) are counted too.
  browser.on('targetcreated', async (t) => {
    if (t.type() !== 'service_worker') return;
    const s = await t.createCDPSession();
    await s.send('Network.enable');
    s.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  });
  await b.open(page, `${base}stepwise.html`);
  const first = await page.evaluate(() => window.stepwise.firstSceneMs);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => caches.keys().then((k) => k.length > 0), {timeout: 15000});
  await new Promise((r) => setTimeout(r, 1000));
  await page.close();
  return {bytes, first};
}

const browser = await b.launch();
const x = startDisplay();
try {
  const visit = await firstVisit(browser);
  console.log(`web transfer bytes: ${visit.bytes}`);
  console.log(`web first scene ms: ${visit.first.toFixed(0)}`);
  const ratios = {};
  for (const scene of ['Level 12', 'Main Menu']) {
    const web = await webFrameMs(browser, scene);
    const nat = nativeFrameMs(scene, x.display);
    ratios[scene] = web / nat;
    console.log(`web frame ms ${scene}: ${web.toFixed(3)}`);
    console.log(`native frame ms ${scene}: ${nat.toFixed(3)}`);
  }
  console.log(`web over native frame ratio: ${ratios['Level 12'].toFixed(2)}`);
  console.log(`web over native frame ratio Main Menu: ${ratios['Main Menu'].toFixed(2)}`);
} finally {
  x.stop();
  await browser.close();
  server.close();
}
