// Posters from the page: the last plot's view at any size, drawn by the renderer compiled to
// WebAssembly in a worker of its own (poster-worker.js), while the program goes on.
"use strict";

const KelpPoster = (() => {
  const MostSide = 65535;  // as the renderer's
  const MostPixels = 7200 * 4800 * 4;  // the page's memory for one poster's rows, with room

  // "WxH" or "W" (square) as the renderer's --size takes it, or the reason it is not one.
  function parseSize(text) {
    const m = /^\s*(\d{1,5})(?:\s*[x×]\s*(\d{1,5}))?\s*$/i.exec(text);
    if (!m) return { error: "a poster's size is W x H in pixels, as 1800x1800" };
    const width = Number(m[1]), height = Number(m[2] ?? m[1]);
    if (width < 1 || height < 1 || width > MostSide || height > MostSide) return { error: `each side is 1 to ${MostSide} pixels` };
    if (width * height > MostPixels) return { error: "a poster is at most about 138 million pixels here" };
    return { width, height };
  }

  // The shortest decimal that reads back as the double, written as C++'s std::to_chars
  // writes it (the shorter of the plain and the scientific form, the plain one on a tie), so
  // that the view a poster carries reads as the renderer's own.
  function shortestDecimal(x) {
    if (x === 0) return Object.is(x, -0) ? "-0" : "0";
    const [mantissa, e] = x.toExponential().split("e");
    const sign = mantissa.startsWith("-") ? "-" : "";
    const digits = mantissa.replace("-", "").replace(".", "");
    const exponent = Number(e);
    const scientific = digits[0] + (digits.length > 1 ? "." + digits.slice(1) : "") + "e" + (exponent < 0 ? "-" : "+") + String(Math.abs(exponent)).padStart(2, "0");
    let plain;
    if (exponent >= digits.length - 1) plain = digits + "0".repeat(exponent - digits.length + 1);
    else if (exponent >= 0) plain = digits.slice(0, exponent + 1) + "." + digits.slice(exponent + 1);
    else plain = "0." + "0".repeat(-exponent - 1) + digits;
    return sign + (scientific.length < plain.length ? scientific : plain);
  }

  // The view file the renderer writes into its PNGs, for the view a plot of these settings draws.
  function viewText(s, width, height) {
    const q = (v) => `"${v}"`;
    const product = (s.magnification * s.multiplier) & 0xffff;
    const zoom = product >= 0x8000 || product < 1 ? 1 : product;  // the plot's 16-bit product, below 1 as 1
    let text = "# Kelp Orbit view\n";
    text += `centre = [${q(shortestDecimal(s.centreX))}, ${q(shortestDecimal(s.centreY))}]\n`;
    text += `zoom = ${q(zoom)}\nlimit = ${q(Math.max(s.iterationLimit, 1))}\nsize = [${q(width)}, ${q(height)}]\n`;
    if (s.julia) text += `julia = [${q(shortestDecimal(s.juliaX))}, ${q(shortestDecimal(s.juliaY))}]\n`;
    return text;
  }

  let worker = null;
  let busy = false;

  // Renders it; resolves with { picture (a PNG Blob), computedMs, totalMs, threads } or { error }.
  function render(view, width, height) {
    if (busy) return Promise.resolve({ error: "a poster is being drawn already" });
    busy = true;
    worker ??= new Worker("poster-worker.js");
    return new Promise((done) => {
      worker.onmessage = ({ data }) => {
        busy = false;
        done(data.failed ? { error: data.failed } : data);
      };
      worker.onerror = (event) => {
        busy = false;
        worker = null;
        event.preventDefault();
        done({ error: event.message || "the poster's worker failed" });
      };
      worker.postMessage({ view, width, height, texts: [["Kelp Orbit view", viewText(view, width, height)]] });
    });
  }

  return Object.freeze({ parseSize, render, shortestDecimal, viewText });
})();
