// A movie kelp-orbit-movie made, played in a real headless Chromium's <video> element: the
// browser must decode the MP4 to its end at the size and length it was made with.
//
//   node tests/web/movie.mjs --movie build/movie/kelp-orbit-movie
//
// Exits with 77 (skipped) only when no browser can be started.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";
import { parseArgs } from "node:util";

import { SkipCode, startBrowser } from "./browser.mjs";

const { values: options } = parseArgs({ options: { movie: { type: "string" } } });
assert.ok(options.movie, "usage: movie.mjs --movie EXE");

const started = await startBrowser();
if (!started.browser) {
  console.log(`SKIPPED: no browser can be started: ${started.reason}`);
  process.exit(SkipCode);
}
after(async () => started.close());

test("the MP4 plays to its end in Chromium's <video> element", async () => {
  const dir = mkdtempSync(join(tmpdir(), "kelp-web-movie-"));
  const made = spawnSync(options.movie, ["--to", "centre=-0.743643887037151,0.131825904205330 zoom=1e4 limit=300",
    "--seconds", "2", "--fps", "15", "--size", "160x90", "-q", "-o", join(dir, "zoom.mp4")], { encoding: "utf8" });
  assert.equal(made.status, 0, made.stderr);
  const bytes = readFileSync(join(dir, "zoom.mp4")).toString("base64");
  const page = await started.browser.newPage();
  const seen = await page.evaluate(async (data) => {
    const video = document.createElement("video");
    video.muted = true;
    document.body.append(video);
    const ended = new Promise((done, fail) => {
      video.onended = done;
      video.onerror = () => fail(new Error(`media error ${video.error?.code}: ${video.error?.message}`));
    });
    const raw = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    video.src = URL.createObjectURL(new Blob([raw], { type: "video/mp4" }));
    await video.play();
    await ended;
    return {
      width: video.videoWidth,
      height: video.videoHeight,
      duration: video.duration,
      frames: video.getVideoPlaybackQuality().totalVideoFrames,
      canPlay: video.canPlayType('video/mp4; codecs="avc1.64001e"'),
    };
  }, bytes);
  await page.close();
  assert.equal(seen.width, 160);
  assert.equal(seen.height, 90);
  assert.ok(Math.abs(seen.duration - 2) < 0.1, `duration ${seen.duration}`);
  assert.ok(seen.frames >= 25, `only ${seen.frames} frames were decoded`);
  rmSync(dir, { recursive: true, force: true });
});
