// Shared by the browser test and the browser benchmark: Debian's chromium
// launched headless, a phone's viewport, and real touches through DevTools.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const SITE = process.env.VOSKET_SITE || path.resolve(__dirname, '../../build-web/site');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
// A mid-range phone held upright.
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vosket-chromium-'));
  const args = [
    '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--user-data-dir=' + userDataDir,
    // No GPU here: WebGL runs on the software rasteriser, as a phone's GPU would draw.
    '--enable-unsafe-swiftshader',
  ];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (typeof process.geteuid === 'function' && process.geteuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: false, args, defaultViewport: null, protocolTimeout: 120000,
    ignoreDefaultArgs: ['--enable-automation'],
  });
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, close };
}

async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  const cdp = await page.createCDPSession();
  const log = [];
  page.on('console', (m) => log.push(m.type() + ' ' + m.text()));
  page.on('pageerror', (e) => log.push('pageerror ' + e.message));
  return { page, cdp, log };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Real touch events, as a phone's screen sends them (CSS pixels).
async function touches(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 6, radiusY: 6, force: 1 })),
  });
}

async function tap(cdp, x, y) {
  await touches(cdp, 'touchStart', [{ x, y, id: 1 }]);
  await sleep(80);
  await touches(cdp, 'touchEnd', []);
  await sleep(80);
}

// Two fingers on a horizontal line through (x, y), from d0 to d1 apart.
async function pinch(cdp, x, y, d0, d1, steps = 12) {
  const at = (d) => [{ x: x - d / 2, y, id: 1 }, { x: x + d / 2, y, id: 2 }];
  await touches(cdp, 'touchStart', at(d0));
  for (let i = 1; i <= steps; ++i) {
    await sleep(34);
    await touches(cdp, 'touchMove', at(d0 + ((d1 - d0) * i) / steps));
  }
  await sleep(50);
  await touches(cdp, 'touchEnd', []);
  await sleep(80);
}

const dump = (page) => page.evaluate(() => window.vosket.dump());

// Waits for the game's state to pass a test; the last state on a timeout.
async function waitForState(page, test, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  let state = null;
  for (;;) {
    state = await dump(page).catch(() => null);
    if (state && test(state)) return state;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what + '; last state: ' + JSON.stringify(state));
    await sleep(100);
  }
}

async function tapControl(page, cdp, name) {
  const box = await page.evaluate((n) => window.vosket.locate(n), name);
  if (!box) throw new Error('no control ' + name + ' on the page');
  await tap(cdp, box.x, box.y);
  return box;
}

module.exports = { SITE, CHROMIUM, PHONE, launch, phonePage, sleep, touches, tap, pinch, dump, waitForState, tapControl };
