// PNG files made in a worker: palette indices rows (each with its filter byte) compressed by
// the browser's own CompressionStream, the palette and text chunks, as the renderer writes.
"use strict";

const KelpPng = (() => {
  const crcTable = Uint32Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });

  function crc32(bytes) {
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; ++i) c = crcTable[(c ^ bytes[i]) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  function chunk(type, data) {
    const out = new Uint8Array(12 + data.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, data.length);
    for (let i = 0; i < 4; ++i) out[4 + i] = type.charCodeAt(i);
    out.set(data, 8);
    view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
    return out;
  }

  async function zlib(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  const latin1 = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0) & 255);

  // rows: height rows of a filter byte and width indices; texts: [key, text] pairs.
  async function png(width, height, palette, rows, texts) {
    const header = new Uint8Array(13);
    const view = new DataView(header.buffer);
    view.setUint32(0, width);
    view.setUint32(4, height);
    header.set([8, 3, 0, 0, 0], 8);  // 8-bit palette indices, no interlace
    const parts = [Uint8Array.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header), chunk("PLTE", palette)];
    for (const [key, text] of texts) parts.push(chunk("tEXt", latin1(`${key}\0${text}`)));
    parts.push(chunk("IDAT", await zlib(rows)), chunk("IEND", new Uint8Array(0)));
    return new Blob(parts, { type: "image/png" });
  }

  return Object.freeze({ png });
})();
