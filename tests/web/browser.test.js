// The browser build played in Debian's chromium on a phone's viewport, with
// real touch events: the logo, the stage, the store, a pinch, a firewood
// throw, progress across a reload, a frame that is the game; and a page that
// stays plain and useful when its files or its storage fail.
'use strict';
const assert = require('node:assert/strict');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const nodeTest = require('node:test');
const { listen } = require('./server');
const S = require('./support');

const ARTIFACTS = path.resolve(S.SITE, '..', 'test-artifacts');
let server;
let url;
let chrome;
let game; // the phone page that plays through the tests in order
const { before, after } = nodeTest;

// The phone page anew, on the stage of a first visit, as the first test
// leaves it: the page before it is closed first (whatever it was doing),
// and the site's storage and service worker are cleared.
async function freshGame() {
  if (game) {
    fs.appendFileSync(path.join(ARTIFACTS, 'console.txt'), game.log.join('\n') + '\n');
    await game.page.close().catch(() => {});
  }
  game = await S.phonePage(chrome.browser);
  await game.cdp.send('Storage.clearDataForOrigin', { origin: new URL(url).origin, storageTypes: 'all' });
  await game.page.goto(url, { waitUntil: 'load' });
  await game.page.evaluate(() => window.vosket.ready);
  await S.waitForState(game.page, (s) => s.scene === 'STAGE', 40000, 'the stage on a fresh page');
}

// The tests play on in order on one page; a test that fails leaves it as
// it was then, so the next test starts on a fresh page: one failure fails
// one test, not those after it.
let broken = false;
function test(name, fn) {
  nodeTest.test(name, async (t) => {
    if (broken) {
      broken = false;
      await freshGame();
    }
    try {
      await fn(t);
    } catch (e) {
      broken = true;
      throw e;
    }
  });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(S.SITE, 'index.html')), 'no site at ' + S.SITE + ' (make web)');
  ({ server, url } = await listen(S.SITE));
  chrome = await S.launch();
  game = await S.phonePage(chrome.browser);
  fs.mkdirSync(ARTIFACTS, { recursive: true });
  fs.rmSync(path.join(ARTIFACTS, 'console.txt'), { force: true });
});

after(async () => {
  if (game) fs.appendFileSync(path.join(ARTIFACTS, 'console.txt'), game.log.join('\n') + '\n');
  if (chrome) await chrome.close();
  if (server) server.close();
});

test('the logo plays, then the stage arrives', async () => {
  const { page } = game;
  await page.goto(url, { waitUntil: 'load' });
  await page.evaluate(() => window.vosket.ready);
  // The movie plays in the page's video element while the intro is current.
  await page.waitForFunction(() => {
    const v = document.getElementById('movie');
    return !v.hidden && !v.paused && v.currentTime > 0.3;
  }, { timeout: 20000 });
  const during = await S.dump(page);
  assert.equal(during.scene, 'CI');
  const movieSeconds = await page.evaluate(() => document.getElementById('movie').duration);
  const started = Date.now();
  const stage = await S.waitForState(page, (s) => s.scene === 'STAGE', 40000, 'the stage');
  assert.ok((Date.now() - started) / 1000 > movieSeconds * 0.5, 'the stage came before the movie was over');
  assert.equal(await page.evaluate(() => document.getElementById('movie').hidden), true);
  assert.equal(stage.popups.length, 0);
  // The game told the page of each moment as it came.
  const marks = await page.evaluate(() => {
    const at = {};
    for (const m of performance.getEntriesByType('mark')) if (!(m.name in at)) at[m.name] = m.startTime;
    return at;
  });
  assert.ok(marks['vosket:movie-play'] < marks['vosket:movie-end'], JSON.stringify(marks));
  assert.ok(marks['vosket:movie-end'] <= marks['vosket:stage'], JSON.stringify(marks));
  // No notice or warning on a page that works.
  assert.equal(await page.evaluate(() => document.getElementById('notice').hidden), true);
  assert.equal(await page.evaluate(() => document.getElementById('warning').hidden), true, game.log.join('\n'));
  assert.equal(await page.evaluate(() => window.vosket.storage()), 'idb');
});

test('the canvas fills the viewport at 9:16 with every device pixel up to 1080x1920, a quarter of them drawn by the software target where WebGL runs on the CPU', async () => {
  const box = await game.page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    // A canvas answers only for the kind of context it already has.
    const context = c.getContext('2d') ? '2d' : 'webgl';
    return { left: r.left, top: r.top, width: r.width, height: r.height, w: c.width, h: c.height, context, target: window.vosket.target() };
  });
  assert.ok(Math.abs(box.width - S.PHONE.width) < 1, JSON.stringify(box));
  assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, JSON.stringify(box));
  assert.ok(Math.abs(box.top - (S.PHONE.height - box.height) / 2) < 1, 'centred: ' + JSON.stringify(box));
  // 412 CSS pixels at 2.625 would be 1081.5: held to 1080x1920, or to
  // 540x960 where WebGL runs on the CPU (as it does in these tests).
  const cpu = /swiftshader|llvmpipe|softpipe|swrast|software rasterizer/i.test(box.target.renderer);
  assert.equal(box.target.fewerPixels, cpu, JSON.stringify(box));
  assert.deepEqual([box.w, box.h], cpu ? [540, 960] : [1080, 1920]);
  assert.deepEqual([box.target.width, box.target.height], [box.w, box.h]);
  assert.equal(box.target.softTarget, cpu, JSON.stringify(box));
  assert.equal(box.context, cpu ? '2d' : 'webgl', JSON.stringify(box));
});

