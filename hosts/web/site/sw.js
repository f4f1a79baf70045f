// The site's own service worker. It keeps every file of the site, so that the page starts
// without a network (and installs as an app), and it gives each response the two headers
// that let the page share memory with its program, for a host that does not send them.
"use strict";

const Keep = "kelp-orbit";
const Site = [
  "./",
  "index.html",
  "page.js",
  "shared.js",
  "link.js",
  "poster.js",
  "poster-worker.js",
  "png.js",
  "explore.html",
  "explore.js",
  "explore-worker.js",
  "kelp-orbit-poster.js",
  "kelp-orbit-poster.wasm",
  "kelp-orbit-poster.worker.js",
  "worker.js",
  "kelp-orbit.js",
  "kelp-orbit.wasm",
  "manifest.webmanifest",
  "icons/kelp-orbit-48.png",
  "icons/kelp-orbit-128.png",
  "icons/kelp-orbit-256.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(Keep).then((kept) => kept.addAll(Site)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));

function isolated(response) {
  if (response.type === "opaque" || response.type === "opaqueredirect") return response;
  const headers = new Headers(response.headers);
  // The body handed on is the decoded one: its coding and length as sent no longer hold.
  headers.delete("Content-Encoding");
  headers.delete("Content-Length");
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  headers.set("Cross-Origin-Resource-Policy", "same-origin");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

// The network first, so that a new version of the site is taken as soon as it is there; the
// kept copy when the network fails.
async function answer(request) {
  const kept = await caches.open(Keep);
  try {
    const response = await fetch(request);
    if (response.ok) await kept.put(request, response.clone());
    return isolated(response);
  } catch (error) {
    const copy = await kept.match(request, { ignoreSearch: true });
    if (copy) return isolated(copy);
    throw error;
  }
}

self.addEventListener("fetch", (event) => {
  const { request } = event;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
