'use strict';
// Keeps the whole site for offline play after the first visit. Each build's
// files live in a cache of their own, named by the build's key, and every
// file is checked against the build's digest before it is kept, so a cache
// never holds a mix of two builds. A newer build takes over as soon as it
// is kept whole (browsers may put off a waiting worker's start for a long
// while, so waiting for a page to ask would leave the player on the old
// build), and a page already running keeps its own build's files: the page
// names its build in what it fetches (?build=KEY), and that build's cache
// answers. The old caches go once a page of this build runs alone.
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
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil(self.clients.claim());
});

// A page of this build says so once it runs: when no other page is open,
// no page needs an older build's files any more. A newer build that is
// being kept meanwhile is left alone.
async function dropOtherBuilds(source) {
  const newer = () => self.registration.installing || self.registration.waiting;
  if (newer()) return;
  const pages = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
  if (pages.some(p => p.id !== source.id)) return;
  const names = (await caches.keys()).filter(n => n.startsWith('vosket-') && n !== CACHE);
  if (newer()) return;
  await Promise.all(names.map(n => caches.delete(n)));
}

self.addEventListener('message', event => {
  if (event.data === 'vosket-take-over') self.skipWaiting();
  else if (event.data && event.data.type === 'vosket-running' && event.data.build === BUILD && event.source)
    event.waitUntil(dropOtherBuilds(event.source));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // A page names its build; a new page (a navigation) gets this one.
  const named = url.searchParams.get('build');
  const build = request.mode !== 'navigate' && /^[0-9a-f]{16}$/.test(named || '') ? named : BUILD;
  event.respondWith((async () => {
    const name = 'vosket-' + build;
    const cache = build === BUILD || await caches.has(name) ? await caches.open(name) : null;
    const hit = cache && await cache.match(request.mode === 'navigate' ? './' : request, {ignoreSearch: true});
    if (hit) return hit;
    // A piece of this build that comes later is kept as it passes by.
    const later = url.pathname.slice(new URL(self.registration.scope).pathname.length);
    if (build === BUILD && Object.prototype.hasOwnProperty.call(LATER, later)) {
      try {
        const response = await fetchVerified(later, LATER[later]);
        await cache.put(later, response.clone());
        return response;
      } catch (err) { /* not this build's file: the network's answer, as it is */ }
    }
    return fetch(request);
  })());
});