const isOpen = (s, name) => s.popups.some((p) => p.endsWith('.' + name));

test('the address chooses how the canvas is drawn, as the desktop\'s --renderer: WebGL, the software target, or the game\'s own choice', async () => {
  for (const [query, soft, size] of [['?renderer=gpu', false, [1080, 1920]], ['?renderer=soft', true, [1080, 1920]], ['?renderer=vulkan', null, null]]) {
    const { context, page } = await freshPage();
    try {
      await page.goto(url + query, { waitUntil: 'load' });
      await page.evaluate(() => window.vosket.ready);
      const target = await page.waitForFunction(() => window.vosket.target(), { timeout: 20000 }).then((h) => h.jsonValue());
      const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
      // Anything else is the game's own choice, as without a choice.
      const cpu = /swiftshader|llvmpipe|softpipe|swrast|software rasterizer/i.test(target.renderer);
      assert.equal(target.softTarget, soft === null ? cpu : soft, query + ' ' + JSON.stringify(target));
      assert.deepEqual(canvas, size || (cpu ? [540, 960] : [1080, 1920]), query);
    } finally {
      await context.close();
    }
  }
});

test('a tap on the Store button opens the store; its close button closes it', async () => {
  const { page, cdp } = game;
  await S.tapControl(page, cdp, 'btn_store');
  await S.waitForState(page, (s) => isOpen(s, 'UIPopupStore'), 5000, 'the store');
  await S.tapControl(page, cdp, 'btn_close');
  await S.waitForState(page, (s) => !isOpen(s, 'UIPopupStore'), 5000, 'the store to close');
});

test('Escape and the browser\'s back button are the back key: the quit question', async () => {
  const { page, cdp } = game;
  await page.keyboard.press('Escape');
  await S.waitForState(page, (s) => isOpen(s, 'UIPopupMsgBox'), 5000, 'the quit question');
  await S.tapControl(page, cdp, 'btn_cancel');
  await S.waitForState(page, (s) => s.popups.length === 0, 5000, 'the question to close');
  await page.goBack();
  await S.waitForState(page, (s) => isOpen(s, 'UIPopupMsgBox'), 5000, 'the quit question from the back button');
  assert.equal(await page.evaluate(() => location.pathname), '/', 'the back button left the game');
  await S.tapControl(page, cdp, 'btn_cancel');
  await S.waitForState(page, (s) => s.popups.length === 0, 5000, 'the question to close');
});

test('two fingers pinch the view', async () => {
  const { page, cdp } = game;
  const before = await S.dump(page);
  assert.equal(before.zoom, 1);
  await S.pinch(cdp, S.PHONE.width / 2, S.PHONE.height / 2, 80, 320);
  const after = await S.waitForState(page, (s) => s.zoom > 1.05, 3000, 'a zoom');
  assert.ok(after.zoom <= 2);
  await S.pinch(cdp, S.PHONE.width / 2, S.PHONE.height / 2, 320, 60);
  await S.waitForState(page, (s) => s.zoom < after.zoom, 3000, 'the zoom to come back');
});

test('a firewood throw adds fuel', async () => {
  const { page, cdp } = game;
  await S.tapControl(page, cdp, 'btn_firewood');
  const ready = await S.waitForState(page, (s) => s.firewood.some((w) => w.ready), 30000, 'a ready slot');
  const slot = ready.firewood.findIndex((w) => w.ready);
  const fuel = (await S.dump(page)).remainFireTime;
  await S.tapControl(page, cdp, 'img_wood_' + (slot + 1));
  const after = await S.waitForState(page, (s) => !s.firewood[slot].ready, 3000, 'the slot to empty');
  assert.ok(after.remainFireTime > fuel + 1, 'fuel ' + fuel + ' -> ' + after.remainFireTime);
});

// Waits for a line of the game's log that matches `pattern`, after `from`.
async function logLine(pattern, from = 0, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const line = game.log.slice(from).find((l) => pattern.test(l));
    if (line) return line;
    if (Date.now() > end) throw new Error('no log line ' + pattern + ' in:\n' + game.log.slice(from).join('\n'));
    await S.sleep(100);
  }
}

async function pickWith(answer) {
  const { page, cdp } = game;
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }), S.tapControl(page, cdp, 'btn_camera')]);
  assert.equal(chooser.isMultiple(), false);
  await answer(chooser);
}

