// The game page in headless Chromium, played as a person would: node web/test/browser_test.mjs PAGE_DIR
//   the menu draws; MORE APPS opens its store page in a new tab; a click on PLAY opens the shop; level 4's bot wins in the page and the win is
//   still stored after a reload; a second tab waits while the first plays and then finds the
//   win; on a phone-sized touch screen the gas pad drives the roller.
import { launch } from './chromium.mjs';
import { serve } from '../serve.mjs';

const pageDir = process.argv[2];
if (!pageDir) {
  console.error('usage: node web/test/browser_test.mjs PAGE_DIR');
  process.exit(2);
}
const { server, url } = await serve(pageDir, 0);
const results = [];

function check(ok, what) {
  if (!ok) throw new Error(what);
}

// Opens the page; resolves once the game has shown `frames` frames.
async function open(page, query = '', frames = 1) {
  await page.goto(url + query);
  await waitFrames(page, frames);
}
async function waitFrames(page, frames, timeout = 30000) {
  await page.waitForFunction((n) => window.marlowickPage?.frames >= n, frames, { timeout, polling: 50 });
}
const inspect = (page, path) => page.evaluate((p) => window.marlowickPage.inspect(p), path);
const settings = (page) =>
  page.evaluate(() => {
    try {
      return JSON.parse(new TextDecoder().decode(Module.FS.readFile('/progress/settings.json')));
    } catch {
      return null;
    }
  });
const levelFourPaid = (s) => s !== null && ((s.rewardsPaid ?? 0) & (1 << 4)) !== 0;

// Distinct colours of a screenshot, counted in a blank page's 2D canvas.
async function colours(context, png) {
  const blank = await context.newPage();
  try {
    return await blank.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      const seen = new Set();
      for (let i = 0; i < px.length; i += 4) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      return seen.size;
    }, png.toString('base64'));
  } finally {
    await blank.close();
  }
}

