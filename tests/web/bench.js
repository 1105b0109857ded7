// The browser build's figures, measured in headless chromium launched as the
// browser tests launch it, on a phone's viewport (1080x1920 drawn):
//
// - loading: the bytes fetched before the stage as served (compressed), the
//   time from navigation to the stage's first frame with the logo movie's
//   own length taken out, and the memory of the JavaScript heap and the wasm;
//   and a first visit in the costliest language (the one whose faces weigh
//   most), served as `make run-web` serves it, in brotli and on a gzip-only
//   host, and in brotli under Lighthouse's mobile conditions;
// - the loaded stage (the fire at its top grade, rain, eight items, the
//   firewood panel open): frames a second, the browser's main-thread time
//   per frame (every task of the page's main thread: the game, its WebGL
//   calls, readback and compositing) beside the game's own frame time (its
//   frame callback alone), and the CPU of the whole browser (every one of
//   its processes, from /proc), side by side with a 30 fps 1080x1920 video
//   loop of the same fire made from the game's own frames, played in the
//   same browser; and a slow phone's frame (the CPU throttled four times,
//   WebGL drawing: ?renderer=gpu), with the same throttle on the software
//   target beside it;
// - Lighthouse on the served site (mobile, its default throttling): its
//   four scores, LCP, TBT and the bytes it counted.
//
// Bytes are in MB (10^6 bytes) throughout. The table goes to the browser's
// section of docs/figures.md (between its bench-web markers) as well.
//
//   node bench.js [--seconds S] [--no-lighthouse] [--no-write]
//   (VOSKET_SITE: the site, default build-web/site; VOSKET_GAME: the desktop
//   game that draws the video's frames, default build/vosket)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync, spawn, spawnSync } = require('child_process');
const { listen } = require('./server');
const S = require('./support');

const arg = (name) => process.argv.indexOf(name);
const SECONDS = arg('--seconds') > 0 ? Number(process.argv[arg('--seconds') + 1]) : 10;
const LIGHTHOUSE = arg('--no-lighthouse') < 0;
const WRITE = arg('--no-write') < 0;
const GAME = process.env.VOSKET_GAME || path.resolve(__dirname, '../../build/vosket');
const FIGURES = path.resolve(__dirname, '../../docs/figures.md');
const MB = 1e6;
const TARGETS = {
  bytesBeforeStage: 2 * MB, wasmBytes: 6 * MB, stageMs: 3000, slowStageMs: 12000, memoryBytes: 256 * MB,
  fps: 45, cpuRatio: 5, throttledFrameMedianMs: 16, lighthouse: 100,
};
// The video's loop: two seconds of the loaded stage at 30 frames a second.
const VIDEO_FPS = 30;
const VIDEO_FRAMES = 60;

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const mb = (b) => (b / MB).toFixed(2) + ' MB';

// ---- a first visit in the costliest language ----

// Lighthouse's mobile conditions: 1.6 Mbit/s down, 150 ms round trip, the CPU 4x slower.
const MOBILE = { network: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 }, cpu: 4 };

// The language whose faces (the piece "fonts-<language>") weigh most;
// English where none has faces of its own.
function costliestLanguage(site) {
  const listing = JSON.parse(fs.readFileSync(path.join(site, 'pieces.json'), 'utf8'));
  let costliest = { language: 'en', size: 0 };
  for (const piece of listing.pieces) {
    const m = /^fonts-(.+)$/.exec(piece.name);
    if (m && piece.size > costliest.size) costliest = { language: m[1], size: piece.size };
  }
  return costliest.language;
}

// The site as `make run-web` serves it (scripts/web/serve.py): each file's
// brotli copy, or with gzipOnly as a host without brotli serves it.
async function serveSite(site, gzipOnly) {
  const child = spawn('/usr/bin/python3', [path.resolve(__dirname, '../../scripts/web/serve.py'), site, '--port', '0',
    ...(gzipOnly ? ['--gzip-only'] : [])], { env: { ...process.env, VOSKET_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => { out += d; const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(out); if (m) resolve(m[0]); });
    child.on('exit', (code) => reject(new Error('serve.py ended (' + code + ')')));
  });
  return { url, close: () => child.kill() };
}