test('the photo button opens the phone\'s picker: cancel, a file that is no picture, a picture that burns', async () => {
  const { page, cdp } = game;
  let from = game.log.length;
  await pickWith((c) => c.cancel());
  await S.sleep(500);
  assert.ok(!game.log.slice(from).some((l) => /Image path/.test(l)), 'a cancelled pick reports nothing');

  const notPicture = path.join(ARTIFACTS, 'not-a-picture.png');
  fs.writeFileSync(notPicture, 'this is text, not a picture');
  from = game.log.length;
  await pickWith((c) => c.accept([notPicture]));
  const bad = await logLine(/INFO Image path: \/tmp\/vosket-pick-\d+$/, from);
  await logLine(/INFO Couldn't load texture from \/tmp\/vosket-pick-/, from);

  from = game.log.length;
  await pickWith((c) => c.accept([path.join(S.SITE, 'icons', 'icon-192.png')]));
  const good = await logLine(/INFO Image path: \/tmp\/vosket-pick-\d+$/, from);
  assert.notEqual(good, bad);
  await S.sleep(500);
  assert.ok(!game.log.slice(from).some((l) => /Couldn't load texture/.test(l)), game.log.slice(from).join('\n'));
  // The picture burns: while it does, the photo button only says so.
  await S.tapControl(page, cdp, 'btn_gallery');
  await S.sleep(1000);
  await S.tapControl(page, cdp, 'btn_camera');
  await S.waitForState(page, (s) => isOpen(s, 'UIPopupMsgBox'), 5000, 'the message that a picture burns');
  await S.tapControl(page, cdp, 'btn_confirm');
  await S.waitForState(page, (s) => s.popups.length === 0, 5000, 'the message to close');
});

test('a screenshot goes to the share sheet: shared shows the box, closed or failed shows none', async () => {
  const { page, cdp } = game;
  await page.evaluate(() => {
    window.shares = [];
    window.shareAnswer = 'ok';
    navigator.canShare = (data) => !!(data && data.files && data.files.length);
    navigator.share = async (data) => {
      const f = data.files[0];
      window.shares.push({ title: data.title, text: data.text, name: f.name, type: f.type, size: f.size });
      if (window.shareAnswer === 'abort') throw new DOMException('closed', 'AbortError');
      if (window.shareAnswer === 'throw') throw new TypeError('broken');
    };
  });
  let from = game.log.length;
  await S.tapControl(page, cdp, 'btn_view');
  await logLine(/INFO Media Share result: Shared share sheet/, from);
  await S.waitForState(page, (s) => isOpen(s, 'UIPopupMsgBox'), 5000, 'the shared box');
  const [shared] = await page.evaluate(() => window.shares);
  assert.match(shared.name, /^\d+_\d+\.jpg$/);
  assert.equal(shared.type, 'image/jpeg');
  assert.ok(shared.size > 20000, 'a whole picture: ' + shared.size);
  assert.equal(shared.title, 'Vossket Picture');
  assert.equal(shared.text, 'My vossket picture.');
  await S.sleep(400);  // a result box takes no tap in its first 0.3 s
  await S.tapControl(page, cdp, 'btn_confirm');
  await S.waitForState(page, (s) => s.popups.length === 0, 5000, 'the box to close');

  for (const answer of ['abort', 'throw']) {
    await page.evaluate((a) => { window.shareAnswer = a; }, answer);
    from = game.log.length;
    await S.tapControl(page, cdp, 'btn_view');
    await logLine(/INFO Media Share result: NotShared/, from);
    await S.sleep(500);
    assert.deepEqual((await S.dump(page)).popups, [], answer + ': no shared box');
  }
});

test('a screenshot is let go once shared or downloaded; without a share sheet the note says it downloaded', async () => {
  const { page, cdp } = game;
  await cdp.send('Page.setDownloadBehavior', { behavior: 'deny' });
  await page.evaluate(() => {
    window.links = { made: 0, revoked: 0 };
    const make = URL.createObjectURL.bind(URL);
    const revoke = URL.revokeObjectURL.bind(URL);
    URL.createObjectURL = (blob) => { window.links.made++; return make(blob); };
    URL.revokeObjectURL = (u) => { window.links.revoked++; revoke(u); };
    window.shareAnswer = 'ok';
  });
  const albumFiles = (dir) => page.evaluate((d) => FS.readdir(d).filter((n) => n !== '.' && n !== '..'), dir);
  let album = null;
  for (const sheet of [true, false]) {
    await page.evaluate((on) => { navigator.canShare = () => on; }, sheet);
    const from = game.log.length;
    await S.tapControl(page, cdp, 'btn_view');
    const saved = await logLine(/INFO Media save result: True /, from);
    album = saved.slice(saved.indexOf('True ') + 5).replace(/\/[^/]*$/, '');
    const name = saved.slice(saved.lastIndexOf('/') + 1);
    await logLine(sheet ? /INFO Media Share result: Shared share sheet/ : /INFO Media Share result: Unknown download/, from);
    const state = await S.waitForState(page, (s) => sheet ? isOpen(s, 'UIPopupMsgBox') : s.note !== '', 5000, 'the answer shown');
    if (sheet) {
      await S.sleep(400);  // a result box takes no tap in its first 0.3 s
      await S.tapControl(page, cdp, 'btn_confirm');
      await S.waitForState(page, (s) => s.popups.length === 0, 5000, 'the box to close');
    } else {
      assert.equal(state.note, 'Screenshot downloaded: ' + name);
    }
    assert.deepEqual(await albumFiles(album), [], 'the picture\'s file is let go');
  }
  await S.sleep(1500);
  const links = await page.evaluate(() => window.links);
  assert.equal(links.made, 1, 'the download made one link');
  assert.equal(links.revoked, links.made, 'and let it go');
  await cdp.send('Page.setDownloadBehavior', { behavior: 'default' });
});

test('the stage on screen is the game, not a blank or black canvas', async () => {
  const { page } = game;
  const png = await page.screenshot({ type: 'png' });
  fs.writeFileSync(path.join(ARTIFACTS, 'stage.png'), png);
  const stats = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const r = document.getElementById('canvas').getBoundingClientRect();
    const scale = img.width / window.innerWidth;
    const w = Math.floor(r.width * scale);
    const h = Math.floor(r.height * scale);
    const c = new OffscreenCanvas(w, h);
    const g = c.getContext('2d');
    g.drawImage(img, r.left * scale, r.top * scale, w, h, 0, 0, w, h);
    const px = g.getImageData(0, 0, w, h).data;
    const colours = new Set();
    let lit = 0;
    let warm = 0;
    for (let i = 0; i < px.length; i += 4) {
      const [R, G, B] = [px[i], px[i + 1], px[i + 2]];
      if (R + G + B > 30) lit++;
      if (R > 200 && G > 90 && B < 140 && R > B + 80) warm++;
      colours.add((R >> 3) << 10 | (G >> 3) << 5 | (B >> 3));
    }
    const n = px.length / 4;
    return { lit: lit / n, warm: warm / n, colours: colours.size };
  }, png.toString('base64'));
  assert.ok(stats.lit > 0.5, 'mostly dark or blank: ' + JSON.stringify(stats));
  assert.ok(stats.colours > 300, 'too few colours for the night scene: ' + JSON.stringify(stats));
  assert.ok(stats.warm > 0.002, 'no fire to be seen: ' + JSON.stringify(stats));
});

test('a resized viewport gets a canvas of its new size, still drawn: the fire on the night', async () => {
  const { page } = game;
  // What the canvas shows, read back from whichever context it has.
  const look = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const g = c.getContext('2d');
    let px;
    if (g) px = g.getImageData(0, 0, c.width, c.height).data;
    else {
      const copy = new OffscreenCanvas(c.width, c.height).getContext('2d');
      copy.drawImage(c, 0, 0);
      px = copy.getImageData(0, 0, c.width, c.height).data;
    }
    let lit = 0;
    let warm = 0;
    for (let i = 0; i < px.length; i += 4) {
      if (px[i] + px[i + 1] + px[i + 2] > 30) lit++;
      if (px[i] > 200 && px[i + 1] > 90 && px[i + 2] < 140 && px[i] > px[i + 2] + 80) warm++;
    }
    return { w: c.width, h: c.height, target: window.vosket.target(), lit: lit / (px.length / 4), warm: warm / (px.length / 4) };
  });
  try {
    for (const viewport of [{ ...S.PHONE, width: 300, height: 600, deviceScaleFactor: 1 }, S.PHONE]) {
      await page.setViewport(viewport);
      const width = Math.min(viewport.width, (viewport.height * 9) / 16) * viewport.deviceScaleFactor;
      const seen = await page.waitForFunction((w) => {
        const t = window.vosket.target();
        return t && Math.abs(t.width - Math.min(w, t.fewerPixels ? 540 : 1080)) <= 1 && document.getElementById('canvas').width === t.width;
      }, { timeout: 5000 }, width).then(() => true, () => false);
      await S.sleep(300);
      const now = await look();
      assert.ok(seen, 'the canvas did not follow the viewport: ' + JSON.stringify(now));
      assert.deepEqual([now.target.width, now.target.height], [now.w, now.h]);
      assert.ok(now.lit > 0.5 && now.warm > 0.002, JSON.stringify(now));
    }
  } finally {
    await page.setViewport(S.PHONE);
  }
});

