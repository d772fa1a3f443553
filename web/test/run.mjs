// The browser tests (make web-test): the built page served on 127.0.0.1 and played in
// Debian's Chromium with real mouse and touch input, its state read through the page's hook.
import assert from 'node:assert/strict';
import {resolve} from 'node:path';
import * as b from './browser.mjs';

const site = resolve(process.argv[2] || 'build-web/site');
const only = process.argv[3];
const {server, base} = await b.serve(site);

const desktop = {width: 1280, height: 720};
const phone = {width: 915, height: 412, isMobile: true, hasTouch: true, isLandscape: true, deviceScaleFactor: 2};

// Outside addresses (the connectivity check) are answered here: the tests never leave the machine.
async function keepLocal(page) {
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    if (r.url().startsWith(base)) r.continue();
    else r.respond({status: 204, headers: {'Access-Control-Allow-Origin': '*', 'Cross-Origin-Resource-Policy': 'cross-origin'}});
  });
}

// Headless Chromium's full screen under touch emulation makes every later touchstart
// uncancelable, so SDL's preventDefault is refused with this line; a phone's is not.
const fullScreenTouch = /Ignored attempt to cancel a touchstart event with cancelable=false/;

async function newPage(browser, viewport, problems) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  b.watch(page, problems, viewport.hasTouch ? [fullScreenTouch] : []);
  await keepLocal(page);
  return page;
}

const page0 = (query = '') => `${base}stepwise.html${query}`;

