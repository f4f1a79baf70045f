// A small server for the web page on 127.0.0.1: the headers that make the page
// cross-origin isolated (its worker shares memory with it) and the types WebAssembly needs.
//
//   node hosts/web/serve.mjs [DIRECTORY] [PORT]     (defaults: build-web/site, any free port)
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { pathToFileURL } from "node:url";
import { promisify } from "node:util";
import { gzip } from "node:zlib";

const compress = promisify(gzip);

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

// What is worth compressing (the PNG icons are compressed already).
const Compressible = new Set([".html", ".js", ".mjs", ".wasm", ".css", ".json", ".webmanifest"]);

// Each file's gzip, made once for each version of it.
const gzipped = new Map();  // path -> { mtimeMs, size, body }

async function gzipOf(file, body) {
  const { mtimeMs, size } = await stat(file);
  const known = gzipped.get(file);
  if (known && known.mtimeMs === mtimeMs && known.size === size) return known.body;
  const made = await compress(body, { level: 9 });
  gzipped.set(file, { mtimeMs, size, body: made });
  return made;
}

const acceptsGzip = (request) =>
  (request.headers["accept-encoding"] ?? "").split(",").some((part) => {
    const [coding, ...params] = part.trim().split(";");
    const q = params.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    return coding.trim().toLowerCase() === "gzip" && (!q || Number(q[1]) > 0);
  });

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
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch {
      response.writeHead(400, headers).end("bad request\n");
      return;
    }
    if (path.includes("\0")) {
      response.writeHead(400, headers).end("bad request\n");
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      response.writeHead(403, headers).end();
      return;
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      response.writeHead(404, headers).end("not found\n");
      return;
    }
    try {
      headers["Content-Type"] = Types[extname(file)] ?? "application/octet-stream";
      if (Compressible.has(extname(file))) {
        headers["Vary"] = "Accept-Encoding";
        if (acceptsGzip(request)) {
          body = await gzipOf(file, body);
          headers["Content-Encoding"] = "gzip";
        }
      }
      headers["Content-Length"] = body.length;
      response.writeHead(200, headers).end(request.method === "HEAD" ? undefined : body);
    } catch (error) {
      if (!response.headersSent) response.writeHead(500, { "Cache-Control": "no-cache" }).end(`${error.message}\n`);
      else response.destroy();
    }
  });
  // A client that sends something that is no HTTP is answered 400 by Node and forgotten.
  server.on("clientError", (error, socket) => {
    if (socket.writable && !socket.headersSent) socket.end("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
    else socket.destroy();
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