// What the page's sound does over a second: the audio callbacks that ran and
// how many of them put out anything but silence.
async function soundForASecond(page) {
  return page.evaluate(async () => {
    const node = Module.SDL2.audio.scriptProcessorNode;
    if (!window.heard) {
      window.heard = { calls: 0, loud: 0 };
      const mix = node.onaudioprocess;
      node.onaudioprocess = (e) => {
        mix(e);
        heard.calls++;
        if (e.outputBuffer.getChannelData(0).some((v) => v !== 0)) heard.loud++;
      };
    }
    const from = { ...heard };
    await new Promise((r) => setTimeout(r, 1000));
    return { state: Module.SDL2.audioContext.state, calls: heard.calls - from.calls, loud: heard.loud - from.loud };
  });
}

test('a hidden page is silent at once, and its sound comes back when it is seen', async () => {
  const { page } = game;
  const playing = await soundForASecond(page);
  assert.equal(playing.state, 'running');
  assert.ok(playing.loud > 0, 'the stage makes no sound to begin with: ' + JSON.stringify(playing));
  const other = await chrome.browser.newPage();
  try {
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden, { timeout: 5000 });
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', { timeout: 1000 });
    const hidden = await soundForASecond(page);
    assert.equal(hidden.loud, 0, 'sound while hidden: ' + JSON.stringify(hidden));
  } finally {
    await other.close();
  }
  await page.bringToFront();
  await page.waitForFunction(() => !document.hidden, { timeout: 5000 });
  const back = await soundForASecond(page);
  assert.equal(back.state, 'running');
  assert.ok(back.loud > 0, 'no sound once seen again: ' + JSON.stringify(back));
});

