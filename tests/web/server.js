// A static server for the site on 127.0.0.1, compressing as a web host
// does. Tests can ask it for faults by a path prefix: /fault/KIND/... serves
// the same site with one file broken (see FAULTS).
//
//   node server.js SITE_DIR [PORT]      prints "http://127.0.0.1:PORT/"
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
  '.mp4': 'video/mp4', '.ico': 'image/x-icon', '.txt': 'text/plain; charset=utf-8',
};
const COMPRESSED = new Set(['.html', '.js', '.css', '.wasm', '.data', '.json', '.webmanifest', '.svg', '.txt']);

// What each fault does to its file: the connection drops halfway, the file
// is missing, the server holds a shortened copy, or half the file comes and
// then nothing more (the connection kept open, as a network that stops).
const FAULTS = {
  'data-stall': { file: 'vosket.data', kind: 'stall' },
  'wasm-cut': { file: 'vosket.wasm', kind: 'cut' },
  'data-cut': { file: 'vosket.data', kind: 'cut' },
  'wasm-missing': { file: 'vosket.wasm', kind: 'missing' },
  'data-short': { file: 'vosket.data', kind: 'short' },
  'wasm-short': { file: 'vosket.wasm', kind: 'short' },
};

// Packs a file as a static host would have packed it beforehand.
function packed(gzipCache, file, body) {
  const key = file + ':' + body.length;
  let gz = gzipCache.get(key);
  if (!gz) { gz = zlib.gzipSync(body, { level: 9 }); gzipCache.set(key, gz); }
  return gz;
}

// `server.serve(dir)` puts another site at the same address, as a host
// does when a new build is published.
function createServer(root) {
  const gzipCache = new Map();
  let rootDir;
  const serve = (dir) => {
    rootDir = path.resolve(dir);
    // Compressed once at start, so that no page load waits on the packing.
    for (const name of fs.readdirSync(rootDir)) {
      const file = path.join(rootDir, name);
      if (COMPRESSED.has(path.extname(file).toLowerCase()) && fs.statSync(file).isFile()) packed(gzipCache, file, fs.readFileSync(file));
    }
  };
  serve(root);
  const stalled = new Set();
  const server = http.createServer((req, res) => {
    let url;
    try { url = new URL(req.url, 'http://127.0.0.1'); } catch (e) { res.writeHead(400).end(); return; }
    let rel = decodeURIComponent(url.pathname);
    let fault = null;
    const m = /^\/fault\/([a-z-]+)(\/.*)$/.exec(rel);
    if (m) { fault = FAULTS[m[1]] || null; rel = m[2]; }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(rootDir, '.' + path.posix.normalize(rel));
    if (file !== rootDir && !file.startsWith(rootDir + path.sep)) { res.writeHead(403).end(); return; }
    const name = path.basename(file);
    const hit = fault && fault.file === name ? fault.kind : null;
    if (hit === 'missing') { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found'); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found'); return; }
      if (hit === 'short') body = body.subarray(0, Math.floor(body.length * 0.6));
      const ext = path.extname(file).toLowerCase();
      const headers = { 'Content-Type': TYPES[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      if (COMPRESSED.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '') && !hit) {
        body = packed(gzipCache, file, body);
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') { res.end(); return; }
      if (hit === 'cut') {
        res.write(body.subarray(0, Math.floor(body.length / 2)), () => res.destroy());
        return;
      }
      if (hit === 'stall') {
        res.write(body.subarray(0, Math.floor(body.length / 2)));
        stalled.add(res);
        res.on('close', () => stalled.delete(res));
        return;
      }
      res.end(body);
    });
  });
  server.serve = serve;
  // Closing ends the held connections too.
  const close = server.close.bind(server);
  server.close = (done) => {
    for (const res of stalled) res.destroy();
    return close(done);
  };
  return server;
}

// Listens on 127.0.0.1 (port 0: any free one); resolves with the server and its address.
function listen(root, port = 0) {
  const server = createServer(root);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({ server, url: 'http://127.0.0.1:' + server.address().port + '/' }));
  });
}

module.exports = { createServer, listen, FAULTS };

if (require.main === module) {
  const root = process.argv[2];
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node server.js SITE_DIR [PORT]   (SITE_DIR holds index.html)');
    process.exit(2);
  }
  listen(root, Number(process.argv[3] || 0)).then(({ url }) => console.log(url), (e) => {
    console.error('server: ' + e.message);
    process.exit(1);
  });
}
