// The browser's progress store (site/store.js) in Debian's chromium: one
// tab plays at a time and nothing is lost when another takes over; a full
// IndexedDB is said and tried again; damaged entries give way to a sound
// copy and say so; the old IDBFS store is brought over once. Each case runs
// in a fresh profile, its store laid out beforehand.
'use strict';
const assert = require('node:assert/strict');
const zlib = require('zlib');
const { test, before, after } = require('node:test');
const { listen } = require('./server');
const S = require('./support');

let server;
let url;
let chrome;

before(async () => {
  ({ server, url } = await listen(S.SITE));
  chrome = await S.launch();
});

after(async () => {
  if (chrome) await chrome.close();
  if (server) server.close();
});

// A save file as the game writes it: {key: ['i' | 'f' | 's', value]}.
function saveFile(values) {
  const body = Buffer.concat(Object.entries(values).map(([key, [kind, value]]) => {
    const text = String(value);
    return Buffer.from(kind + ' ' + Buffer.byteLength(key) + ' ' + Buffer.byteLength(text) + ' ' + key + ' ' + text + '\n');
  }));
  const crc = zlib.crc32(body).toString(16).padStart(8, '0');
  const header = 'VOSKETPREFS 1 ' + Object.keys(values).length + ' ' + body.length + ' ' + crc + '\n';
  return [...Buffer.concat([Buffer.from(header), body])];
}
const progress = (happy) => saveFile({ HappyPoint: ['i', happy], PlayDone: ['i', 1] });
// The same file with one byte of its body changed: its checksum fails.
const damaged = (bytes) => bytes.map((b, i) => (i === bytes.length - 3 ? b ^ 1 : b));
const record = (generation, bytes) => ({ format: 1, generation, saved: Date.now(), bytes });

async function freshContext() {
  const context = await chrome.browser.createBrowserContext();
  const open = async () => {
    const page = await context.newPage();
    await page.setViewport(S.PHONE);
    const log = [];
    page.on('console', (m) => log.push(m.type() + ' ' + m.text()));
    page.on('pageerror', (e) => log.push('pageerror ' + e.message));
    return { page, log };
  };
  return { context, open };
}