// The store writes at most once a second and the stage saves every second,
// so the second of two quick option changes is still waiting when the page
// goes: leaving must carry it over, even when the browser drops the
// IndexedDB writes of a page that is going (as a busy machine does; here
// IndexedDB refuses every transaction from the changes on).
test('a reload right after two option changes keeps them both', async () => {
  const { page, cdp } = game;
  await S.waitForState(page, (s) => s.popups.length === 0, 5000, 'no popup');
  await S.tapControl(page, cdp, 'btn_settings');
  await S.waitForState(page, (s) => isOpen(s, 'UIPopupOption'), 5000, 'the options');
  await S.sleep(600);
  const before = (await S.dump(page)).prefs.Option;
  for (const [dropped, button] of [[false, 'btn_Music'], [true, 'btn_Sound']]) {
    if (dropped) {
      await page.evaluate(() => {
        IDBDatabase.prototype.transaction = function () { throw new DOMException('dropped for the test', 'AbortError'); };
      });
    }
    await S.tapControl(page, cdp, button);
  }
  const changed = (await S.dump(page)).prefs.Option;
  assert.notEqual(changed, before);
  await page.reload({ waitUntil: 'load' });
  await page.evaluate(() => window.vosket.ready);
  const after = await S.waitForState(page, (s) => s.scene === 'STAGE', 40000, 'the stage after the reload');
  assert.equal(after.prefs.Option, changed);
  // Once IndexedDB holds what the journal carried, the journal goes.
  await page.waitForFunction(() => localStorage.getItem('vosket-save') === null, { timeout: 10000 });
  // The warning of the refused writes went with the page that saw them.
  assert.equal(await page.evaluate(() => document.getElementById('warning').hidden), true);
});

test('a reload keeps PlayDone and the happy points, and starts as a restart does', async () => {
  const { page } = game;
  const before = await S.dump(page);
  assert.equal(before.prefs.PlayDone, '1');
  // Leaving the page writes the progress at once.
  await page.reload({ waitUntil: 'load' });
  await page.evaluate(() => window.vosket.ready);
  const after = await S.waitForState(page, (s) => s.scene === 'STAGE', 40000, 'the stage after the reload');
  assert.equal(after.prefs.PlayDone, '1');
  assert.equal(after.happyPoint, before.happyPoint);
  assert.equal(after.prefs.HappyPoint, before.prefs.HappyPoint);
  // Every start after the first begins with the fire out.
  assert.equal(after.fireOff, true);
  assert.ok(after.prevGameTime > 0, 'the last visit\'s play time is kept');
});

test('installable: chromium reports no installability error', async () => {
  const { installabilityErrors } = await game.cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
});

test('after a first visit, a reload with the network offline plays', async () => {
  const { page } = game;
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  try {
    await page.reload({ waitUntil: 'load' });
    await page.evaluate(() => window.vosket.ready);
    await S.waitForState(page, (s) => s.scene === 'STAGE', 40000, 'the stage offline');
    assert.equal(await page.evaluate(() => document.getElementById('notice').hidden), true);
  } finally {
    await page.setOfflineMode(false);
  }
});

// A second build of the site made from the first without compiling: the same
// files under another build key (the page, the service worker's key and its
// digest of the page), as a host holds it once a new build is published.
function nextBuild(site, dir) {
  const digest = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
  const old = fs.readFileSync(path.join(site, 'build.txt'), 'utf8').trim();
  const key = digest('after ' + old).slice(0, 16);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(site, dir, { recursive: true });
  const oldPage = fs.readFileSync(path.join(site, 'index.html'));
  const page = oldPage.toString('utf8').split(old).join(key);
  fs.writeFileSync(path.join(dir, 'index.html'), page);
  const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8').split(old).join(key).split(digest(oldPage)).join(digest(page));
  fs.writeFileSync(path.join(dir, 'sw.js'), worker);
  fs.writeFileSync(path.join(dir, 'build.txt'), key + '\n');
  return { old, key };
}

