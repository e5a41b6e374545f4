// Figures of the game page in headless Chromium (a benchmark, not a test):
//   node web/test/measure.mjs PAGE_DIR
// the download gzipped, the time from navigation to the first menu frame, and level 4's
// frame rate at 1280x720 and 640x360 while its bot plays.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch } from './chromium.mjs';
import { serve } from '../serve.mjs';

const pageDir = process.argv[2];
if (!pageDir) {
  console.error('usage: node web/test/measure.mjs PAGE_DIR');
  process.exit(2);
}
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

let raw = 0, packed = 0;
for (const name of readdirSync(pageDir).sort()) {
  const data = readFileSync(join(pageDir, name));
  const gz = gzipSync(data).length;
  raw += data.length;
  packed += gz;
  console.log(`${name.padEnd(12)} ${mb(data.length).padStart(9)}  gzipped ${mb(gz).padStart(9)}`);
}
console.log(`download     ${mb(raw).padStart(9)}  gzipped ${mb(packed).padStart(9)}`);

const { server, url } = await serve(pageDir, 0);
try {
  const firsts = [];
  for (let i = 0; i < 5; i++) {
    const context = await launch({ viewport: { width: 1280, height: 720 } });
    const page = context.pages()[0];
    await page.goto(url);
    await page.waitForFunction(() => window.marlowickPage?.firstFrameMs !== null, null, { timeout: 30000 });
    firsts.push(await page.evaluate(() => window.marlowickPage.firstFrameMs));
    await context.close();
  }
  console.log(`first menu frame after navigation: median ${median(firsts).toFixed(0)} ms (${firsts.map((t) => t.toFixed(0)).join(', ')})`);

  for (const [width, height] of [[1280, 720], [640, 360]]) {
    const context = await launch({ viewport: { width, height } });
    const page = context.pages()[0];
    await page.goto(url + '?scene=4&bot=1');
    await page.waitForFunction(() => window.marlowickPage?.frames > 0, null, { timeout: 30000 });
    await page.waitForTimeout(8000);  // past the mission panel: the roller at work
    const rates = [];
    for (let i = 0; i < 4; i++) {
      const [f0, t0] = await page.evaluate(() => [window.marlowickPage.frames, performance.now()]);
      await page.waitForTimeout(5000);
      const [f1, t1] = await page.evaluate(() => [window.marlowickPage.frames, performance.now()]);
      rates.push(((f1 - f0) * 1000) / (t1 - t0));
    }
    console.log(`level 4 at ${width}x${height}: ${rates.map((r) => r.toFixed(1)).join(', ')} fps (5 s each)`);
    await context.close();
  }
} finally {
  server.close();
}