// Lays out the profile's storage from another page of the site: records of
// the store (values with `bytes` become bytes), the journal, the old IDBFS
// entries ({timestamp, mode, contents}) and the old journal.
async function plant(page, plan) {
  await page.goto(url + 'manifest.webmanifest', { waitUntil: 'load' });
  await page.evaluate(async (plan) => {
    const bytes = (a) => new Uint8Array(a);
    const fill = (name, version, upgrade, write) => new Promise((resolve, reject) => {
      const req = indexedDB.open(name, version);
      req.onupgradeneeded = () => upgrade(req.result);
      req.onerror = () => reject(req.error);
      req.onsuccess = () => {
        const db = req.result;
        const tx = db.transaction(db.objectStoreNames[0], 'readwrite');
        write(tx.objectStore(db.objectStoreNames[0]));
        tx.oncomplete = () => { db.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
    });
    if (plan.records) {
      await fill('vosket', 1, (db) => db.createObjectStore('progress'), (objects) => {
        for (const [key, value] of plan.records)
          objects.put(value && value.bytes ? { ...value, bytes: bytes(value.bytes) } : value, key);
      });
    }
    if (plan.journal) {
      const j = plan.journal;
      localStorage.setItem('vosket-save', JSON.stringify({
        format: j.format, generation: j.generation, saved: j.saved, data: btoa(String.fromCharCode(...j.bytes)) }));
    }
    if (plan.legacy) {
      await fill('/vosket', 21, (db) => db.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp'), (objects) => {
        for (const [path, e] of plan.legacy) {
          const entry = { timestamp: new Date(e.timestamp), mode: e.mode };
          if (e.contents) entry.contents = bytes(e.contents);
          objects.put(entry, path);
        }
      });
    }
    if (plan.legacyJournal) localStorage.setItem('vosket-journal', JSON.stringify(plan.legacyJournal));
  }, plan);
}

// What the profile holds now: the store's two records (their happy points,
// whether they check out), the journal and whether the old store is there.
function readStore(page) {
  return page.evaluate(async () => {
    const db = await new Promise((resolve, reject) => {
      const req = indexedDB.open('vosket', 1);
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    const get = (key) => new Promise((resolve) => {
      const req = db.transaction('progress').objectStore('progress').get(key);
      req.onsuccess = () => resolve(req.result);
    });
    const describe = (r) => {
      if (!r || !(r.bytes instanceof Uint8Array)) return r === undefined ? null : { sound: false };
      const text = String.fromCharCode(...r.bytes);
      const happy = /i 10 \d+ HappyPoint (-?\d+)\n/.exec(text);
      return { sound: window.VosketStore.checkSave(r.bytes), generation: r.generation, happy: happy && Number(happy[1]) };
    };
    const out = { save: describe(await get('save')), previous: describe(await get('previous')) };
    db.close();
    out.journal = localStorage.getItem('vosket-save');
    out.legacyJournal = localStorage.getItem('vosket-journal');
    out.legacy = (await indexedDB.databases()).some((d) => d.name === '/vosket');
    return out;
  });
}

async function startGame(page) {
  await page.goto(url, { waitUntil: 'load' });
  await page.evaluate(() => window.vosket.ready);
  return S.dump(page);
}

const warning = (page) => page.evaluate(() => !document.getElementById('warning').hidden &&
  document.getElementById('warning-text').textContent);

// A fresh profile laid out by the case's plan, the game started on it: it
// loaded the case's happy points and gave its warning (or none).
async function startPlanted(c) {
  const { context, open } = await freshContext();
  try {
    const { page } = await open();
    await plant(page, c.plan);
    const state = await startGame(page);
    assert.equal(state.happyPoint, c.happy);
    if (c.says) {
      await page.waitForFunction(() => !document.getElementById('warning').hidden, { timeout: 10000 });
      assert.match(await warning(page), c.says);
    } else {
      await S.sleep(500);
      assert.equal(await warning(page), false);
    }
    return { context, page };
  } catch (e) {
    await context.close();
    throw e;
  }
}

// ---- one tab at a time ----

test('two tabs: the second asks, Play here hands the game over, the first stops and says so; nothing is lost', async () => {
  const { context, open } = await freshContext();
  try {
    const a = await open();
    await startGame(a.page);
    await S.waitForState(a.page, (s) => s.scene === 'STAGE' && Number(s.prefs.TotalPlayTime) > 1, 40000, 'play in the first tab');
    assert.equal(await a.page.evaluate(() => window.vosket.storage()), 'idb');

    // The second tab asks before it plays, and reads nothing meanwhile.
    const b = await open();
    await b.page.bringToFront();
    await b.page.goto(url, { waitUntil: 'load' });
    await b.page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 20000 });
    assert.match(await b.page.$eval('#notice-text', (e) => e.textContent), /open in another tab/);
    assert.equal(await b.page.$eval('#notice-button', (e) => e.textContent), 'Play here');
    assert.equal(await b.page.evaluate(() => window.vosket.storage()), 'other-tab');
    await S.sleep(1500);
    await assert.rejects(b.page.evaluate(() => window.vosket.dump()), /not running/);
    // The first tab, hidden now (and so paused), still keeps the progress.
    assert.equal(await a.page.evaluate(() => window.vosket.storage()), 'idb');

    await b.page.click('#notice-button');
    await b.page.evaluate(() => window.vosket.ready);
    // The first tab has stopped, says so plainly, and its last state is what the second one read.
    await a.page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 10000 });
    assert.match(await a.page.$eval('#notice-text', (e) => e.textContent), /playing in another tab[^]*stopped/);
    assert.equal(await a.page.evaluate(() => window.vosket.storage()), 'other-tab');
    const last = Number((await S.dump(a.page)).prefs.TotalPlayTime);
    const taken = await S.dump(b.page);
    assert.ok(Number(taken.prefs.TotalPlayTime) >= last, 'lost play: ' + last + ' -> ' + taken.prefs.TotalPlayTime);
    assert.equal(taken.prefs.PlayDone, '1');
    await S.sleep(1500);
    assert.equal(Number((await S.dump(a.page)).prefs.TotalPlayTime), last, 'the stopped tab plays on');

    // The second tab plays; the stopped one, closing, writes nothing over it.
    const played = await S.waitForState(b.page, (s) => s.scene === 'STAGE' && Number(s.prefs.TotalPlayTime) > last + 1,
      40000, 'play in the second tab');
    await a.page.close({ runBeforeUnload: true });
    await S.sleep(1000);
    const kept = await readStore(b.page);
    assert.ok(kept.save.happy !== null && kept.save.sound, JSON.stringify(kept));
    assert.equal(kept.journal, null, 'the stopped tab wrote its journal');
    const after = await startGame(b.page);
    assert.ok(Number(after.prefs.TotalPlayTime) >= Number(played.prefs.TotalPlayTime),
      'the closed tab wrote over the one that played: ' + played.prefs.TotalPlayTime + ' -> ' + after.prefs.TotalPlayTime);

    // The stopped tab's Play here takes the game back the same way, without asking again.
    const c = await open();
    await c.page.bringToFront();
    await c.page.goto(url, { waitUntil: 'load' });
    await c.page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 20000 });
    await c.page.click('#notice-button');
    await c.page.evaluate(() => window.vosket.ready);
    await b.page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 10000 });
    const given = Number((await S.dump(b.page)).prefs.TotalPlayTime);
    await b.page.bringToFront();
    await Promise.all([b.page.waitForNavigation({ waitUntil: 'load' }), b.page.click('#notice-button')]);
    await b.page.evaluate(() => window.vosket.ready);
    assert.equal(await b.page.evaluate(() => document.getElementById('notice').hidden), true, 'asked again');
    await c.page.waitForFunction(() => window.vosket.storage() === 'other-tab', { timeout: 10000 });
    assert.ok(Number((await S.dump(b.page)).prefs.TotalPlayTime) >= given);
  } finally {
    await context.close();
  }
});