// A first visit of a new player whose browser speaks `language`, the cache
// off: the bytes that arrived before the stage's first frame (as served) and the
// time from navigation to it.
async function firstVisit(browser, url, language, mobile) {
  const { page, cdp } = await S.phonePage(browser);
  try {
    await page.evaluateOnNewDocument((l) => { Object.defineProperty(navigator, 'languages', { get: () => [l] }); }, language);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    if (mobile) {
      await cdp.send('Network.emulateNetworkConditions', mobile.network);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: mobile.cpu });
    }
    // What has arrived before the stage's first frame: each request's bytes
    // and when it finished, after the page's own request (the first, at
    // navigation). The pieces that come while the player plays do not count.
    const requests = new Map();
    let navigatedAt = null;
    cdp.on('Network.requestWillBeSent', (e) => { if (navigatedAt === null) navigatedAt = e.timestamp; });
    cdp.on('Network.loadingFinished', (e) => {
      requests.set(e.requestId, { finishedMs: (e.timestamp - navigatedAt) * 1000, bytes: e.encodedDataLength });
    });
    await page.goto(url, { waitUntil: 'load', timeout: 120000 });
    await page.waitForFunction(() => performance.getEntriesByName('vosket:stage').length > 0, { timeout: 180000, polling: 100 });
    const stageMs = await page.evaluate(() => performance.getEntriesByName('vosket:stage')[0].startTime);
    const bytes = [...requests.values()].filter((r) => r.finishedMs < stageMs).reduce((a, r) => a + r.bytes, 0);
    return { bytes, stageMs };
  } finally {
    await page.close();
  }
}

// Each visit on a host of its own: a first visit, whatever an earlier one
// left in the browser (its service worker).
async function costliestFirstVisits(browser, row) {
  const language = costliestLanguage(S.SITE);
  const visit = async (gzipOnly, mobile) => {
    const host = await serveSite(S.SITE, gzipOnly);
    try {
      return await firstVisit(browser, host.url, language, mobile);
    } finally {
      host.close();
    }
  };
  for (const gzipOnly of [false, true]) {
    const { bytes } = await visit(gzipOnly, null);
    row('bytes before the stage in the costliest language (' + language + '), ' + (gzipOnly ? 'on a gzip-only host' : 'brotli, as make run-web serves'),
      mb(bytes), '≤ ' + mb(TARGETS.bytesBeforeStage), bytes <= TARGETS.bytesBeforeStage);
  }
  const { stageMs } = await visit(false, MOBILE);
  row('  navigation to its stage under Lighthouse\'s mobile conditions (1.6 Mbit/s, 150 ms, 4× CPU), brotli',
    Math.round(stageMs) + ' ms', '≤ ' + TARGETS.slowStageMs + ' ms', stageMs <= TARGETS.slowStageMs);
}

// ---- the browser's CPU, every process of it ----

const TICKS = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim()) || 100;

// User and system time (seconds) of each process of the tree under `root`
// (the root included), keyed by pid and start time so that a reused pid is
// a new process.
function treeCpu(root) {
  const parent = new Map();
  const cpu = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = fs.readFileSync('/proc/' + name + '/stat', 'utf8'); } catch (e) { continue; }
    // The command may hold spaces and parentheses: the fields follow the last ')'.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(name), Number(fields[1]));
    cpu.set(Number(name), { key: name + '@' + fields[19], seconds: (Number(fields[11]) + Number(fields[12])) / TICKS });
  }
  const inTree = (pid) => {
    for (let p = pid, hops = 0; p > 1 && hops < 64; p = parent.get(p), ++hops) if (p === root) return true;
    return false;
  };
  const tree = new Map();
  for (const [pid, c] of cpu) if (inTree(pid)) tree.set(c.key, c.seconds);
  return tree;
}

