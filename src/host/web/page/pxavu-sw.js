// The gallery's service worker: every file of the site is fetched from the
// server while it can be (so that a picture published again is never shown
// as it was), kept, and served from what was kept when the server cannot be
// reached. At its installation it keeps every file the site's manifest names
// (each on its own: one the server lacks does not keep the others out).
"use strict";

const CacheName = "pxavu-site";

async function fresh(request) {
  const cache = await caches.open(CacheName);
  try {
    const response = await fetch(request, { cache: "no-cache" });
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (offline) {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    throw offline;
  }
}

async function keepSite() {
  const cache = await caches.open(CacheName);
  const response = await fetch("pxavu-site.json", { cache: "no-cache" });
  if (!response.ok) return;
  const manifest = await response.clone().json();
  await cache.put("pxavu-site.json", response);
  const names = ["./", ...Object.keys(manifest.files || {})];
  await Promise.all(names.map((name) => cache.add(new Request(name, { cache: "no-cache" })).catch(() => {})));
}

self.addEventListener("install", (event) => {
  event.waitUntil(keepSite().catch(() => {}).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fresh(request));
});
