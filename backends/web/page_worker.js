// A page's service worker, which page_offline.py makes from this with the page's name, its
// files and their hash: the files are kept in a cache of that hash, the page plays from it
// with or without a network, and a build with other files comes with another hash, whose
// worker takes the new files and drops the old ones.
var cacheName = 'biosrt @PAGE@ @HASH@';
var files = @FILES@;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(cacheName).then(function(cache) {
    // Past the browser's own cache, which may still hold the build before.
    return cache.addAll(files.map(function(file) {
      return new Request(file, {cache: 'no-cache'});
    }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf('biosrt @PAGE@ ') === 0 && name !== cacheName;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// The page's address carries the program's options: every address of the page is its file.
self.addEventListener('fetch', function(event) {
  if (event.request.method !== 'GET') {
    return;
  }
  event.respondWith(caches.match(event.request, {cacheName: cacheName, ignoreSearch: true})
    .then(function(kept) { return kept || fetch(event.request); }));
});