// The browser's CPU over `seconds` of what the page does, in per cent of
// one core, with what `during` measured meanwhile. The tree is sampled every
// SAMPLE_MS: a process there at the first sample counts from its time then, one
// that starts later counts its whole time, and one that ends counts up to its
// last sample (so the time of a process that ends within one sample is lost,
// at most SAMPLE_MS of it).
const SAMPLE_MS = 250;
async function cpuWhile(browserPid, seconds, during) {
  const first = treeCpu(browserPid);
  const last = new Map(first);
  const sample = () => { for (const [key, s] of treeCpu(browserPid)) last.set(key, s); };
  const timer = setInterval(sample, SAMPLE_MS);
  const t0 = process.hrtime.bigint();
  let result;
  try {
    result = await during(seconds);
  } finally {
    clearInterval(timer);
  }
  sample();
  const wall = Number(process.hrtime.bigint() - t0) / 1e9;
  let used = 0;
  for (const [key, s] of last) used += s - (first.get(key) || 0);
  return { cpuPct: (used / wall) * 100, wall, processes: last.size, ...result };
}

// A CPU figure is a measurement only if the browser did some work and no more
// than every core could do.
const plausibleCpu = (pct) => Number.isFinite(pct) && pct > 0 && pct <= os.cpus().length * 100 * 1.05;

// ---- the game's loaded stage ----

// The stage of a running game loaded (the script's `loaded`) and settled.
async function loadStage(page, what) {
  await page.evaluate(() => window.vosket.script('0 loaded'));
  await S.waitForState(page, (s) => s.fireStep === 5 && s.weather === 'RAIN' && s.items.length === 8, 10000, what);
  await S.sleep(2000);
}

// Frames, the game's own frame times and the main thread's busy time over a window.
async function stageWindow(page, cdp, seconds) {
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  // The game times each of its frames while Module.vosketFrameMs is there.
  await page.evaluate(() => { Module.vosketFrameMs = []; });
  const b0 = await busy();
  const t0 = Date.now();
  await S.sleep(seconds * 1000);
  const ms = await page.evaluate(() => { const ms = Module.vosketFrameMs; delete Module.vosketFrameMs; return ms; });
  const wall = (Date.now() - t0) / 1000;
  const mainMs = ((await busy()) - b0) * 1000;
  return { frames: ms.length, fps: ms.length / wall, gameMs: ms, mainMsPerFrame: mainMs / Math.max(1, ms.length) };
}

// ---- the video of the same fire ----

// The loaded stage drawn by the desktop game headless, VIDEO_FRAMES frames at
// 1/VIDEO_FPS s apart, encoded as a loop. Made afresh in a folder of its own.
function makeVideo(dir, canPlayH264) {
  if (!fs.existsSync(GAME)) throw new Error('no desktop game at ' + GAME + ' (make build) to draw the video\'s frames');
  const data = path.join(dir, 'data');
  fs.mkdirSync(data, { recursive: true });
  // The stage comes after the logo; the loaded stage is given a second to settle.
  const at = 12;
  fs.writeFileSync(path.join(dir, 'script.txt'), at + ' loaded\n');
  const shots = [];
  for (let i = 0; i < VIDEO_FRAMES; ++i) {
    const t = (at + 2 + i / VIDEO_FPS).toFixed(4);
    shots.push('--screenshot', t + ':' + path.join(dir, 'f' + String(i).padStart(3, '0') + '.png'));
  }
  const run = spawnSync(GAME, ['--headless', '--size', '1080x1920', '--seconds', String(at + 3 + VIDEO_FRAMES / VIDEO_FPS),
    '--data-dir', data, '--log', path.join(data, 'run.log'), '--script', path.join(dir, 'script.txt'), ...shots],
  { stdio: ['ignore', 'ignore', 'pipe'] });
  if (run.status !== 0) throw new Error('the video\'s frames were not drawn: ' + String(run.stderr).slice(-500));
  const file = canPlayH264 ? 'loop.mp4' : 'loop.webm';
  const codec = canPlayH264 ? ['-c:v', 'libx264', '-preset', 'medium', '-crf', '23', '-pix_fmt', 'yuv420p', '-movflags', '+faststart']
    : ['-c:v', 'libvpx-vp9', '-b:v', '0', '-crf', '32', '-deadline', 'realtime', '-cpu-used', '8', '-pix_fmt', 'yuv420p'];
  execFileSync('ffmpeg', ['-loglevel', 'error', '-y', '-framerate', String(VIDEO_FPS), '-i', path.join(dir, 'f%03d.png'),
    ...codec, path.join(dir, file)]);
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html><meta name="viewport" content="width=device-width, initial-scale=1">' +
    '<style>html,body{margin:0;height:100%;background:#000;overflow:hidden}video{width:100%;height:100%;object-fit:contain}</style>' +
    '<video src="' + file + '" autoplay muted loop playsinline></video>');
  return { file, bytes: fs.statSync(path.join(dir, file)).size };
}

