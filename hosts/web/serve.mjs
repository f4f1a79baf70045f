// A small server for the web page on 127.0.0.1: the headers that make the page
// cross-origin isolated (its worker shares memory with it) and the types WebAssembly needs.
//
//   node hosts/web/serve.mjs [DIRECTORY] [PORT]     (defaults: build-web/site, any free port)
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";

const Types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".css": "text/css; charset=utf-8",
  ".png": "image/png",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
};

// Serves root until the returned server is closed; resolves once it listens. Without
// isolation it sends the files as a plain static host does, without the two headers.
export function serveSite(root, port = 0, { isolation = true } = {}) {
  const base = resolve(root);
  const server = createServer(async (request, response) => {
    const headers = { "Cache-Control": "no-cache" };
    if (isolation) {
      headers["Cross-Origin-Opener-Policy"] = "same-origin";
      headers["Cross-Origin-Embedder-Policy"] = "require-corp";
      headers["Cross-Origin-Resource-Policy"] = "same-origin";
    }
    let path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(403, headers).end();
      return;
    }
    try {
      const body = await readFile(file);
      headers["Content-Type"] = Types[extname(file)] ?? "application/octet-stream";
      response.writeHead(200, headers).end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404, headers).end("not found\n");
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const root = process.argv[2] ?? "build-web/site";
  const port = Number(process.argv[3] ?? 0);
  const server = await serveSite(root, port);
  console.log(`Kelp Orbit is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C ends it)`);
}