// A frozen tab cannot answer; neither can one that does not hear the others
// (here: no BroadcastChannel), which stands in for it.
test('two tabs: a playing tab that does not answer is overruled, and writes nothing after', async () => {
  const { context, open } = await freshContext();
  try {
    const a = await open();
    await a.page.evaluateOnNewDocument(() => { delete window.BroadcastChannel; });
    await startGame(a.page);
    await S.waitForState(a.page, (s) => s.scene === 'STAGE' && Number(s.prefs.TotalPlayTime) > 1, 40000, 'play in the first tab');
    const b = await open();
    await b.page.bringToFront();
    await b.page.goto(url, { waitUntil: 'load' });
    await b.page.waitForFunction(() => !document.getElementById('notice').hidden, { timeout: 20000 });
    // Hidden, the first tab has written its progress.
    const last = Number((await S.dump(a.page)).prefs.TotalPlayTime);
    await b.page.click('#notice-button');
    await b.page.evaluate(() => window.vosket.ready);
    assert.ok(b.log.some((l) => /did not hand over/.test(l)), b.log.join('\n'));
    const taken = await S.dump(b.page);
    assert.ok(Number(taken.prefs.TotalPlayTime) >= last, 'lost play: ' + last + ' -> ' + taken.prefs.TotalPlayTime);

    // The overruled tab says so at once and writes nothing more, closing included.
    await a.page.waitForFunction(() => window.vosket.storage() === 'other-tab', { timeout: 10000 });
    assert.match(await a.page.$eval('#notice-text', (e) => e.textContent), /playing in another tab/);
    const played = await S.waitForState(b.page, (s) => s.scene === 'STAGE' && Number(s.prefs.TotalPlayTime) > last + 1,
      40000, 'play in the second tab');
    await a.page.close({ runBeforeUnload: true });
    await S.sleep(1000);
    assert.equal((await readStore(b.page)).journal, null, 'the overruled tab wrote its journal');
    const after = await startGame(b.page);
    assert.ok(Number(after.prefs.TotalPlayTime) >= Number(played.prefs.TotalPlayTime),
      'the overruled tab wrote over: ' + played.prefs.TotalPlayTime + ' -> ' + after.prefs.TotalPlayTime);
  } finally {
    await context.close();
  }
});

// ---- storage that fails ----

test('a full IndexedDB is said once, storage() says memory, and progress is kept again once there is room', async () => {
  const { context, open } = await freshContext();
  try {
    const { page } = await open();
    await startGame(page);
    await S.waitForState(page, (s) => s.scene === 'STAGE', 40000, 'the stage');
    await page.evaluate(() => {
      window.realPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function () { throw new DOMException('full for the test', 'QuotaExceededError'); };
    });
    await page.waitForFunction(() => window.vosket.storage() === 'memory', { timeout: 10000 });
    assert.match(await warning(page), /cannot keep your progress[^]*storage is full/);
    // Said once: put away, it stays away while every write still fails.
    await page.click('#warning-button');
    await S.sleep(2500);
    assert.equal(await warning(page), false);
    assert.equal(await page.evaluate(() => window.vosket.storage()), 'memory');
    const during = Number((await S.dump(page)).prefs.TotalPlayTime);

    await page.evaluate(() => { IDBObjectStore.prototype.put = window.realPut; });
    await page.waitForFunction(() => window.vosket.storage() === 'idb', { timeout: 10000 });
    // The browser closes: what was played while the storage was full is there at the next start.
    await page.close();
    const next = await open();
    const state = await startGame(next.page);
    assert.ok(Number(state.prefs.TotalPlayTime) >= during, during + ' -> ' + state.prefs.TotalPlayTime);
    assert.equal(await warning(next.page), false);
  } finally {
    await context.close();
  }
});