// Frames the video presented over a window.
async function videoWindow(page, seconds) {
  return page.evaluate(async (ms) => {
    const v = document.querySelector('video');
    let frames = 0;
    const count = () => { frames++; v.requestVideoFrameCallback(count); };
    v.requestVideoFrameCallback(count);
    await new Promise((r) => setTimeout(r, ms));
    return { fps: frames / (ms / 1000), size: v.videoWidth + 'x' + v.videoHeight };
  }, seconds * 1000);
}

// ---- Lighthouse ----

// Run beside the server of this process, so not waited for synchronously.
async function lighthouse(url, dir) {
  const out = path.join(dir, 'lighthouse.json');
  const flags = ['--headless=new'];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (typeof process.geteuid === 'function' && process.geteuid() === 0) flags.push('--no-sandbox');
  const child = spawn(process.execPath, [require.resolve('lighthouse/cli/index.js'), url, '--form-factor=mobile',
    '--chrome-flags=' + flags.join(' '), '--output=json', '--output-path=' + out, '--quiet'],
  { env: { ...process.env, CHROME_PATH: S.CHROMIUM }, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr = (stderr + d).slice(-2000); });
  const timer = setTimeout(() => child.kill('SIGTERM'), 300000);
  const status = await new Promise((resolve) => child.on('close', resolve));
  clearTimeout(timer);
  if (status !== 0 || !fs.existsSync(out)) throw new Error('lighthouse failed (' + status + '): ' + stderr);
  const report = JSON.parse(fs.readFileSync(out, 'utf8'));
  const score = (id) => Math.round((report.categories[id].score || 0) * 100);
  const audit = (id) => report.audits[id] && report.audits[id].numericValue;
  return {
    performance: score('performance'), accessibility: score('accessibility'), bestPractices: score('best-practices'), seo: score('seo'),
    lcpMs: audit('largest-contentful-paint'), tbtMs: audit('total-blocking-time'), bytes: audit('total-byte-weight'),
    failing: ['accessibility', 'best-practices', 'seo'].flatMap((c) => report.categories[c].auditRefs
      .filter((r) => r.weight > 0 && report.audits[r.id].score !== null && report.audits[r.id].score < 1).map((r) => c + ': ' + r.id)),
  };
}

