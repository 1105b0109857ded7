// The browser build's figures, measured in headless chromium on a phone's
// viewport (1080x1920 drawn): the bytes fetched before the stage as served
// (compressed), the time from navigation to the stage's first frame with
// the logo movie's own length taken out, the main thread's time per frame
// (and with the CPU throttled four times, as a mid-range phone), and the
// memory of the JavaScript heap and the wasm together.
//
//   node bench.js [--frames N]      (VOSKET_SITE: the site, default build-web/site)
'use strict';
const { listen } = require('./server');
const S = require('./support');

const argFrames = process.argv.indexOf('--frames');
const FRAMES = argFrames > 0 ? Number(process.argv[argFrames + 1]) : 300;
const TARGETS = {
  bytesBeforeStage: 12 * 1024 * 1024, wasmBytes: 6 * 1024 * 1024, stageMs: 3000,
  frameMedianMs: 8, throttledFrameMedianMs: 16, memoryBytes: 256 * 1024 * 1024,
};

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};
const pct = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];

async function frameTimes(page, count) {
  // The game times each of its frames while Module.vosketFrameMs is there.
  await page.evaluate(() => { Module.vosketFrameMs = []; });
  await page.waitForFunction((n) => Module.vosketFrameMs.length >= n, { timeout: 600000, polling: 250 }, count);
  return page.evaluate(() => { const ms = Module.vosketFrameMs; delete Module.vosketFrameMs; return ms; });
}

async function main() {
  const { server, url } = await listen(S.SITE);
  const chrome = await S.launch();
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
    const stageMs = marks['vosket:stage'] - movieMs;
    const fetched = [...requests.values()];
    const bytesBeforeStage = fetched.reduce((a, r) => a + r.bytes, 0);
    const wasmBytes = fetched.filter((r) => r.url.endsWith('.wasm')).reduce((a, r) => a + r.bytes, 0);

    // The stage drawn with the firewood panel open and the fire burning.
    await S.tapControl(page, cdp, 'btn_firewood');
    await S.sleep(1500);
    const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const frames = await frameTimes(page, FRAMES);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const throttled = await frameTimes(page, Math.max(60, Math.floor(FRAMES / 3)));
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });

    const metrics = await cdp.send('Performance.enable').then(() => cdp.send('Performance.getMetrics'));
    const jsHeap = metrics.metrics.find((m) => m.name === 'JSHeapUsedSize').value;
    const wasmMemory = await page.evaluate(() => (window.HEAP8 ? HEAP8.buffer.byteLength : Module.HEAP8.buffer.byteLength));

    const result = {
      canvas: canvas.join('x'),
      bytesBeforeStage, wasmBytes,
      requests: fetched.map((r) => r.url.replace(url, '') + ' ' + r.bytes),
      // Loading and start-up: navigation to the logo's play request.
      startMs: Math.round(marks['vosket:movie-play'] || NaN),
      movieMs: Math.round(movieMs), stageMs: Math.round(stageMs),
      frameMedianMs: +median(frames).toFixed(2), frameP90Ms: +pct(frames, 0.9).toFixed(2), frames: frames.length,
      throttledFrameMedianMs: +median(throttled).toFixed(2), throttledFrameP90Ms: +pct(throttled, 0.9).toFixed(2),
      jsHeapBytes: jsHeap, wasmMemoryBytes: wasmMemory, memoryBytes: jsHeap + wasmMemory,
    };
    const mb = (b) => (b / 1024 / 1024).toFixed(2) + ' MB';
    const rows = [
      ['bytes before the stage (compressed)', mb(result.bytesBeforeStage), '≤ ' + mb(TARGETS.bytesBeforeStage), result.bytesBeforeStage <= TARGETS.bytesBeforeStage],
      ['  of which the wasm', mb(result.wasmBytes), '≤ ' + mb(TARGETS.wasmBytes), result.wasmBytes <= TARGETS.wasmBytes],
      ['navigation to the first stage frame, movie excluded', result.stageMs + ' ms', '≤ 3000 ms', result.stageMs <= TARGETS.stageMs],
      ['  of which loading and start-up (to the logo)', result.startMs + ' ms', '', true],
      ['main thread per frame at ' + result.canvas + ', median', result.frameMedianMs + ' ms', '≤ 8 ms', result.frameMedianMs <= TARGETS.frameMedianMs],
      ['  with the CPU throttled 4x, median', result.throttledFrameMedianMs + ' ms', '≤ 16 ms', result.throttledFrameMedianMs <= TARGETS.throttledFrameMedianMs],
      ['JS heap + wasm memory', mb(result.memoryBytes), '≤ 256 MB', result.memoryBytes <= TARGETS.memoryBytes],
    ];
    for (const [what, value, target, ok] of rows) console.log((ok ? 'ok   ' : 'OVER ') + what.padEnd(54) + value.padStart(12) + '   ' + target);
    console.log(JSON.stringify(result));
    process.exitCode = rows.every((r) => r[3]) ? 0 : 1;
  } finally {
    await chrome.close();
    server.close();
  }
}

main().catch((e) => {
  console.error('bench-web: ' + (e && e.stack ? e.stack : e));
  process.exit(2);
});
