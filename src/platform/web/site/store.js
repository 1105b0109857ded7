// The browser's progress store, owned by the page end to end (site/README.md
// says how it works as a whole).
//
// The game hands over its whole save file (prefs.dat, as the desktop keeps
// it) after every write of its preference store. The page keeps the last
// two in its own IndexedDB database, and as it is left also writes the one
// IndexedDB has not confirmed yet into localStorage, which a going page may
// still write. A start takes the newest of these that checks out as a whole
// save and lays it in the game's folder before the game reads it.
//
// One tab plays per browser profile: a Web Lock marks it. A second tab asks
// before it plays; when the player says so, the first tab hands over (it
// writes its last save, stops and says so) and only then does the second one
// read the store.
'use strict';
window.VosketStore = (function () {
  const DB_NAME = 'vosket';
  const DB_VERSION = 1;
  const OBJECTS = 'progress';
  // The record: { format: FORMAT, generation, saved (ms since 1970), bytes }.
  const FORMAT = 1;
  const JOURNAL = 'vosket-save'; // localStorage: the same record, bytes in base64
  const LOCK = 'vosket-save';
  const CHANNEL = 'vosket-save';
  const PLAY_HERE = 'vosket-play-here'; // sessionStorage: a reload that takes over
  // How long a tab that plays may take to hand over before it is overruled.
  const HAND_OVER_MS = 4000;
  // How long a start waits for a lock that is held, before it asks.
  const SETTLE_MS = 1000;
  // A blocked open never answers.
  const OPEN_MS = 8000;
  // Where Emscripten 3.1.6's IDBFS kept the folder before: read once, to
  // bring a player's progress over, then deleted.
  const LEGACY_DB = '/vosket';
  const LEGACY_OBJECTS = 'FILE_DATA';
  const LEGACY_JOURNAL = 'vosket-journal';
  const LEGACY_FILES = ['/vosket/prefs.dat', '/vosket/prefs.dat.bak'];

  // What the store says, in the player's language (words.js).
  const TEXT = {
    get otherTab() { return VosketWords.say('otherTab'); },
    get playHere() { return VosketWords.say('playHere'); },
    get stopped() { return VosketWords.say('tabStopped'); },
    get full() { return VosketWords.say('full'); },
    get refused() { return VosketWords.say('refused'); },
    get repaired() { return VosketWords.say('repaired'); },
    get lost() { return VosketWords.say('lost'); },
  };

  let ui = null;
  let db = null;
  let readOk = false; // the store was read: writing cannot cover what it holds
  let owned = !navigator.locks; // without Web Locks every tab plays
  let state = 'memory'; // what storage() answers
  let generation = 0;
  let latest = null; // the last record the game handed over
  let committed = null; // the last record IndexedDB confirmed
  let writing = false;
  let writeAgain = false;
  let legacyFound = false;
  let releaseLock = null;

  const why = (e) => (e && (e.name || e.message)) ? (e.name || '') + (e.message ? ': ' + e.message : '') : String(e);

  // ---- the save file ----

  function crc32(bytes) {
    let crc = 0xFFFFFFFF;
    for (let i = 0; i < bytes.length; ++i) {
      crc ^= bytes[i];
      for (let k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320 ^ (crc >>> 1) : crc >>> 1;
    }
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }

  const latin1 = (bytes, from, to) => {
    let text = '';
    for (let i = from; i < to; ++i) text += String.fromCharCode(bytes[i]);
    return text;
  };

  // True when `bytes` is a whole save file as the game writes it: the header
  // "VOSKETPREFS 1 <entries> <body bytes> <crc32>", then exactly that body,
  // every entry "<kind> <key bytes> <value bytes> <key> <value>\n".
  function checkSave(bytes) {
    if (!(bytes instanceof Uint8Array)) return false;
    const eol = bytes.indexOf(10);
    if (eol < 0 || eol > 128) return false;
    const head = latin1(bytes, 0, eol).match(/^VOSKETPREFS 1 (\d{1,9}) (\d{1,9}) ([0-9a-f]{8})$/);
    if (!head) return false;
    const body = bytes.subarray(eol + 1);
    if (body.length !== Number(head[2]) || crc32(body) !== parseInt(head[3], 16)) return false;
    let at = 0;
    let count = 0;
    const number = () => {
      const space = body.indexOf(32, at);
      if (space <= at || space - at > 12) return -1;
      const text = latin1(body, at, space);
      if (!/^\d+$/.test(text)) return -1;
      at = space + 1;
      return Number(text);
    };
    while (at < body.length) {
      const kind = String.fromCharCode(body[at]);
      if (!'ifs'.includes(kind) || body[at + 1] !== 32) return false;
      at += 2;
      const keyBytes = number();
      const valueBytes = keyBytes < 0 ? -1 : number();
      if (valueBytes < 0 || body.length - at < keyBytes + valueBytes + 2) return false;
      if (body[at + keyBytes] !== 32 || body[at + keyBytes + 1 + valueBytes] !== 10) return false;
      const value = latin1(body, at + keyBytes + 1, at + keyBytes + 1 + valueBytes);
      if (kind === 'i' && !(/^-?\d{1,10}$/.test(value) && Number(value) >= -2147483648 && Number(value) <= 2147483647))
        return false;
      if (kind === 'f' && !/^-?(?:(?:\d+\.?\d*|\.\d+)(?:e[-+]?\d+)?|inf(?:inity)?|nan(?:\(\w*\))?)$/i.test(value))
        return false;
      at += keyBytes + valueBytes + 2;
      ++count;
    }
    return count === Number(head[1]);
  }

  const usable = (r) => !!r && typeof r === 'object' && r.format === FORMAT &&
    Number.isSafeInteger(r.generation) && r.generation >= 0 && checkSave(r.bytes);

  function toBase64(bytes) { return btoa(latin1(bytes, 0, bytes.length)); }
  function fromBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // ---- IndexedDB ----

  const request = (req) => new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = (e) => { e.preventDefault(); reject(req.error); };
  });

  function withTimeout(promise, what) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(what + ' did not answer')), OPEN_MS);
      promise.then((v) => { clearTimeout(timer); resolve(v); }, (e) => { clearTimeout(timer); reject(e); });
    });
  }

  function openDb() {
    if (!window.indexedDB) return Promise.reject(new Error('no IndexedDB'));
    const req = indexedDB.open(DB_NAME, DB_VERSION);
    req.onupgradeneeded = () => {
      if (!req.result.objectStoreNames.contains(OBJECTS)) req.result.createObjectStore(OBJECTS);
    };
    return withTimeout(request(req), 'IndexedDB');
  }

  async function readRecords() {
    const tx = db.transaction(OBJECTS, 'readonly');
    const objects = tx.objectStore(OBJECTS);
    const [save, previous] = await Promise.all([request(objects.get('save')), request(objects.get('previous'))]);
    return { save, previous };
  }

  // The database of the old store, or null when there is none (it is not
  // created by looking).
  function openLegacy() {
    return new Promise((resolve) => {
      let req;
      try { req = indexedDB.open(LEGACY_DB); } catch (e) { resolve(null); return; }
      req.onupgradeneeded = () => req.transaction.abort();
      req.onsuccess = () => resolve(req.result);
      req.onerror = (e) => { e.preventDefault(); resolve(null); };
      req.onblocked = () => resolve(null);
    });
  }

  // The old store's copies of the save file, as records of generation 0,
  // newest first; `damaged` when one of them is there but unusable (a folder,
  // another kind of entry, a damaged file). Only the game's own two paths
  // are read: every other entry is ignored.
  async function readLegacy() {
    const found = [];
    let damaged = false;
    const take = (entry, time) => {
      if (entry === undefined || entry === null) return;
      const regular = entry && typeof entry.mode === 'number' && (entry.mode & 0o170000) === 0o100000;
      const bytes = entry && entry.contents instanceof Uint8Array ? entry.contents : null;
      if (regular && checkSave(bytes) && Number.isFinite(time))
        found.push({ format: FORMAT, generation: 0, saved: time, bytes });
      else damaged = true;
    };
    const legacy = await withTimeout(openLegacy(), 'IndexedDB').catch(() => null);
    if (legacy) {
      legacyFound = true;
      try {
        if (legacy.objectStoreNames.contains(LEGACY_OBJECTS)) {
          const objects = legacy.transaction(LEGACY_OBJECTS, 'readonly').objectStore(LEGACY_OBJECTS);
          for (const path of LEGACY_FILES) {
            const entry = await request(objects.get(path));
            take(entry, entry && entry.timestamp instanceof Date ? entry.timestamp.getTime() : NaN);
          }
        }
      } catch (e) {
        console.warn('vosket: storage: the old store could not be read (' + why(e) + ')');
      }
      legacy.close();
    }
    let journal = null;
    try { journal = JSON.parse(localStorage.getItem(LEGACY_JOURNAL) || 'null'); } catch (e) { damaged = true; }
    if (journal !== null) legacyFound = true;
    const files = journal && typeof journal.files === 'object' && journal.files ? journal.files : {};
    for (const path of LEGACY_FILES) {
      const f = files[path];
      if (f === undefined) continue;
      let bytes = null;
      try { bytes = fromBase64(f.data); } catch (e) { /* damaged */ }
      take(bytes && { mode: f.mode, contents: bytes }, f && f.mtime);
    }
    found.sort((a, b) => b.saved - a.saved);
    return { found, damaged };
  }

  // Once the new store holds a save, the old one goes.
  function dropLegacy() {
    if (!legacyFound) return;
    legacyFound = false;
    try { localStorage.removeItem(LEGACY_JOURNAL); } catch (e) { /* nothing to drop */ }
    try { indexedDB.deleteDatabase(LEGACY_DB); } catch (e) { /* stays, unread */ }
  }

  function readJournal() {
    let text = null;
    try { text = localStorage.getItem(JOURNAL); } catch (e) { return undefined; }
    if (text === null) return undefined;
    try {
      const r = JSON.parse(text);
      return { format: r.format, generation: r.generation, saved: r.saved, bytes: fromBase64(r.data) };
    } catch (e) {
      return null; // there, but damaged
    }
  }

  function dropJournal() {
    try { localStorage.removeItem(JOURNAL); } catch (e) { /* no localStorage */ }
  }

  // ---- writing ----

  // Puts the latest record into IndexedDB, the one confirmed before it
  // staying as 'previous'; one write at a time, the newest next.
  function write() {
    if (writing) { writeAgain = true; return; }
    const record = latest;
    if (!record || record === committed) return;
    writing = true;
    let ended = false;
    let tx = null;
    const end = (err) => {
      if (ended) return;
      ended = true;
      writing = false;
      if (err) {
        notKept(err);
        try { if (tx) tx.abort(); } catch (e) { /* already over */ }
      } else {
        committed = record;
        kept();
      }
      if (writeAgain) { writeAgain = false; write(); }
      if (!writing) for (const f of idleWaiters.splice(0)) f();
    };
    try {
      tx = db.transaction(OBJECTS, 'readwrite');
      tx.oncomplete = () => end(null);
      tx.onabort = () => end(tx.error || new DOMException('aborted', 'AbortError'));
      tx.onerror = (e) => e.preventDefault();
      const objects = tx.objectStore(OBJECTS);
      objects.put(record, 'save');
      objects.put(committed && committed !== record ? committed : record, 'previous');
      if (tx.commit) tx.commit();
    } catch (e) {
      end(e);
    }
  }

  const idleWaiters = [];
  const idle = () => new Promise((resolve) => { if (writing) idleWaiters.push(resolve); else resolve(); });

  function kept() {
    dropLegacy();
    if (latest && committed && committed.generation >= latest.generation) dropJournal();
    if (state === 'memory' && owned) {
      state = 'idb';
      ui.unwarn('storage');
    }
  }

  function notKept(err) {
    console.warn('vosket: storage: ' + why(err));
    if (!owned) return;
    state = 'memory';
    ui.warn('storage', err && err.name === 'QuotaExceededError' ? TEXT.full : TEXT.refused);
  }

  // ---- one tab at a time ----

  // Asks for the lock; true once it is held, false when `options` let the
  // request end without it (busy, or aborted while waiting).
  function lock(options) {
    return new Promise((resolve) => {
      let held = false;
      navigator.locks.request(LOCK, options, (granted) => {
        if (!granted) { resolve(false); return undefined; }
        held = true;
        owned = true;
        resolve(true);
        return new Promise((release) => { releaseLock = release; });
      }).catch((e) => {
        // Held, it was taken by a tab that could not wait for this one:
        // whatever this tab still holds is older than what that tab read.
        if (held) stop(false);
        else resolve(false);
        void e;
      });
    });
  }

  let channel = null;
  function listen() {
    if (!window.BroadcastChannel) return;
    channel = new BroadcastChannel(CHANNEL);
    channel.onmessage = (e) => { if (e.data === 'take-over' && owned) handOver(); };
  }

  // Another tab asks to play: this one writes its last save, stops and
  // lets the lock go once IndexedDB has the save.
  async function handOver() {
    stop(true);
    await idle();
    if (releaseLock) { releaseLock(); releaseLock = null; }
  }

  // This tab plays no more: it writes nothing after this, and with
  // `lastSave` first what the game has not yet handed over.
  function stop(lastSave) {
    if (!owned) return;
    if (lastSave) {
      try { ui.flush(); } catch (e) { console.warn('vosket: storage: ' + why(e)); }
    }
    owned = false;
    state = 'other-tab';
    ui.stopped(TEXT.stopped, TEXT.playHere, () => {
      try { sessionStorage.setItem(PLAY_HERE, '1'); } catch (e) { /* the reload asks again */ }
      location.reload();
    });
  }

  async function takeLock() {
    if (!navigator.locks) {
      console.warn('vosket: storage: no Web Locks here; two tabs would both keep progress');
      return;
    }
    listen();
    // The page this one replaces (a reload) may let the lock go a moment late.
    const settling = new AbortController();
    const settled = setTimeout(() => settling.abort(), SETTLE_MS);
    const free = await lock({ signal: settling.signal });
    clearTimeout(settled);
    if (free) return;
    state = 'other-tab';
    let asked = false;
    try { asked = sessionStorage.getItem(PLAY_HERE) === '1'; } catch (e) { /* ask */ }
    if (!asked) await new Promise((resolve) => ui.ask(TEXT.otherTab, TEXT.playHere, resolve));
    if (channel) channel.postMessage('take-over');
    const waiting = new AbortController();
    const timer = setTimeout(() => waiting.abort(), HAND_OVER_MS);
    const handed = await lock({ signal: waiting.signal });
    clearTimeout(timer);
    if (!handed) {
      console.warn('vosket: storage: the other tab did not hand over; this one takes the game');
      await lock({ steal: true });
    }
  }

  // ---- opening ----

  // Holds the lock, reads the store and answers the save files to lay in
  // the game's folder, the best first (none for a new player).
  async function open(hooks) {
    ui = hooks;
    try {
      await takeLock();
    } catch (e) {
      // Locks refused (a sandboxed frame): this tab plays as without them.
      console.warn('vosket: storage: no lock (' + why(e) + '); two tabs would both keep progress');
      owned = true;
    }
    try { sessionStorage.removeItem(PLAY_HERE); } catch (e) { /* none */ }
    state = 'memory';
    let records;
    try {
      db = await openDb();
      records = await readRecords();
    } catch (e) {
      console.warn('vosket: storage: ' + why(e));
      ui.warn('storage', TEXT.refused);
      return [];
    }
    // Asked to hand over meanwhile: this tab has stopped before it began.
    if (!owned) return [];
    readOk = true;
    state = 'idb';

    const journal = readJournal();
    const entries = [records.save, journal, records.previous];
    let damaged = entries.some((r) => r !== undefined && !usable(r));
    let found = entries.filter(usable).sort((a, b) => b.generation - a.generation);
    let fromLegacy = false;
    if (entries.every((r) => r === undefined)) {
      const legacy = await readLegacy();
      found = legacy.found;
      damaged = legacy.damaged;
      fromLegacy = found.length > 0;
    }
    const best = found[0] || null;
    generation = best ? best.generation : 0;
    latest = committed = best;
    if (journal !== undefined && (!best || best !== journal)) dropJournal();
    // What IndexedDB does not hold as its newest save goes in now: the
    // journal, a good copy over a damaged one, the old store's save.
    if (best && (best !== records.save || damaged || fromLegacy)) {
      committed = null;
      latest = { format: FORMAT, generation: best.generation, saved: best.saved, bytes: best.bytes };
      write();
    }
    if (damaged) ui.warn('repaired', best ? TEXT.repaired : TEXT.lost);
    return found.slice(0, 2).map((r) => r.bytes);
  }

  return {
    open,
    // The game wrote its save file: it goes to IndexedDB.
    save(bytes) {
      if (!owned || !readOk) return;
      latest = { format: FORMAT, generation: ++generation, saved: Date.now(), bytes };
      write();
    },
    // The page is going: what IndexedDB has not confirmed goes into
    // localStorage, which is written at once.
    leaving() {
      if (!owned || !readOk || !latest || latest === committed) return;
      try {
        localStorage.setItem(JOURNAL, JSON.stringify({
          format: FORMAT, generation: latest.generation, saved: latest.saved, data: toBase64(latest.bytes) }));
      } catch (e) {
        console.warn('vosket: storage: the journal was not written (' + why(e) + ')');
      }
    },
    storage: () => state,
    checkSave,
  };
})();