// ---- the run ----

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vosket-bench-web-'));
  const { server, url } = await listen(S.SITE);
  const chrome = await S.launch();
  const browserPid = chrome.browser.process().pid;
  const rows = [];
  const row = (what, value, target, ok) => {
    rows.push([what, value, target || '', ok === undefined ? true : ok]);
    const [, , t, good] = rows[rows.length - 1];
    console.log((good ? 'ok   ' : 'OVER ') + what.padEnd(72) + value.padStart(22) + '   ' + t);
  };
  try {
    const { page, cdp } = await S.phonePage(chrome.browser);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    const requests = new Map();
    let counting = true;
    cdp.on('Network.responseReceived', (e) => {
      if (counting) requests.set(e.requestId, { url: e.response.url, bytes: 0 });
    });
    cdp.on('Network.loadingFinished', (e) => {
      const r = requests.get(e.requestId);
      if (r && counting) r.bytes = e.encodedDataLength;
    });

    await page.goto(url, { waitUntil: 'load' });
    await page.evaluate(() => window.vosket.ready);
    await S.waitForState(page, (s) => s.scene === 'STAGE', 60000, 'the stage');
    counting = false;
    const marks = await page.evaluate(() => {
      const at = {};
      for (const m of performance.getEntriesByType('mark')) if (!(m.name in at)) at[m.name] = m.startTime;
      return at;
    });
    const movieMs = (marks['vosket:movie-end'] || 0) - (marks['vosket:movie-play'] || 0);
    const stageMs = Math.round(marks['vosket:stage'] - movieMs);
    const fetched = [...requests.values()];
    const bytesBeforeStage = fetched.reduce((a, r) => a + r.bytes, 0);
    const wasmBytes = fetched.filter((r) => /\.wasm(\?|$)/.test(r.url)).reduce((a, r) => a + r.bytes, 0);
    row('bytes fetched before the stage, as served (compressed)', mb(bytesBeforeStage), '≤ ' + mb(TARGETS.bytesBeforeStage), bytesBeforeStage <= TARGETS.bytesBeforeStage);
    row('  of which the wasm', mb(wasmBytes), '≤ ' + mb(TARGETS.wasmBytes), wasmBytes <= TARGETS.wasmBytes);
    row('navigation to the first stage frame, the movie (' + (movieMs / 1000).toFixed(1) + ' s) taken out', stageMs + ' ms', '≤ ' + TARGETS.stageMs + ' ms', stageMs <= TARGETS.stageMs);
    row('  of which loading and start-up (navigation to the logo)', Math.round(marks['vosket:movie-play'] || NaN) + ' ms');
    await costliestFirstVisits(chrome.browser, row);

    // The loaded stage, settled.
    await loadStage(page, 'the loaded stage');
    const canvas = await page.evaluate(() => { const c = document.getElementById('canvas'); return c.width + 'x' + c.height; });
    // On the software target the game's frame holds its drawing; through
    // WebGL the drawing is the GPU process's, outside the frame.
    const soft = await page.evaluate(() => !!(window.vosket.target() || {}).softTarget);
    const drawing = soft ? ' (its drawing included: the software target)' : ' (WebGL: its drawing not included)';
    const game = await cpuWhile(browserPid, SECONDS, (s) => stageWindow(page, cdp, s));
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const throttled = await stageWindow(page, cdp, Math.max(3, SECONDS / 2));
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const jsHeap = (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'JSHeapUsedSize').value;
    const wasmMemory = await page.evaluate(() => (window.HEAP8 ? HEAP8.buffer.byteLength : Module.HEAP8.buffer.byteLength));
    await page.close();

    // A slow phone: its CPU a quarter as fast, a GPU drawing. The page
    // draws through WebGL (?renderer=gpu), which SwiftShader rasterises
    // here in the GPU process, outside the throttle, as a phone's GPU
    // would; the game's own frame is what the slow CPU does.
    const phone = await S.phonePage(chrome.browser);
    await phone.page.goto(url + '?renderer=gpu', { waitUntil: 'load' });
    await phone.page.evaluate(() => window.vosket.ready);
    await S.waitForState(phone.page, (s) => s.scene === 'STAGE', 60000, 'the stage drawn through WebGL');
    await loadStage(phone.page, 'the loaded stage drawn through WebGL');
    const phoneSoft = await phone.page.evaluate(() => !!(window.vosket.target() || {}).softTarget);
    await phone.cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const slowPhone = await stageWindow(phone.page, phone.cdp, Math.max(3, SECONDS / 2));
    await phone.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await phone.page.close();

    // The video of the same fire, in the same browser and viewport.
    const video = { dir: path.join(work, 'video') };
    fs.mkdirSync(video.dir);
    const probe = await S.phonePage(chrome.browser);
    const h264 = await probe.page.evaluate(() => document.createElement('video').canPlayType('video/mp4; codecs="avc1.640028"') !== '');
    await probe.page.close();
    Object.assign(video, makeVideo(video.dir, h264));
    const host = await listen(video.dir);
    let played;
    try {
      const { page: vpage } = await S.phonePage(chrome.browser);
      await vpage.goto(host.url, { waitUntil: 'load' });
      await vpage.waitForFunction(() => { const v = document.querySelector('video'); return v && !v.paused && v.currentTime > 0.5; }, { timeout: 20000 });
      played = await cpuWhile(browserPid, SECONDS, (s) => videoWindow(vpage, s));
      await vpage.close();
    } finally {
      host.server.close();
    }

    const cpuOk = plausibleCpu(game.cpuPct) && plausibleCpu(played.cpuPct);
    const ratio = cpuOk ? game.cpuPct / played.cpuPct : NaN;
    row('the loaded stage at ' + canvas + ': frames a second', game.fps.toFixed(1), '≥ ' + TARGETS.fps, game.fps >= TARGETS.fps);
    row('  the browser\'s main thread per frame (all its work)', game.mainMsPerFrame.toFixed(1) + ' ms');
    row('  the game\'s own frame time' + drawing + ', median (90th percentile)', median(game.gameMs).toFixed(1) + ' ms (' + pct(game.gameMs, 0.9).toFixed(1) + ' ms)');
    row('  the whole browser\'s CPU (100 % = one core)', game.cpuPct.toFixed(0) + ' %', '> 0 %, ≤ every core', plausibleCpu(game.cpuPct));
    row('the same fire as a ' + VIDEO_FPS + ' fps ' + played.size + ' video loop (' + video.file.split('.').pop() + ', ' + mb(video.bytes) + '): the browser\'s CPU',
      played.cpuPct.toFixed(0) + ' % at ' + played.fps.toFixed(0) + ' fps', '> 0 %, ≤ every core', plausibleCpu(played.cpuPct));
    row('  the game\'s CPU against the video\'s', (cpuOk ? ratio.toFixed(1) + '×' : 'no figure'), '≤ ' + TARGETS.cpuRatio + '×', cpuOk && ratio <= TARGETS.cpuRatio);
    row('a slow phone (the CPU throttled 4×, WebGL drawing): the game\'s own frame time (its drawing not included), median',
      median(slowPhone.gameMs).toFixed(1) + ' ms at ' + slowPhone.fps.toFixed(1) + ' fps',
      '≤ ' + TARGETS.throttledFrameMedianMs + ' ms', !phoneSoft && median(slowPhone.gameMs) <= TARGETS.throttledFrameMedianMs);
    row('  the same CPU with no GPU (' + canvas + ')' + drawing + ', median', median(throttled.gameMs).toFixed(1) + ' ms at ' + throttled.fps.toFixed(1) + ' fps');
    row('JS heap + wasm memory on the loaded stage', mb(jsHeap + wasmMemory), '≤ ' + mb(TARGETS.memoryBytes), jsHeap + wasmMemory <= TARGETS.memoryBytes);

    if (LIGHTHOUSE) {
      const lh = await lighthouse(url, work);
      for (const [name, value] of [['Accessibility', lh.accessibility], ['Best Practices', lh.bestPractices], ['SEO', lh.seo]])
        row('Lighthouse (mobile) ' + name, String(value), String(TARGETS.lighthouse), value >= TARGETS.lighthouse);
      row('Lighthouse (mobile) Performance', String(lh.performance));
      row('  LCP, TBT', (lh.lcpMs / 1000).toFixed(1) + ' s, ' + Math.round(lh.tbtMs) + ' ms');
      row('  bytes it counted', mb(lh.bytes));
      for (const f of lh.failing) console.log('lighthouse: not passed: ' + f);
    }
  } finally {
    await chrome.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }

  if (WRITE) writeFigures(rows);
  process.exitCode = rows.every((r) => r[3]) ? 0 : 1;
}