async function test(name, body) {
  const start = Date.now();
  try {
    await body();
    results.push([name, true]);
    console.log(`ok   ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push([name, false]);
    console.log(`FAIL ${name}: ${e.message.split('\n')[0]}`);
  }
}

function watchConsole(page, lines) {
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('page error: ' + e.message));
}

const desktop = await launch({ viewport: { width: 1280, height: 720 } });
try {
  const page = desktop.pages()[0] ?? (await desktop.newPage());
  const log = [];
  watchConsole(page, log);

  await test('the menu draws', async () => {
    await open(page, '', 30);
    check((await inspect(page)).scene === 0, 'the menu is not the scene');
    check((await page.evaluate(() => document.activeElement?.id)) === 'canvas', 'the keys do not go to the game');
    const n = await colours(desktop, await page.screenshot());
    check(n >= 200, `the menu shows only ${n} colours`);
    // The canvas follows the window, and the game its canvas.
    await page.setViewportSize({ width: 800, height: 450 });
    await page.waitForFunction(() => window.marlowickPage.inspect('').size[0] === 800, null, { timeout: 5000 });
    check((await page.evaluate(() => [canvas.width, canvas.height])).join() === '800,450', 'the canvas kept its size');
    await page.setViewportSize({ width: 1280, height: 720 });
    await page.waitForFunction(() => window.marlowickPage.inspect('').size[0] === 1280, null, { timeout: 5000 });
  });

  await test('MORE APPS opens the store in a new tab', async () => {
    // Recorded, not followed: the store is not on this machine.
    await page.evaluate(() => {
      window.opened = [];
      window.open = (...args) => (window.opened.push(args), null);
    });
    const more = await inspect(page, 'moreapps');
    check(more.page, 'no MORE APPS button on the screen');
    await page.mouse.click(more.page[0], more.page[1]);
    await page.waitForFunction(() => window.opened.length > 0, null, { timeout: 5000 });
    const [[address, target]] = await page.evaluate(() => window.opened);
    check(target === '_blank' && /^https:\/\//.test(address), `opened ${address} in ${target}`);
  });

  await test('PLAY opens the shop', async () => {
    const play = await inspect(page, 'play');
    check(play.page, 'no PLAY button on the screen');
    await page.mouse.click(play.page[0], play.page[1]);
    await page.waitForFunction(() => window.marlowickPage.inspect('').scene === 1, null, { timeout: 10000 });
  });

  await test('level 4\'s bot wins, and the win is stored over a reload', async () => {
    await page.setViewportSize({ width: 640, height: 360 });  // the bot plays in real time
    await open(page, '?scene=4&bot=1');
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    check(size[0] === 640 && size[1] === 360, 'the canvas does not follow the window: ' + size);
    check(!levelFourPaid(await settings(page)), 'level 4 was paid before its bot played');
    await page.waitForFunction(
      () => {
        try {
          const s = JSON.parse(new TextDecoder().decode(Module.FS.readFile('/progress/settings.json')));
          return (s.rewardsPaid & 16) !== 0;
        } catch {
          return false;
        }
      },
      null,
      { timeout: 240000, polling: 250 });
    // The save that holds the win starts a copy to the browser's storage at once, or right
    // after the copy under way: it is there once no copy is due, or two more have finished.
    const stores = await page.evaluate(() => window.marlowickPage.stores);
    await page.waitForFunction((n) => !window.marlowickPage.storing() || window.marlowickPage.stores >= n + 2, stores,
      { timeout: 10000 });
    await page.setViewportSize({ width: 1280, height: 720 });
    await open(page, '');
    const s = await settings(page);
    check(levelFourPaid(s), 'after the reload the win is gone: ' + JSON.stringify(s));
  });

  await test('a second tab waits while the first plays, then finds the win', async () => {
    const second = await desktop.newPage();
    watchConsole(second, log);
    await second.goto(url);
    await second.waitForFunction(() => document.body.dataset.state === 'elsewhere', null, { timeout: 10000 });
    await second.waitForTimeout(500);
    check((await second.evaluate(() => window.marlowickPage.frames)) === 0, 'the second tab runs the game too');
    await page.close();  // the first tab goes: the second one starts, with what the first stored
    await waitFrames(second, 1);
    check(levelFourPaid(await settings(second)), 'the second tab does not see the win');
    await second.close();
  });

  const failed = results.some(([, ok]) => !ok);
  if (failed) console.log('--- page console (last 40 lines)\n' + log.slice(-40).join('\n'));
} finally {
  await desktop.close();
}

const phone = await launch({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
try {
  const page = phone.pages()[0] ?? (await phone.newPage());
  const log = [];
  watchConsole(page, log);
  await test('on a phone-sized touch screen the gas pad drives the roller', async () => {
    await open(page, '?scene=4');
    const size = await page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]);
    check(size[0] === size[2] * 2 && size[1] === size[3] * 2, 'the canvas does not follow the pixel ratio: ' + size);
    const start = await inspect(page, 'Mission/MD/LSB');
    check(start.page, 'no START button on the screen');
    await page.touchscreen.tap(start.page[0], start.page[1]);
    // The start brings the roller in, then its pads; the level runs once they are there.
    await page.waitForFunction(() => window.marlowickPage.inspect('Roller').active && window.marlowickPage.inspect('Pads/Gas').page,
      null, { timeout: 20000 });
    await page.waitForTimeout(1000);
    const gas = (await inspect(page, 'Pads/Gas')).page;
    const before = (await inspect(page, 'Roller')).world;
    const cdp = await phone.newCDPSession(page);
    const point = [{ x: gas[0], y: gas[1], id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await page.waitForTimeout(2500);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const after = (await inspect(page, 'Roller')).world;
    const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    check(moved > 1, `the roller moved ${moved.toFixed(2)} m while the gas pad was held`);
  });
  if (results.at(-1)[1] === false) console.log('--- page console (last 40 lines)\n' + log.slice(-40).join('\n'));
} finally {
  await phone.close();
}

server.close();
const passed = results.filter(([, ok]) => ok).length;
console.log(`browser: ${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
