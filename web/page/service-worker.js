// Keeps the whole site for offline use: every file of the build in a cache
// named after the build, filled at install; each request is answered from
// it, and from the network only for what it does not hold. A new build's
// worker fills its own cache, then waits while pages of the older build are
// open (a page never gets files of two builds), unless one of them asks it
// to take over (its "Reload"); once it takes over it drops the older caches.
'use strict';

const cacheName = '@CACHE_NAME@';
const files = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    return cache.addAll(files);
  }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'take over') {
    self.skipWaiting();
  }
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.startsWith('organclock-') && name !== cacheName;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (kept) {
      if (kept) {
        return kept;
      }
      // The folder's address is its front page.
      if (request.mode === 'navigate' && new URL(request.url).pathname.endsWith('/')) {
        return cache.match('index.html').then(function (front) { return front || fetch(request); });
      }
      return fetch(request);
    });
  }));
});