// The browser's table in docs/figures.md, between its markers.
function writeFigures(rows) {
  const begin = '<!-- bench-web begin -->';
  const end = '<!-- bench-web end -->';
  let text;
  try { text = fs.readFileSync(FIGURES, 'utf8'); } catch (e) { console.log('bench-web: no ' + FIGURES + '; the table is not written'); return; }
  const a = text.indexOf(begin);
  const b = text.indexOf(end);
  if (a < 0 || b < a) { console.log('bench-web: ' + FIGURES + ' has no bench-web markers; the table is not written'); return; }
  const cell = (s) => s.replace(/\|/g, '\\|').replace(/^ +/, '');
  const table = ['| What | Target | Measured |', '|---|---|---|',
    ...rows.map(([what, value, target, ok]) => '| ' + cell(what) + ' | ' + cell(target) + ' | ' + cell(value) + (ok ? '' : ' (over)') + ' |')];
  const dated = 'Written by `make bench-web` on ' + new Date().toISOString().slice(0, 10) + ', ' + os.cpus().length + ' cores, load average ' + os.loadavg()[0].toFixed(1) + '.';
  fs.writeFileSync(FIGURES, text.slice(0, a + begin.length) + '\n' + dated + '\n\n' + table.join('\n') + '\n' + text.slice(b));
  console.log('bench-web: the table is in ' + path.relative(process.cwd(), FIGURES));
}

main().catch((e) => {
  console.error('bench-web: ' + (e && e.stack ? e.stack : e));
  process.exit(2);
});
