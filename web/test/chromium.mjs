// Headless Chromium for the page tests: Debian's chromium found on PATH (or $CHROMIUM), a
// fresh profile each launch, no traffic of its own to the network.
import { chromium } from 'playwright-core';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';

export function findChromium() {
  const names = process.env.CHROMIUM ? [process.env.CHROMIUM] : ['chromium', 'chromium-browser'];
  for (const name of names) {
    const candidates = name.includes('/') ? [name] : (process.env.PATH || '').split(delimiter).map((d) => join(d, name));
    for (const file of candidates) {
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (tools/web/install-deps.sh installs Debian\'s); or set CHROMIUM');
}

const root = process.getuid?.() === 0;

/// A browser context on a fresh profile; `close()` ends the browser and removes the profile.
export async function launch(contextOptions = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'marlowick-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync',
    // WebGL 2 on the software rasterizer, without a warning per context.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  ];
  if (root) args.push('--no-sandbox');  // Chromium refuses to start as root with its sandbox
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: !root,
    args,
    ...contextOptions,
  });
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return context;
}
