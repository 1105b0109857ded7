'use strict';
// Keeps the whole site for offline play after the first visit. Each build's
// files live in a cache of their own, named by the build's key, and every
// file is checked against the build's digest before it is kept, so a cache
// never holds a mix of two builds. A newer build waits until no page runs
// the old one (or until a page, at its start, asks it to take over), then
// the old caches are removed.
const BUILD = '@BUILD@';
const CACHE = 'vosket-' + BUILD;
const FILES = @FILES@;
// Pieces the page fetches only when the game asks for them (the faces of
// another language): kept as they pass by, checked against their digest.
const LATER = @LATER@;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), b => b.toString(16).padStart(2, '0')).join('');
}

// The file as this build has it: from the HTTP cache when that copy is the
// right one, else fetched anew.
async function fetchVerified(url, digest) {
  for (const mode of ['default', 'reload']) {
    const response = await fetch(url, {cache: mode});
    if (!response.ok) continue;
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', body)) !== digest) continue;
    const headers = new Headers({ 'Content-Length': String(body.byteLength) });
    const type = response.headers.get('Content-Type');
    if (type) headers.set('Content-Type', type);
    return new Response(body, {status: 200, headers});
  }
  throw new Error(url + ' is not the file of build ' + BUILD);
}

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    try {
      const cache = await caches.open(CACHE);
      await Promise.all(Object.entries(FILES).map(async ([url, digest]) => {
        await cache.put(url, await fetchVerified(url, digest));
      }));
    } catch (err) {
      // Nothing half kept: the online game goes on, and the next visit tries again.
      await caches.delete(CACHE);
      throw err;
    }
    // The first build on this device has no pages to disturb.
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter(n => n.startsWith('vosket-') && n !== CACHE).map(n => caches.delete(n)));
    await self.clients.claim();
  })());
});

self.addEventListener('message', event => {
  if (event.data === 'vosket-take-over') self.skipWaiting();
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(request.mode === 'navigate' ? './' : request, {ignoreSearch: true});
    if (hit) return hit;
    const later = url.pathname.slice(new URL(self.registration.scope).pathname.length);
    if (Object.prototype.hasOwnProperty.call(LATER, later)) {
      try {
        const response = await fetchVerified(later, LATER[later]);
        await cache.put(later, response.clone());
        return response;
      } catch (err) { /* not this build's file: the network's answer, as it is */ }
    }
    return fetch(request);
  })());
});
