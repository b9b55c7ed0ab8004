// The page's service worker: it keeps every file of one build of the page in the browser's cache
// storage, so that a later visit starts from there, with or without a network. The build writes
// its files and their SHA-256 digests in here (offline.cmake); a new build is a new sw.js, which
// the browser fetches on the next visit, and whose cache replaces the old one.
'use strict';

const BUILD = '@KELVARN_BUILD@';
const FILES = {
@KELVARN_FILES@
};
// One origin may hold more than one copy of the page (in two folders): each keeps its own.
const PREFIX = 'kelvarn ' + self.registration.scope + ' ';
const CACHE = PREFIX + BUILD;

async function digest(response) {
  const bytes = await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer());
  return Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, '0')).join('');
}

// A file as this build made it: the page has just fetched most of them, so the browser's own cache
// is asked first; what it holds from another build (or what the server gives from another) is
// fetched again, and a build whose files the server no longer has is not kept at all.
async function fetchFile(name) {
  // The page itself by the address a visit opens: the folder's.
  const address = name === 'index.html' ? './' : name;
  for (const mode of ['force-cache', 'reload']) {
    let response;
    try {
      response = await fetch(address, { cache: mode });
    } catch (e) {
      if (mode === 'reload') throw e;
      continue;
    }
    if (response.ok && await digest(response) === FILES[name]) return response;
  }
  throw new Error(`${name} on the server is not the one of build ${BUILD}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const kept = await caches.has(CACHE);
    try {
      const cache = await caches.open(CACHE);
      await Promise.all(Object.keys(FILES).map(async (name) => cache.put(name, await fetchFile(name))));
    } catch (e) {
      // No half of a build stays behind.
      if (!kept) await caches.delete(CACHE);
      throw e;
    }
    // A new build takes over at once: a page already open has all it needs, and its next load is
    // the new build.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

// A file of the build comes from the cache whatever its query (?record keeps the event log);
// anything else goes to the network as it would without this worker.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;
  event.respondWith((async () => {
    const cached = await caches.match(name, { cacheName: CACHE });
    return cached || fetch(request);
  })());
});