test('a new build is played at the second start after it is served, the progress kept', async () => {
  const next = path.join(ARTIFACTS, 'next-build');
  const { old, key } = nextBuild(S.SITE, next);
  const host = await listen(S.SITE);
  const context = await chrome.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(S.PHONE);
    const start = async () => {
      await page.goto(host.url, { waitUntil: 'load' });
      await page.evaluate(() => window.vosket.ready);
      const state = await S.waitForState(page, (s) => s.scene === 'STAGE', 40000, 'the stage');
      return { build: await page.evaluate(() => window.vosket.build), prefs: state.prefs };
    };
    const kept = () => page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('vosket-')).sort());
    const first = await start();
    assert.equal(first.build, old);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async (k) => (await caches.keys()).includes(k), { timeout: 30000, polling: 250 }, 'vosket-' + old);

    host.server.serve(next);
    // The first start after the new build is out plays the kept one, and
    // keeps the new one meanwhile.
    const second = await start();
    assert.equal(second.build, old);
    // Chromium without a GPU may hold the check back for up to a minute
    // after the first build was kept (the page's main thread is busy with
    // every frame), so this waits longer than a player would notice.
    await page.waitForFunction(async (k) => (await caches.keys()).includes(k), { timeout: 120000, polling: 250 }, 'vosket-' + key);
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r && r.active && !r.installing && !r.waiting;
    }, { timeout: 30000, polling: 250 });

    const third = await start();
    assert.equal(third.build, key, 'the second start after the new build still plays the old one');
    for (const k of ['PlayDone', 'HappyPoint', 'Option', 'Language']) assert.equal(third.prefs[k], second.prefs[k], k);
    // Once the new build runs alone, the old one's files go.
    await page.waitForFunction(async (k) => {
      const names = (await caches.keys()).filter((n) => n.startsWith('vosket-'));
      return names.length === 1 && names[0] === k;
    }, { timeout: 10000, polling: 250 }, 'vosket-' + key);
    assert.deepEqual(await kept(), ['vosket-' + key]);
  } finally {
    await context.close();
    host.server.close();
    fs.rmSync(next, { recursive: true, force: true });
  }
});

test('the screen stays awake on the stage and lets go when the page is hidden', async () => {
  const { page } = game;
  await page.waitForFunction(() => window.vosket.wakeLockHeld(), { timeout: 5000 });
  const other = await chrome.browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden && !window.vosket.wakeLockHeld(), { timeout: 5000 });
  const hidden = await S.dump(page);
  await S.sleep(1500);
  await other.close();
  await page.bringToFront();
  await page.waitForFunction(() => !document.hidden && window.vosket.wakeLockHeld(), { timeout: 5000 });
  // Hidden, the game was paused: no game time passed meanwhile.
  const back = await S.dump(page);
  assert.ok(back.t - hidden.t < 1.0, 'game time ran while hidden: ' + hidden.t + ' -> ' + back.t);
});

// ---- bad input ----

// A fresh profile per case, so no storage or cache carries over.
async function freshPage(setup) {
  const context = await chrome.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(S.PHONE);
  if (setup) await setup(page);
  return { context, page };
}

for (const [fault, words] of [
  ['wasm-cut', /incomplete/],
  ['data-cut', /incomplete/],
  ['wasm-missing', /HTTP 404/],
  ['data-short', /incomplete/],
  ['wasm-short', /damaged/],
]) {
  test('a failed fetch (' + fault + ') shows a message with a retry, never a blank page', async () => {
    const { context, page } = await freshPage();
    try {
      await page.goto(url + 'fault/' + fault + '/', { waitUntil: 'load' });
      await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 20000 });
      const text = await page.$eval('#notice-text', (e) => e.textContent);
      assert.match(text, words);
      assert.equal(await page.$eval('#notice-button', (e) => !e.hidden && e.textContent), 'Try again');
      // The retry loads the page again (here from the same broken server).
      await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#notice-button')]);
      await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 20000 });
    } finally {
      await context.close();
    }
  });
}

// Every width the loading bar takes, in per cent, from the page's start.
const watchBar = (page) => page.evaluateOnNewDocument(() => {
  window.barWidths = [];
  document.addEventListener('DOMContentLoaded', () => {
    const bar = document.getElementById('loading-bar');
    new MutationObserver(() => window.barWidths.push(parseFloat(bar.style.width) || 0))
      .observe(bar, { attributes: true, attributeFilter: ['style'] });
  });
});

