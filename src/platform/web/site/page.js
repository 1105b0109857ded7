// The page around the game. It fetches the game (and says so plainly, with a
// retry, when a file fails or arrives damaged), hands the progress to its
// store (store.js), turns the browser's back button, the page's visibility and the
// first touch into what the game expects of a phone, plays the logo movie,
// and offers window.vosket for automation.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  // What the page says, in the player's language (words.js).
  const say = (key, ...args) => VosketWords.say(key, ...args);
  const canvas = $('canvas');
  const DATA_DIR = '/vosket';
  const FILES = { script: 'vosket.js', wasm: 'vosket.wasm', data: 'vosket.data' };
  // How long a newer build that waits may take to take over at a start.
  const TAKE_OVER_MS = 5000;
  const page = {};
  let running = false;
  let ended = false;
  let failed = false;
  let markReady;
  const ready = new Promise((resolve) => { markReady = resolve; });

  // ---- messages ----

  function showNotice(text, buttonText, action) {
    $('notice-text').textContent = text;
    const button = $('notice-button');
    button.textContent = buttonText || '';
    button.hidden = !buttonText;
    button.onclick = action || null;
    $('notice').hidden = false;
  }

  function retry() {
    try { sessionStorage.setItem('vosket-retry', '1'); } catch (e) { /* private mode: a plain reload */ }
    location.reload();
  }

  // A failure that stops the game from starting: the page says why and offers a retry.
  function fail(text) {
    if (failed || running) return;
    failed = true;
    $('loading').hidden = true;
    $('poster').hidden = true;
    showNotice(text + '\n' + say('checkAgain'), say('tryAgain'), retry);
    console.error('vosket: ' + text);
  }

  // Each warning is said once; unwarn takes one back when its cause is
  // gone (it may then be said again).
  const warned = new Set();
  let warning = null;
  function warn(key, text) {
    if (warned.has(key)) return;
    warned.add(key);
    warning = key;
    $('warning-text').textContent = text;
    $('warning').hidden = false;
  }
  function unwarn(key) {
    warned.delete(key);
    if (warning === key) $('warning').hidden = true;
  }
  $('warning-button').onclick = () => { $('warning').hidden = true; };

  // The game's log: a table or asset that fails to load is said on the page.
  function gameLine(text) {
    console.warn(text);
    if (/^ERROR /.test(text) || /^(INFO|WARNING) FAILED /.test(text))
      warn('load:' + text, say('partMissing') + '\n' + text.replace(/^[A-Z]+ /, ''));
  }

  // ---- fetching the game ----

  let retrying = false;
  try {
    retrying = sessionStorage.getItem('vosket-retry') === '1';
    sessionStorage.removeItem('vosket-retry');
  } catch (e) { /* no session storage */ }

  // What the build says of itself (index.html carries it): its key and the
  // size of each of its files as written, which is what a fetch decodes to
  // however the host compressed it. A page served from its sources has none.
  const BUILD_INFO = (() => {
    try {
      const info = JSON.parse($('build-info').textContent);
      if (info && typeof info.build === 'string' && info.sizes && typeof info.sizes === 'object') return info;
    } catch (e) { /* not a built page */ }
    return { build: '', sizes: {} };
  })();

  // A file of this build, as the service worker keeps it (a page that
  // runs while a newer build takes over keeps getting its own files).
  const ofThisBuild = (name) => (BUILD_INFO.build ? name + '?build=' + BUILD_INFO.build : name);

  // The loading bar: every piece the start waits for, with the bytes that
  // have arrived of it against its size. Each fetch before the start adds
  // its piece here and counts into it; the bar and the note of what the
  // page waits for read nothing else.
  const STALL_MS = 3000;
  // The texts the page shows as it stands (the rest is said when shown:
  // a notice names its own button).
  function sayStanding() {
    $('loading-text').textContent = say('loading');
    $('warning-button').textContent = say('ok');
    // The hint for a phone held sideways (index.html shows it).
    $('turn-text').textContent = say('turn');
  }
  sayStanding();
  const progress = {
    pieces: new Map(),
    lastArrival: performance.now(),
    // A piece's record, added as its fetch starts; its size is the build's,
    // else the length the response declares (none when compressed: that
    // piece then counts once it is whole).
    expect(name, size) {
      let piece = this.pieces.get(name);
      if (!piece) {
        piece = { name, size: BUILD_INFO.sizes[name] || size || 0, received: 0, done: false };
        this.pieces.set(name, piece);
        this.show();
      }
      return piece;
    },
    declared(piece, length) {
      if (!piece.size) piece.size = length;
    },
    arrived(piece, bytes) {
      piece.received += bytes;
      this.lastArrival = performance.now();
      this.show();
    },
    finished(piece) {
      piece.done = true;
      if (!piece.size) piece.size = piece.received;
      this.show();
    },
    share() {
      let size = 0;
      let received = 0;
      for (const p of this.pieces.values()) {
        size += p.size;
        received += p.done ? p.size : Math.min(p.received, p.size);
      }
      return size > 0 ? received / size : 0;
    },
    show() {
      $('loading-bar').style.width = (this.share() * 100).toFixed(1) + '%';
      const waiting = [...this.pieces.values()].filter((p) => !p.done);
      const stalled = waiting.length > 0 && performance.now() - this.lastArrival >= STALL_MS;
      const mb = (b) => (b / 1e6).toFixed(1);
      $('loading-text').textContent = !stalled ? say('loading')
        : say(navigator.onLine === false ? 'netGone' : 'waitNet') + '\n' +
          waiting.map((p) => (p.size ? say('soFar', p.name, mb(p.received), mb(p.size)) : say('soFarOnly', p.name, mb(p.received))))
            .join(', ');
    },
  };
  // The note of a stalled network is looked at while nothing arrives.
  const stallWatch = setInterval(() => {
    if (running || failed) clearInterval(stallWatch);
    else progress.show();
  }, 500);

  // The whole file, or an error saying what went wrong. A body shorter than
  // its declared length (a dropped connection) is an error, not a file.
  async function fetchBytes(url) {
    const piece = progress.expect(url);
    let response;
    try {
      response = await fetch(ofThisBuild(url), { cache: retrying ? 'reload' : 'default', credentials: 'same-origin' });
    } catch (e) {
      throw new Error(say('notFetched', say('noConnection', url)));
    }
    if (!response.ok) throw new Error(say('notFetched', url + ': HTTP ' + response.status));
    const encoded = (response.headers.get('Content-Encoding') || 'identity') !== 'identity';
    const declared = encoded ? 0 : Number(response.headers.get('Content-Length')) || 0;
    progress.declared(piece, declared);
    const chunks = [];
    let received = 0;
    try {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        received += value.length;
        progress.arrived(piece, value.length);
      }
    } catch (e) {
      throw new Error(say('incomplete', say('brokeOff', url, received)));
    }
    if (declared && received !== declared)
      throw new Error(say('incomplete', say('shortOf', url, received, declared)));
    progress.finished(piece);
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    return bytes.buffer;
  }

  // ---- the pieces after the start ----

  // What the first stage does not need arrives while the player plays
  // (pieces.json, written by the site build): the pieces marked "later" one
  // after another in their order once the stage is shown (nothing competes
  // with the start), and first of all, at any time, a piece the game asks
  // for (page.pieceWanted). Each is written into
  // the file system and handed to the game once it runs; while the game
  // waits for one, a short note says what it waits for. A piece for a later
  // start ("asked", such as another language's faces) is only fetched, so
  // that the service worker and the browser keep it; the faces of the
  // language the game will speak come ahead (fetchAhead). Each step is also told
  // as a 'vosket-piece' event on window, detail {name, url, received, size,
  // done}, for whatever shows progress.
  const PIECE_RETRY_MS = 3000;
  // A wait shorter than this goes by without a note.
  const PIECE_NOTE_MS = 1000;
  const pieces = { byName: new Map(), queue: [], busy: false, held: [], wanted: new Set(), open: false };
  let piecesDone;
  const piecesArrived = new Promise((resolve) => { piecesDone = resolve; });

  function pieceEvent(piece, received, done) {
    dispatchEvent(new CustomEvent('vosket-piece',
      { detail: { name: piece.name, url: piece.url, received, size: piece.size, done } }));
  }

  function showPieceNote() {
    const now = performance.now();
    const pending = [...pieces.wanted].map((name) => pieces.byName.get(name)).filter((p) => p && !p.arrived);
    const waiting = pending.filter((p) => now - p.wantedAt >= PIECE_NOTE_MS);
    const next = pending.find((p) => now - p.wantedAt < PIECE_NOTE_MS);
    if (next) setTimeout(showPieceNote, PIECE_NOTE_MS - (now - next.wantedAt) + 10);
    const note = $('piece-note');
    note.hidden = !running || waiting.length === 0;
    if (!note.hidden) note.textContent = [...new Set(waiting.map((p) => say('fetching.' + p.note)))].join('\n');
  }

  // `counted`: the loading bar's record, for a piece the start waits for.
  async function fetchPiece(piece, counted) {
    const response = await fetch(ofThisBuild(piece.url), { cache: retrying ? 'reload' : 'default', credentials: 'same-origin' });
    if (!response.ok) throw new Error(piece.url + ': HTTP ' + response.status);
    const bytes = new Uint8Array(piece.size);
    let at = 0;
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (at + value.length > piece.size) throw new Error(piece.url + ' is longer than this build\u2019s');
      bytes.set(value, at);
      at += value.length;
      pieceEvent(piece, at, false);
      if (counted) progress.arrived(counted, value.length);
    }
    if (at !== piece.size) throw new Error(piece.url + ': ' + at + ' of ' + piece.size + ' bytes');
    if (counted) progress.finished(counted);
    return bytes;
  }

  // The piece's files into the file system, and the game told.
  function placePiece(piece, bytes) {
    let at = 0;
    for (const [path, size] of piece.files) {
      let dir = '';
      for (const part of path.split('/').slice(1, -1)) {
        dir += '/' + part;
        try { FS.mkdir(dir); } catch (e) { /* there */ }
      }
      FS.writeFile(path, bytes.subarray(at, at + size));
      at += size;
    }
    if (piece.first) return;
    piece.arrived = true;
    Module.ccall('vosket_web_piece_arrived', null, ['string'], [piece.name]);
    showPieceNote();
    if (pieces.queue.length === 0 && [...pieces.byName.values()].every((p) => p.arrived || p.when !== 'later'))
      piecesDone();
  }

  function nextPiece() {
    const urgent = pieces.queue.findIndex((p) => pieces.wanted.has(p.name) || p.ahead);
    if (urgent < 0 && !pieces.open) return undefined;
    return pieces.queue.splice(urgent >= 0 ? urgent : 0, 1)[0];
  }

  async function pumpPieces() {
    if (pieces.busy) return;
    const piece = nextPiece();
    if (!piece) return;
    pieces.busy = true;
    piece.inFlight = true;
    try {
      const bytes = await fetchPiece(piece);
      pieceEvent(piece, piece.size, true);
      if (piece.when === 'later' || pieces.wanted.has(piece.name)) {
        if (running) placePiece(piece, bytes);
        else pieces.held.push([piece, bytes]);
      } else if (piece.ahead) {
        piece.bytes = bytes;
      } else {
        piece.fetched = true;
      }
    } catch (e) {
      // The network dropped or the host is wrong: the piece is asked for
      // again a little later, where it was in the line.
      console.warn('vosket: piece ' + piece.name + ' not fetched yet (' + e.message + ')');
      pieces.queue.unshift(piece);
      await new Promise((resolve) => setTimeout(resolve, PIECE_RETRY_MS));
    }
    piece.inFlight = false;
    pieces.busy = false;
    pumpPieces();
  }

  function startPieces(listing) {
    for (const p of (listing && Array.isArray(listing.pieces)) ? listing.pieces : []) {
      if (!p || typeof p.name !== 'string' || typeof p.url !== 'string' || !Array.isArray(p.files)) continue;
      const piece = { ...p, arrived: false, fetched: false };
      pieces.byName.set(piece.name, piece);
      if (piece.when === 'later') pieces.queue.push(piece);
    }
    if (pieces.queue.length === 0) piecesDone();
    pumpPieces();
  }

  // The faces of the language the game will speak (the page's own, as
  // words.js knows it: the player's, or a new player's first of the
  // browser's languages the game has) are fetched right after the game's
  // own files, while the game starts, and held until it asks: its first
  // words wait for them, and the network would stand idle.
  function fetchAhead(name) {
    const piece = pieces.byName.get(name);
    if (!piece || piece.when !== 'asked') return;
    piece.ahead = true;
    pieces.queue.unshift(piece);
    pumpPieces();
  }

  // The game's wish: now (it waits for the piece) or for a later start.
  page.pieceWanted = function (name, now) {
    const piece = pieces.byName.get(name);
    if (!piece || piece.arrived) return;
    if (piece.bytes) {
      // Fetched ahead: placed at once (after this call, as every piece is).
      const bytes = piece.bytes;
      if (now) {
        piece.bytes = null;
        setTimeout(() => placePiece(piece, bytes), 0);
      }
      return;
    }
    if (now) {
      pieces.wanted.add(name);
      piece.wantedAt = performance.now();
      showPieceNote();
    }
    if (!piece.inFlight && !pieces.queue.includes(piece) && !(piece.fetched && !now)) {
      if (now) pieces.queue.unshift(piece);
      else pieces.queue.push(piece);
    }
    pumpPieces();
  };

  function placeHeldPieces() {
    for (const [piece, bytes] of pieces.held.splice(0)) placePiece(piece, bytes);
    showPieceNote();
  }

  // ---- progress ----

  // The store (store.js) holds the save; before the game starts, the one it
  // chose is laid in the game's folder, with the next best as the backup
  // the game falls back to.
  const store = window.VosketStore;
  let stoppedHere = false;
  function loadProgress() {
    try { FS.mkdir(DATA_DIR); } catch (e) { /* already there */ }
    addRunDependency('vosket-store');
    store.open({
      ask: (text, button, action) => showNotice(text, button, () => { $('notice').hidden = true; action(); }),
      // This tab plays no more: the game stops where it is (or as soon as it runs).
      stopped(text, button, action) {
        stoppedHere = true;
        if (running && !ended) Module.pauseMainLoop();
        page.keepAwake(false);
        showNotice(text, button, action);
      },
      flush: () => { if (running && !ended && Module._vosket_web_flush) Module._vosket_web_flush(); },
      warn,
      unwarn,
    }).then((files) => {
      files.forEach((bytes, i) => FS.writeFile(DATA_DIR + (i ? '/prefs.dat.bak' : '/prefs.dat'), bytes));
    }).catch((e) => console.warn('vosket: storage: ' + (e && e.message ? e.message : e)))
      .then(() => removeRunDependency('vosket-store'));
  }

  // The game wrote its save file: the store keeps it.
  page.save = (bytes) => store.save(bytes);
  page.storage = () => store.storage();

  // A new player's language: the browser's whole list in order, as the
  // desktop's LANGUAGE, so the first one the game speaks wins (the runtime
  // itself passes only the first, as LANG).
  function browserLanguages() {
    const list = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language])
      .filter(Boolean).map((tag) => tag.replace(/-/g, '_'));
    if (list.length) ENV.LANGUAGE = list.join(':');
  }

  // The language the game speaks, now or from the next start: the page's
  // own texts follow it (a player whose progress names another language
  // than the page guessed is spoken to in it from the game's start on).
  page.language = (tag, now) => {
    if (VosketWords.speak(tag, now)) sayStanding();
  };

  // Automation may change the resources before the game starts.
  function beforeStart() {
    if (typeof window.vosketBeforeStart !== 'function') return;
    addRunDependency('vosket-before-start');
    setTimeout(() => {
      try { window.vosketBeforeStart(FS); } catch (e) { console.error(e); }
      removeRunDependency('vosket-before-start');
    }, 0);
  }

  // ---- the logo movie ----

  const movie = $('movie');
  let movieState = 0;
  let movieUrl = null;
  let moviePlaying = false;
  // The logo's start and end are moments the figures measure from.
  // The logo movie comes first and plays while the rest of the game is on
  // its way (pieces.json "first"); when the game then asks for it, it goes
  // on where it is, or is over at once.
  const early = { path: null, url: null, ended: false };
  function playEarly(path, bytes) {
    early.path = path;
    early.url = URL.createObjectURL(new Blob([bytes], { type: 'video/mp4' }));
    movie.onended = () => { early.ended = true; movie.hidden = true; };
    movie.onerror = () => { early.path = null; movie.hidden = true; };
    movie.onplaying = () => { $('poster').hidden = true; };
    movie.muted = true;
    movie.src = early.url;
    movie.hidden = false;
    const played = movie.play();
    if (played) played.catch(() => { early.path = null; movie.hidden = true; });
  }

  page.moviePlay = function (path, r, g, b) {
    performance.mark('vosket:movie-play');
    moviePlaying = true;
    movie.onplaying = null;
    if (early.path === path) {
      movieUrl = early.url;
      early.path = null;
      movie.style.background = 'rgb(' + [r, g, b].map((c) => Math.round(c * 255)).join(',') + ')';
      movieState = early.ended ? 1 : 0;
      movie.onended = () => { movieState = 1; };
      movie.onerror = () => { movieState = 2; };
      if (!early.ended) movie.hidden = false;
      return 1;
    }
    try {
      const bytes = FS.readFile(path);
      movieUrl = URL.createObjectURL(new Blob([bytes], { type: 'video/mp4' }));
    } catch (e) {
      return 0;
    }
    movieState = 0;
    movie.style.background = 'rgb(' + [r, g, b].map((c) => Math.round(c * 255)).join(',') + ')';
    movie.onended = () => { movieState = 1; };
    movie.onerror = () => { movieState = 2; };
    movie.muted = true;
    movie.src = movieUrl;
    movie.hidden = false;
    const played = movie.play();
    if (played) played.catch(() => { if (movieState === 0) movieState = 2; });
    return 1;
  };
  page.movieState = () => movieState;
  page.movieStop = function () {
    if (moviePlaying) performance.mark('vosket:movie-end');
    moviePlaying = false;
    movie.onended = movie.onerror = null;
    movie.pause();
    movie.hidden = true;
    movie.removeAttribute('src');
    movie.load();
    if (movieUrl) URL.revokeObjectURL(movieUrl);
    movieUrl = null;
  };

  // ---- the phone's gallery ----

  // The photo button opens the phone's picker (its gallery and camera). The
  // picked file is copied into the file system and the game takes it as it
  // takes a picked file on the desktop: what is not a picture ends there.
  // A file too large to be a phone's photo is not read at all: it arrives
  // empty and is refused the same way.
  const MAX_PICK_BYTES = 64 * 1024 * 1024;
  let lastPick = null;
  page.pickPhoto = function (serial) {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = 'image/*';
    input.hidden = true;
    let answered = false;
    const answer = (path) => {
      if (answered) return;
      answered = true;
      input.remove();
      Module.ccall('vosket_web_photo_picked', null, ['number', 'string'], [serial, path]);
    };
    input.addEventListener('change', async () => {
      const file = input.files && input.files[0];
      if (!file) { answer(''); return; }
      if (lastPick) { try { FS.unlink(lastPick); } catch (e) { /* already gone */ } }
      const path = lastPick = '/tmp/vosket-pick-' + serial;
      let bytes = new Uint8Array(0);
      try {
        if (file.size <= MAX_PICK_BYTES) bytes = new Uint8Array(await file.arrayBuffer());
        else console.warn('vosket: the picked file is too large to be a picture (' + file.size + ' bytes)');
      } catch (e) {
        console.warn('vosket: the picked file could not be read (' + e.message + ')');
      }
      try { FS.writeFile(path, bytes); } catch (e) { console.warn('vosket: ' + e.message); }
      answer(path);
    });
    input.addEventListener('cancel', () => answer(''));
    document.body.appendChild(input);
    input.click();
    return 1;
  };

  // ---- sharing ----

  // A screenshot goes to the share sheet where the browser shares files;
  // its answer is the result (closed without sharing: not shared; a sheet
  // that throws: not shared). Elsewhere the picture downloads. Either way
  // nothing of it is kept here: its link is revoked once the download has
  // started, and the game removes its file when answered.
  page.share = async function (serial, path, subject, text) {
    const answer = (result) => { if (Module._vosket_web_shared) Module._vosket_web_shared(serial, result); };
    let file;
    try {
      const name = path.split('/').pop();
      file = new File([FS.readFile(path)], name, { type: /\.png$/i.test(name) ? 'image/png' : 'image/jpeg' });
    } catch (e) {
      answer(2);
      return;
    }
    let shares = false;
    try { shares = !!(navigator.canShare && navigator.share && navigator.canShare({ files: [file] })); } catch (e) { shares = false; }
    if (!shares) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(file);
      link.download = file.name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      const href = link.href;
      setTimeout(() => URL.revokeObjectURL(href), 1000);
      answer(0);
      return;
    }
    try {
      await navigator.share({ files: [file], title: subject, text });
      answer(1);
    } catch (e) {
      answer(2);
    }
  };

  // ---- phone manners ----

  // The browser's back button is the back key: a history entry of our own
  // catches it, and is laid again after each press.
  let guarded = false;
  function guardBack() {
    if (guarded || ended) return;
    history.pushState({ vosket: 'back' }, '');
    guarded = true;
  }
  addEventListener('popstate', () => {
    if (!guarded || ended) return;
    guarded = false;
    if (running && window.Module && Module._vosket_web_back) Module._vosket_web_back();
    guardBack();
  });

  const audioContext = () => { const sdl = window.Module && Module.SDL2; return sdl && sdl.audioContext; };

  // Browsers start sound only after a touch, a click or a key.
  function unlockAudio() {
    const context = audioContext();
    if (context && context.state === 'suspended' && !document.hidden) context.resume().catch(() => {});
  }

  // Hidden means silent: the game pauses, and its sound stops with it at
  // once (the mixer runs in the audio callbacks, which a suspended context
  // no longer calls); seen again, the sound comes back (a page the player
  // never touched stays quiet, as browsers want). A change that comes while
  // the last one is under way is followed once that one is done.
  let audioChanging = false;
  function followVisibility() {
    const context = audioContext();
    if (!context || audioChanging) return;
    let change = null;
    if (document.hidden && context.state === 'running') change = context.suspend();
    else if (!document.hidden && context.state === 'suspended' && (!navigator.userActivation || navigator.userActivation.hasBeenActive))
      change = context.resume();
    if (!change) return;
    audioChanging = true;
    change.catch(() => {}).then(() => { audioChanging = false; followVisibility(); });
  }

  let wakeWanted = false;
  let wakeLock = null;
  async function requestWake() {
    if (!wakeWanted || wakeLock || document.hidden || !navigator.wakeLock) return;
    try {
      wakeLock = await navigator.wakeLock.request('screen');
      wakeLock.addEventListener('release', () => { wakeLock = null; });
      if (!wakeWanted) { wakeLock.release(); wakeLock = null; }
    } catch (e) { /* refused: the screen follows the system */ }
  }
  // Hidden, the browser lets the lock go; seen again, the page asks anew.
  page.keepAwake = function (on) {
    wakeWanted = !!on;
    if (wakeWanted) requestWake();
    else if (wakeLock) { wakeLock.release(); wakeLock = null; }
  };
  page.wakeLockHeld = () => !!wakeLock;

  function onGesture() {
    unlockAudio();
    if (running) guardBack();
    requestWake();
  }
  for (const type of ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'click', 'keydown'])
    addEventListener(type, onGesture, { capture: true, passive: true });

  document.addEventListener('visibilitychange', () => {
    followVisibility();
    if (!document.hidden) requestWake();
  });
  // Leaving the page (or the browser freezing it) writes the progress, as a
  // phone app going to the background does.
  const hidden = (on) => { if (running && Module._vosket_web_hidden) Module._vosket_web_hidden(on ? 1 : 0); };
  // A reload fires beforeunload, a closed tab pagehide: either writes the
  // progress as the page goes (both, when both come, write it twice).
  const leaving = () => {
    if (running && !ended && Module._vosket_web_flush) Module._vosket_web_flush();
    store.leaving();
  };
  addEventListener('beforeunload', leaving);
  addEventListener('pagehide', () => { leaving(); hidden(true); });
  addEventListener('pageshow', (e) => { if (e.persisted) hidden(document.hidden); });
  document.addEventListener('freeze', () => hidden(true));

  // ---- the game's life ----

  // The stage is shown: while it runs the screen stays awake, as the phone
  // game keeps it.
  // What the game draws into: { renderer, fewerPixels, softTarget, width,
  // height } (fewerPixels: WebGL runs on the CPU, and the canvas has fewer
  // pixels than the screen; softTarget: the game's software target draws
  // them into the canvas's 2D context instead of WebGL).
  let target = null;
  page.target = (t) => { target = t; };

  page.stage = function () {
    performance.mark('vosket:stage');
    page.keepAwake(true);
    pieces.open = true;
    // Faces fetched ahead that the game did not ask for (the player speaks
    // another language) are let go: the browser keeps them.
    for (const piece of pieces.byName.values()) {
      piece.ahead = false;
      if (piece.bytes) { piece.bytes = null; piece.fetched = true; }
    }
    pumpPieces();
  };

  page.running = function () {
    running = true;
    // Told from the main loop's first frame.
    if (stoppedHere) setTimeout(() => Module.pauseMainLoop(), 0);
    $('loading').hidden = true;
    $('poster').hidden = true;
    placeHeldPieces();
    followVisibility();
    guardBack();
    markReady();
  };

  // Damaged game data: the game cannot go on, and says which file.
  let broken = false;
  page.failed = function (text) {
    broken = true;
    showNotice(say('cannotGoOn') + '\n' + text, say('tryAgain'), retry);
  };

  // The quit question's OK: the game has closed; the page leaves it.
  page.ended = function () {
    ended = true;
    page.keepAwake(false);
    if (broken) return;
    showNotice(say('out'), say('playAgain'), () => location.reload());
    if (guarded) history.go(-2);
    else history.back();
  };

  window.vosket = {
    ready,
    // Plays a script of timed commands, its times counted from now.
    script(text) {
      if (!running || ended) throw new Error('the game is not running');
      const error = Module.ccall('vosket_web_script', 'string', ['string'], [String(text)]);
      if (error) throw new Error(error);
      return true;
    },
    // The game's state, as a headless dump prints it.
    dump() {
      if (!running || ended) throw new Error('the game is not running');
      return JSON.parse(Module.ccall('vosket_web_dump', 'string', [], []));
    },
    // Where a control (named as "tap" names it) is on the page, in CSS
    // pixels: its box and its centre x, y; null when it is not there.
    locate(name) {
      if (!running || ended) throw new Error('the game is not running');
      const rect = Module.ccall('vosket_web_locate', 'string', ['string'], [String(name)]);
      if (!rect) return null;
      const [l, b, r, t, w, h] = rect.split(' ').map(Number);
      const box = canvas.getBoundingClientRect();
      const sx = box.width / w;
      const sy = box.height / h;
      return {
        left: box.left + l * sx, top: box.top + (h - t) * sy, width: (r - l) * sx, height: (t - b) * sy,
        x: box.left + ((l + r) / 2) * sx, y: box.top + (h - (b + t) / 2) * sy,
      };
    },
    // The last scripted line that failed, or ''.
    scriptError() {
      return Module.ccall('vosket_web_script_error', 'string', [], []);
    },
    storage: () => store.storage(),
    wakeLockHeld: () => !!wakeLock,
    // The build this page runs (its key, as build.txt has it).
    build: BUILD_INFO.build,
    target: () => target,
  };

  addEventListener('error', (e) => { if (!running) fail(say('notStarted', e.message || 'a script failed')); });
  addEventListener('unhandledrejection', (e) => {
    if (!running) fail(say('notStarted', (e.reason && e.reason.message) || e.reason));
  });

  // The files the list puts before the game (the logo movie): fetched
  // first, the movie played at once, all written into the file system before
  // the game starts. One that fails is left to the game's own start.
  async function fetchFirst(listing) {
    const first = [];
    for (const f of (listing && Array.isArray(listing.first)) ? listing.first : []) {
      if (!f || typeof f.url !== 'string' || typeof f.path !== 'string') continue;
      try {
        const bytes = await fetchPiece({ name: f.url, url: f.url, size: f.size }, progress.expect(f.url, f.size));
        if (f.movie) playEarly(f.path, bytes);
        first.push([f.path, bytes]);
      } catch (e) {
        console.warn('vosket: ' + e.message);
        progress.finished(progress.expect(f.url));
      }
    }
    return first;
  }

  async function start() {
    let wasm;
    let data;
    let script;
    // The list of pieces is small; without it everything waits for the next visit.
    const listing = await fetch('pieces.json', { cache: retrying ? 'reload' : 'default', credentials: 'same-origin' })
      .then((r) => (r.ok ? r.json() : null)).catch(() => null);
    // The loading bar knows from the start all that the start waits for.
    for (const f of (listing && Array.isArray(listing.first)) ? listing.first : [])
      if (f && typeof f.url === 'string') progress.expect(f.url, f.size);
    progress.expect(FILES.script);
    progress.expect(FILES.wasm);
    progress.expect(FILES.data);
    const first = await fetchFirst(listing);
    const placeFirst = () => {
      for (const [path, bytes] of first) {
        placePiece({ name: '', files: [[path, bytes.length]], first: true }, bytes);
      }
    };
    try {
      // The wasm compiles while the resources are still arriving; the
      // script comes beside them, so that nothing waits for it after them.
      const compiled = fetchBytes(FILES.wasm).then((bytes) => WebAssembly.compile(bytes).catch((e) => {
        throw new Error(say('damaged', FILES.wasm + ': ' + e.message));
      }));
      [script, wasm, data] = await Promise.all([fetchBytes(FILES.script), compiled, fetchBytes(FILES.data)]);
    } catch (e) {
      fail(e.message);
      return;
    }
    startPieces(listing);
    fetchAhead('fonts-' + VosketWords.language);
    window.Module = {
      canvas,
      arguments: ['--data-dir', DATA_DIR, '--log', '/tmp/vosket.log', ...rendererChoice()],
      vosketPage: page,
      noImageDecoding: true,
      noAudioDecoding: true,
      preRun: [browserLanguages, loadProgress, placeFirst, beforeStart],
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports).then(
          (instance) => receive(instance, wasm),
          (e) => fail(say('notStarted', e.message)));
        return {};
      },
      getPreloadedPackage(name, size) {
        if (data.byteLength !== size) {
          fail(say('incomplete', say('shortOf', FILES.data, data.byteLength, size)));
          throw new Error('incomplete resources');
        }
        const bytes = data;
        data = null;
        return bytes;
      },
      print: (text) => console.log(text),
      printErr: gameLine,
      onAbort: (what) => fail(say('gameStopped', what)),
    };
    const element = document.createElement('script');
    element.src = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
    script = null;
    element.onload = () => URL.revokeObjectURL(element.src);
    element.onerror = () => fail(say('notStarted', FILES.script));
    document.body.appendChild(element);
  }

  // The desktop's --renderer, for comparing the two ways the canvas is
  // drawn: ?renderer=gpu (WebGL, whatever draws it) or ?renderer=soft (the
  // game's software target); without it, or with anything else, the game
  // chooses (the software target where WebGL runs on the CPU).
  function rendererChoice() {
    let choice = null;
    try { choice = new URLSearchParams(location.search).get('renderer'); } catch (e) { /* no choice */ }
    return choice === 'gpu' || choice === 'soft' ? ['--renderer', choice] : [];
  }

  // ---- offline play ----

  // The service worker (sw.js) keeps the whole site for offline play. A
  // newer build takes over once it is kept whole; the next start plays it.
  // One still waiting (a worker of an older page) takes over here, before
  // any of the game is fetched, and the page reloads on it: a page never
  // runs the files of two builds. Without service workers, or when one
  // fails to install, the game plays from the network as before.
  async function takeOverIfWaiting() {
    if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller) return false;
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.waiting) return false;
    return new Promise((resolve) => {
      const reload = () => { clearTimeout(timer); location.reload(); };
      // A waiting build that never takes over must not keep the player out:
      // the build that controls the page plays, whole, and the new one waits
      // for the next start.
      const timer = setTimeout(() => {
        navigator.serviceWorker.removeEventListener('controllerchange', reload);
        console.warn('vosket: the new build did not take over; the kept one plays');
        resolve(false);
      }, TAKE_OVER_MS);
      navigator.serviceWorker.addEventListener('controllerchange', reload, { once: true });
      registration.waiting.postMessage('vosket-take-over');
    });
  }

  function keepOffline() {
    if (!('serviceWorker' in navigator)) return;
    // Once this build runs, the service worker may let older builds' files go.
    ready.then(() => {
      const worker = navigator.serviceWorker.controller;
      if (worker) worker.postMessage({ type: 'vosket-running', build: BUILD_INFO.build });
    });
    navigator.serviceWorker.register('sw.js').then((registration) => {
      // Ask for a newer build outright: not every host makes the browser look by itself.
      if (registration.active) registration.update().catch(() => { /* offline: the kept build plays */ });
    }, (e) => console.warn('Offline play is not available: ' + e.message));
  }

  takeOverIfWaiting().catch(() => false).then((reloading) => {
    if (reloading) return;
    start();
    // A kept build looks for a newer one at once, while the page is still
    // light (a browser may put the check off for a minute once the game's
    // frames run); a first visit registers once the game runs and every
    // piece has come, so that it does not fetch anything twice at once.
    if ('serviceWorker' in navigator && navigator.serviceWorker.controller) keepOffline();
    else Promise.all([ready, piecesArrived]).then(keepOffline);
  });
})();
