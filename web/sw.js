// The offline copy of the game: everything the page fetches, cached at install under the
// build's own name, answered from the cache first. A new build gets a new cache and the old
// one goes.
'use strict';
const CACHE = 'stepwise-@VERSION@';
const FILES = ['stepwise.html', 'stepwise.js', 'stepwise.wasm', 'stepwise.data', 'manifest.webmanifest',
               'icons/icon.svg', 'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
                    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.startsWith('stepwise-') && n !== CACHE; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page under any query (a test's ?platform=) is the one page.
  const key = request.mode === 'navigate' ? 'stepwise.html' : request;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key, {ignoreSearch: request.mode === 'navigate'}).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