test('the loading bar fills with the bytes that arrive, from a host that compresses them', async () => {
  const { context, page } = await freshPage(watchBar);
  try {
    const encodings = {};
    page.on('response', (r) => {
      const name = new URL(r.url()).pathname.split('/').pop();
      if (/^vosket\.(wasm|data)$/.test(name)) encodings[name] = r.headers()['content-encoding'] || 'identity';
    });
    // A slow line, so that the bytes come in many pieces.
    const cdp = await page.createCDPSession();
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 4e6, uploadThroughput: 1e6 });
    await page.goto(url, { waitUntil: 'load' });
    await page.evaluate(() => window.vosket.ready);
    assert.deepEqual(encodings, { 'vosket.wasm': 'gzip', 'vosket.data': 'gzip' });
    const widths = await page.evaluate(() => window.barWidths);
    assert.ok(widths.some((w) => w > 10 && w < 90), 'the bar never stood between empty and full: ' + widths.slice(0, 20).join(' '));
    for (let i = 1; i < widths.length; ++i) assert.ok(widths[i] >= widths[i - 1], 'the bar went back: ' + widths[i - 1] + ' -> ' + widths[i]);
    assert.equal(widths[widths.length - 1], 100);
  } finally {
    await context.close();
  }
});

test('when the network stops, the loading note says what it waits for', async () => {
  const { context, page } = await freshPage(watchBar);
  try {
    await page.goto(url + 'fault/data-stall/', { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => /Waiting for the network/.test(document.getElementById('loading-text').textContent), { timeout: 15000 });
    const text = await page.$eval('#loading-text', (e) => e.textContent);
    assert.match(text, /vosket\.data \(\d+\.\d of \d+\.\d MB so far\)/);
    assert.doesNotMatch(text, /vosket\.wasm/, 'the wasm had arrived whole');
    const width = await page.$eval('#loading-bar', (e) => parseFloat(e.style.width));
    assert.ok(width > 5 && width < 95, 'the bar shows what arrived: ' + width);
    assert.equal(await page.evaluate(() => document.getElementById('notice').hidden), true, 'a slow network is no failure');
  } finally {
    await context.close();
  }
});

test('a new player speaks the first of the browser\'s languages the game has', async () => {
  for (const [languages, expected] of [[['fr-FR', 'ko-KR', 'en'], 'ko'], [['zh-TW', 'en'], 'zh-Hant'], [['de'], 'en']]) {
    const { context, page } = await freshPage((p) => p.evaluateOnNewDocument((list) => {
      Object.defineProperty(navigator, 'languages', { get: () => list });
    }, languages));
    try {
      const lines = [];
      page.on('console', (m) => lines.push(m.text()));
      await page.goto(url, { waitUntil: 'load' });
      await page.evaluate(() => window.vosket.ready);
      assert.equal((await S.dump(page)).language, expected, languages.join(','));
      // Its own faces come, also where the start has a face of that name (Korean).
      if (expected !== 'en') {
        const end = Date.now() + 20000;
        while (!lines.some((l) => l.includes('Piece arrived : fonts-' + expected)) && Date.now() < end) await S.sleep(100);
        assert.ok(lines.some((l) => l.includes('Piece arrived : fonts-' + expected)), lines.join('\n'));
      }
    } finally {
      await context.close();
    }
  }
});

test('a piece the game needs before it has arrived is waited for with a note, and the game goes on when it comes', async () => {
  // A Japanese player's faces come as a piece of their own; the network holds it back.
  const held = [];
  const { context, page } = await freshPage(async (p) => {
    await p.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'languages', { get: () => ['ja-JP'] }));
    await p.setRequestInterception(true);
    p.on('request', (r) => (/\/pieces\/fonts-ja\.bin(\?|$)/.test(r.url()) ? held.push(r) : r.continue()));
  });
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  try {
    await page.goto(url, { waitUntil: 'load' });
    await page.evaluate(() => window.vosket.ready);
    const movieSeconds = await page.waitForFunction(() => {
      const v = document.getElementById('movie');
      return !v.hidden && v.duration > 0 && v.duration;
    }, { timeout: 20000 }).then((h) => h.jsonValue());
    // Well past the movie's end the intro still waits, and says for what.
    await S.sleep((movieSeconds + 3) * 1000);
    assert.equal(held.length, 1, 'the piece was asked for once');
    assert.equal((await S.dump(page)).scene, 'CI');
    const note = await page.evaluate(() => {
      const n = document.getElementById('piece-note');
      return n.hidden ? null : n.textContent;
    });
    // In the player's language, as everything the page says.
    assert.equal(note, 'この言語の文字を読み込んでいます…');
    held[0].continue();
    const stage = await S.waitForState(page, (s) => s.scene === 'STAGE', 20000, 'the stage once the piece came');
    assert.equal(stage.language, 'ja');
    // The note goes with the piece (another may be on its way now: the fire's sound).
    assert.doesNotMatch(await page.evaluate(() => {
      const n = document.getElementById('piece-note');
      return n.hidden ? '' : n.textContent;
    }), /文字/);
    assert.ok(lines.some((l) => l.includes('Piece arrived : fonts-ja')), lines.join('\n'));
    assert.ok(!lines.some((l) => /FAILED|ERROR/.test(l)), lines.join('\n'));
  } finally {
    await context.close();
  }
});