const tests = {
  async 'desktop: from start-up to Level 1 by clicks, then Level 4 solved by mouse drags'(browser, problems) {
    const page = await newPage(browser, desktop, problems);
    await b.open(page, page0());
    assert.equal((await b.state(page)).scene, 'Start');
    await b.click(page, 'Canvas/SkipButton');
    await b.inScene(page, 'Main Menu');
    await b.click(page, 'Canvas/Main/LevelsButton');
    await b.click(page, 'Canvas/Levels/Level1');
    const level1 = await b.inScene(page, 'Level 1');
    assert.equal(level1.buildIndex, 3);

    await b.open(page, page0('?scene=Level%204'));
    const s = await b.inScene(page, 'Level 4');
    assert.ok(!s.panels.includes('Canvas/Complete'));
    await b.play(page, b.solution('Level04'), 0);
    const done = await b.until(page, "Level 4's completion panel", (t) => t.panels.includes('Canvas/Complete'), 30000);
    assert.deepEqual(done.errors, []);
    assert.equal(done.sound, true, 'the first click opened the sound');
    const unlocked = done.prefs.levelsUnlocked?.value;
    assert.ok(unlocked >= 5, `Level 4 solved unlocks Level 5 (levelsUnlocked ${unlocked})`);

    // A reload (and a closed tab) keeps what was stored.
    await b.until(page, 'the progress stored', (t) => t.stored && t.saveProblem === '', 5000);
    await b.open(page, page0());
    const again = await b.state(page);
    assert.equal(again.prefs.levelsUnlocked?.value, unlocked, 'progress survives a reload');

    // A damaged save is kept aside with one error line, and the game starts from defaults.
    await page.evaluate(() => new Promise((ok, fail) => {
      Module.FS.writeFile('/libsdl/Stepwise/Stepwise/prefs.json', '{"levelsUnlocked": {"type": "int", "val');
      Module.FS.syncfs(false, (e) => (e ? fail(e) : ok()));
    }));
    await b.open(page, page0());
    const damaged = await b.state(page);
    assert.equal(damaged.scene, 'Start');
    assert.equal(damaged.prefs.levelsUnlocked, undefined, 'starts from defaults');
    assert.equal(damaged.errors.length, 1, damaged.errors.join('\n'));
    assert.match(damaged.errors[0], /prefs: cannot read .*prefs\.json .*kept it as .*prefs\.json\.corrupt-1/);
    await b.click(page, 'Canvas/SkipButton');
    await b.inScene(page, 'Main Menu');
    await b.until(page, 'the moved file stored', (t) => t.stored, 5000);
    await b.open(page, page0());
    const files = await page.evaluate(() => Module.FS.readdir('/libsdl/Stepwise/Stepwise'));
    assert.ok(files.includes('prefs.json.corrupt-1'), `the damaged file is kept: ${files}`);
  },

  async 'offline: once loaded, the page starts and plays without the network'(browser, problems) {
    const page = await newPage(browser, desktop, problems);
    await b.open(page, page0());
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null || (location.reload(), false),
                               {timeout: 15000, polling: 500}).catch(() => {});
    await page.setOfflineMode(true);
    await b.open(page, page0());
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the offline copy answered');
    await b.click(page, 'Canvas/SkipButton');
    await b.inScene(page, 'Main Menu');
    await b.click(page, 'Canvas/Main/LevelsButton');
    await b.click(page, 'Canvas/Levels/Level1');
    await b.inScene(page, 'Level 1');
    await b.click(page, 'Canvas/Hud/GoButton');
    await b.until(page, "Level 1's completion panel", (t) => t.panels.includes('Canvas/Complete'), 30000);
  },

  async 'phone: Level 4 by touch drags, a jump by the on-screen control, a card in portrait'(browser, problems) {
    const page = await newPage(browser, phone, problems);
    await b.open(page, page0('?scene=Level%204'));
    const s = await b.inScene(page, 'Level 4');
    assert.equal(s.platform, 'android', 'a touch device plays as a phone');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'none');
    // On a screen this narrow the level's opening card covers the plank: closed by a tap first.
    await b.until(page, 'the opening card', (t) => t.panels.includes('Canvas/StartPopUp'));
    await b.tap(page, 'Canvas/StartPopUp/CloseButton');
    const closed = await b.until(page, 'the card closed', (t) => !t.panels.includes('Canvas/StartPopUp'));
    assert.ok(await page.evaluate(() => document.fullscreenElement !== null), 'the first tap went full screen');
    // The script's own taps (the card, Go) are for a 16:9 screen: its drags are played, Go tapped by name.
    const moves = b.drags(b.solution('Level04'));
    await b.play(page, moves, closed.frame + 10 - moves[0].frame, {touch: true});
    await b.tap(page, 'Canvas/Hud/GoButton');
    await b.until(page, "Level 4's completion panel", (t) => t.panels.includes('Canvas/Complete'), 30000);

    // The phone's back gesture (the page's history going back) is Android's back key.
    await b.open(page, page0('?scene=Level%201'));
    await page.evaluate(() => history.back());
    await b.inScene(page, 'Main Menu');

    await b.open(page, page0('?scene=Side%20Scroller'));
    await b.inScene(page, 'Side Scroller');
    const jump = 'Canvas/TouchControls/JumpButton';
    await b.widget(page, jump);
    const runner = async () => (await b.object(page, 'Runner')).position[1];
    // Standing still on the ground first.
    let ground = await runner();
    for (let settled = 0; settled < 10;) {
      await new Promise((r) => setTimeout(r, 50));
      const y = await runner();
      settled = Math.abs(y - ground) < 1e-3 ? settled + 1 : 0;
      ground = y;
    }
    await b.tap(page, jump);
    let top = ground;
    for (let i = 0; i < 40; i++) {
      await new Promise((r) => setTimeout(r, 25));
      top = Math.max(top, await runner());
    }
    assert.ok(top > ground + 0.5, `the runner jumped (from ${ground} to ${top})`);

    await page.setViewport({...phone, width: 412, height: 915, isLandscape: false});
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display), 'flex',
                 'in portrait the page asks to turn the phone');
  },
};

let failed = 0;
for (const [name, test] of Object.entries(tests)) {
  if (only && !name.includes(only)) continue;
  const browser = await b.launch();
  const problems = [];
  const t0 = Date.now();
  try {
    await test(browser, problems);
    assert.deepEqual(problems, [], 'no console errors, page errors or failed requests');
    console.log(`ok   ${name} (${Date.now() - t0} ms)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.stack || e}`);
    if (problems.length) console.log(problems.join('\n'));
  } finally {
    await browser.close();
  }
}
server.close();
console.log(failed ? `${failed} browser test(s) failed` : 'every browser test passed');
process.exit(failed ? 1 : 0);
