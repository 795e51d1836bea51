// The page's service worker: keeps the page and every file it loads in a cache named after
// this build, so the game starts without a network after one visit. Online, every request
// goes to the server first (a cheap revalidation when nothing changed), so the first visit
// after an update runs the new files; the new build's worker then fills its own cache and
// drops the old one. Offline, the cache answers.
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'quintaro-' + VERSION;
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  // Revalidated against the server, so the browser's HTTP cache gives what the page has just
  // fetched without a second download, and never an older build's file.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('quintaro-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Always asked of the server (a 304 when unchanged), never an HTTP cache's guess, so that
  // an update never mixes files of two builds.
  event.respondWith(fetch(request, { cache: 'no-cache' }).catch(() => caches.open(CACHE).then((cache) =>
    // The page's address may carry options (?lang=, ?seed=): the cached page is the same.
    cache.match(request, { ignoreSearch: request.mode === 'navigate' }).then((response) => {
      if (response) return response;
      throw new Error('offline and not cached: ' + request.url);
    }))));
});
