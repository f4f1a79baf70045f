// A view as the page's address carries it: the settings of the last plot, exactly, in a
// short form a person can read and edit:
//   #julia&centre=-0.1,0.65&constant=-0.8,0.156&zoom=25x10&limit=256
// The reals are JavaScript's shortest forms that read back as the same doubles; the
// constant is left out when both its parts are 0 (as it starts); zoom is magnification x
// multiplier, as the panel shows them.
"use strict";

const KelpLink = (() => {
  const MostChars = 400;
  // What a parameter file can hold, and so what the panel's readouts are drawn for.
  const RealLimit = 32768;
  const Real = /^[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?$/;

  const real = (x) => (Object.is(x, -0) ? "-0" : String(x));

  function format(s) {
    const parts = [s.julia ? "julia" : "mandelbrot", `centre=${real(s.centreX)},${real(s.centreY)}`];
    if (!Object.is(s.juliaX, 0) || !Object.is(s.juliaY, 0)) parts.push(`constant=${real(s.juliaX)},${real(s.juliaY)}`);
    parts.push(`zoom=${s.magnification}x${s.multiplier}`, `limit=${s.iterationLimit}`);
    return parts.join("&");
  }

  class Refused extends Error {}

  function pair(text, what) {
    const parts = text.split(",");
    if (parts.length !== 2 || !parts.every((p) => Real.test(p)))
      throw new Refused(`${what} is two decimal numbers with a comma between them`);
    const values = parts.map(Number);
    if (!values.every((v) => Math.abs(v) < RealLimit)) throw new Refused(`${what} lies within ±${RealLimit}`);
    return values;
  }

  // The settings the fragment names: { view } for a view, {} for none, { error } for one
  // that cannot be used, saying why.
  function parse(fragment) {
    let text = fragment.startsWith("#") ? fragment.slice(1) : fragment;
    if (text === "") return {};
    try {
      if (text.length > MostChars) throw new Refused("it is too long to be a view");
      try {
        text = decodeURIComponent(text);
      } catch {
        throw new Refused("it is not a valid address");
      }
      const [mode, ...rest] = text.split("&");
      if (mode !== "mandelbrot" && mode !== "julia") throw new Refused('it does not start with "mandelbrot" or "julia"');
      const given = new Map();
      for (const part of rest) {
        const m = /^(centre|constant|zoom|limit)=(.*)$/.exec(part);
        if (!m) throw new Refused(`"${part.slice(0, 20)}" is none of centre=, constant=, zoom=, limit=`);
        if (given.has(m[1])) throw new Refused(`${m[1]} is given twice`);
        given.set(m[1], m[2]);
      }
      for (const needed of ["centre", "zoom", "limit"]) if (!given.has(needed)) throw new Refused(`${needed}= is missing`);
      const [centreX, centreY] = pair(given.get("centre"), "the centre");
      const [juliaX, juliaY] = given.has("constant") ? pair(given.get("constant"), "the constant") : [0, 0];
      const zoom = /^(\d{1,3})x(1|10|100)$/.exec(given.get("zoom"));
      if (!zoom || Number(zoom[1]) < 1 || Number(zoom[1]) > 100)
        throw new Refused("the zoom is a magnification from 1 to 100, x, and a multiplier of 1, 10 or 100");
      const limit = /^\d{1,3}$/.test(given.get("limit")) ? Number(given.get("limit")) : 0;
      if (limit < 1 || limit > 256) throw new Refused("the limit is a whole number from 1 to 256");
      const view = { centreX, centreY, juliaX, juliaY, iterationLimit: limit, magnification: Number(zoom[1]), multiplier: Number(zoom[2]), julia: mode === "julia" };
      return { view };
    } catch (error) {
      if (error instanceof Refused) return { error: error.message };
      throw error;
    }
  }

  return Object.freeze({ format, parse });
})();