test('a phone held sideways is told to turn upright, in its language; upright or on a desktop, nothing', async () => {
  const sideways = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true, isLandscape: true };
  const desktop = { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
  for (const [viewport, languages, expected] of [
    [sideways, ['en-US'], 'Turn your phone upright to play'],
    [sideways, ['fr-FR', 'ko-KR'], '휴대폰을 세로로 돌려서 플레이하세요'],
    [S.PHONE, ['en-US'], null],
    [desktop, ['en-US'], null],
  ]) {
    const { context, page } = await freshPage((p) => p.evaluateOnNewDocument((list) => {
      Object.defineProperty(navigator, 'languages', { get: () => list });
    }, languages));
    try {
      await page.setViewport(viewport);
      await page.goto(url, { waitUntil: 'load' });
      const seen = await page.evaluate(() => {
        const hint = document.getElementById('turn');
        const box = document.getElementById('stage').getBoundingClientRect();
        return { shown: getComputedStyle(hint).display !== 'none', text: hint.textContent, box: [box.width, box.height] };
      });
      const what = viewport.width + 'x' + viewport.height + ' ' + languages.join(',');
      assert.equal(seen.shown, expected !== null, what);
      if (expected) {
        assert.equal(seen.text, expected, what);
        assert.deepEqual(seen.box.map(Math.round), [232, 412], what + ': the game between its bars');
      }
    } finally {
      await context.close();
    }
  }
});

test('the page speaks the game\'s language: the browser\'s for a new player, then the one the game runs in, and one picked in Options from the next start', async () => {
  const { context, page } = await freshPage((p) => p.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['ru-RU', 'en'] });
  }));
  const cdp = await page.createCDPSession();
  const said = () => page.evaluate(() => ({
    lang: document.documentElement.lang,
    loading: document.getElementById('loading-text').textContent,
    kept: localStorage.getItem('vosket-language'),
  }));
  try {
    await page.goto(url, { waitUntil: 'load' });
    assert.deepEqual(await said(), { lang: 'ru', loading: 'Разжигаем костёр…', kept: null });
    await page.evaluate(() => window.vosket.ready);
    await S.waitForState(page, (s) => s.scene === 'STAGE' && s.popups.length === 0, 40000, 'the stage');
    assert.equal((await said()).kept, 'ru', 'the game told the page its language');
    // Japanese, picked in Options: the game and the page go on in Russian
    // until the next start, whose page speaks Japanese from its first words.
    await S.tapControl(page, cdp, 'btn_settings');
    await S.waitForState(page, (s) => isOpen(s, 'UIPopupOption'), 5000, 'the options');
    await S.sleep(600);
    await S.tapControl(page, cdp, 'dropdown_language');
    await S.sleep(600);
    await S.tapControl(page, cdp, 'dropdown_language/Item 2');
    await S.waitForState(page, (s) => s.prefs.Language === '2', 5000, 'Japanese saved for the next start');
    assert.deepEqual(await said(), { lang: 'ru', loading: 'Разжигаем костёр…', kept: 'ja' });
    await page.reload({ waitUntil: 'load' });
    assert.deepEqual(await said(), { lang: 'ja', loading: 'たき火を起こしています…', kept: 'ja' });
    await page.evaluate(() => window.vosket.ready);
    assert.equal((await S.waitForState(page, (s) => s.scene === 'STAGE', 40000, 'the stage in Japanese')).language, 'ja');
  } finally {
    await context.close();
  }
});

test('IndexedDB refused: the game plays from memory with a warning', async () => {
  const { context, page } = await freshPage((p) => p.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = function () { throw new DOMException('refused for the test', 'SecurityError'); };
  }));
  try {
    await page.goto(url, { waitUntil: 'load' });
    await page.evaluate(() => window.vosket.ready);
    await page.waitForFunction(() => !document.getElementById('warning').hidden, { timeout: 10000 });
    assert.match(await page.$eval('#warning-text', (e) => e.textContent), /cannot keep your progress/);
    assert.equal(await page.evaluate(() => window.vosket.storage()), 'memory');
    await page.evaluate(() => window.vosket.script('0 tap btn_store'));
    await S.waitForState(page, (s) => s.scene === 'STAGE', 40000, 'the stage');
  } finally {
    await context.close();
  }
});

for (const [file, named] of [['Table/FireTable.xml', /cannot go on[^]*FireTable/],
  ['Prefabs/UI/UICI.xml', /cannot go on[^]*Prefabs\/UI\/UICI\.xml could not be read/]]) {
  test(`${file} damaged says so on the page`, async () => {
    const { context, page } = await freshPage((p) => p.evaluateOnNewDocument((path) => {
      window.vosketBeforeStart = (FS) => FS.writeFile('/resources/' + path, '<Table><Row><broken');
    }, file));
    try {
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 20000 });
      assert.match(await page.$eval('#notice-text', (e) => e.textContent), named);
      assert.equal(await page.$eval('#notice-button', (e) => !e.hidden && e.textContent), 'Try again');
      assert.equal(await page.evaluate(() => location.pathname), '/', 'the page stays to say why');
    } finally {
      await context.close();
    }
  });
}