// ---- damaged entries ----

const NO_LEGACY = { legacy: false, legacyJournal: null };
for (const c of [
  { name: 'a damaged save, a good previous copy', plan: { records: [['save', record(5, damaged(progress(555)))], ['previous', record(4, progress(444))]] },
    happy: 444, says: /damaged[^]*put back/ },
  { name: 'a save entry that is no save at all, and nothing else', plan: { records: [['save', 'a folder, say']] },
    happy: 300, says: /damaged[^]*starts anew/ },
  { name: 'a newer journal that is damaged, a good save', plan: { records: [['save', record(5, progress(555))]], journal: record(9, damaged(progress(999))) },
    happy: 555, says: /damaged[^]*put back/ },
  { name: 'a newer journal that is sound', plan: { records: [['save', record(5, progress(555))]], journal: record(9, progress(999)) },
    happy: 999, says: null },
  { name: 'a journal of another format', plan: { records: [['save', record(5, progress(555))]], journal: { ...record(9, progress(999)), format: 2 } },
    happy: 555, says: /damaged[^]*put back/ },
]) {
  test('the store at a start: ' + c.name, async () => {
    const { context, page } = await startPlanted(c);
    try {
      assert.equal(await page.evaluate(() => window.vosket.storage()), 'idb');
      // What was damaged is replaced by a sound save, and the journal goes once IndexedDB has it.
      await S.waitForState(page, (s) => s.scene === 'STAGE', 40000, 'the stage');
      await page.waitForFunction(() => localStorage.getItem('vosket-save') === null, { timeout: 10000 });
      const kept = await readStore(page);
      assert.deepEqual([kept.save.sound, kept.previous.sound, kept.save.happy], [true, true, c.happy], JSON.stringify(kept));
      assert.deepEqual({ legacy: kept.legacy, legacyJournal: kept.legacyJournal }, NO_LEGACY);
    } finally {
      await context.close();
    }
  });
}

// ---- the old store ----

const FILE = 0o100644;
const FOLDER = 0o40755;
const legacyFile = (timestamp, bytes) => ({ timestamp, mode: FILE, contents: bytes });
const oldJournal = (mtime, bytes) => ({ files: { '/vosket/prefs.dat': { mtime, mode: FILE, data: Buffer.from(bytes).toString('base64') } } });

for (const c of [
  { name: 'its save comes over; entries outside the game\'s folder are ignored',
    plan: { legacy: [['/vosket', { timestamp: 1000, mode: FOLDER }], ['/vosket/prefs.dat', legacyFile(2000, progress(1234))],
      ['/vosket/prefs.dat.bak', legacyFile(1000, progress(1000))], ['/elsewhere/prefs.dat', legacyFile(9000, progress(9999))],
      ['/prefs.dat', legacyFile(9000, progress(8888))]] },
    happy: 1234, says: null },
  { name: 'a save entry that is a folder gives way to the backup',
    plan: { legacy: [['/vosket/prefs.dat', { timestamp: 2000, mode: FOLDER }], ['/vosket/prefs.dat.bak', legacyFile(1000, progress(4321))]] },
    happy: 4321, says: /damaged[^]*put back/ },
  { name: 'a newer journal file replaces it only when it is a whole save',
    plan: { legacy: [['/vosket/prefs.dat', legacyFile(2000, progress(1234))]], legacyJournal: oldJournal(5000, damaged(progress(7777))) },
    happy: 1234, says: /damaged[^]*put back/ },
  { name: 'a newer journal file that is whole',
    plan: { legacy: [['/vosket/prefs.dat', legacyFile(2000, progress(1234))]], legacyJournal: oldJournal(5000, progress(7777)) },
    happy: 7777, says: null },
]) {
  test('the old IDBFS store is brought over once: ' + c.name, async () => {
    const { context, page } = await startPlanted(c);
    try {
      // Once the new store holds the save, the old one is gone.
      await page.waitForFunction(async () => !(await indexedDB.databases()).some((d) => d.name === '/vosket'), { timeout: 10000 });
      const kept = await readStore(page);
      assert.equal(kept.save.happy, c.happy);
      assert.equal(kept.legacyJournal, null);
      // An old store that turns up again is not read: the new one holds the progress.
      await plant(page, { legacy: [['/vosket/prefs.dat', legacyFile(Date.now(), progress(5))]] });
      assert.equal((await startGame(page)).happyPoint, c.happy);
    } finally {
      await context.close();
    }
  });
}
