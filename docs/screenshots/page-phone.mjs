// Remakes page-phone.png, the page on a 390x844 phone after one tap on the start icon of a
// view opened by its link:
//   node docs/screenshots/page-phone.mjs [build-web/site]   (after make web and make web-test-deps)
import { fileURLToPath } from "node:url";

import { openPage, startBrowser, startServer, waitForState } from "../../tests/web/browser.mjs";

const site = process.argv[2] ?? "build-web/site";
const out = fileURLToPath(new URL("page-phone.png", import.meta.url));
const view = "#mandelbrot&centre=-0.75,0.1&zoom=3x1&limit=64";
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const started = await startBrowser();
if (!started.browser) throw new Error(started.reason);
const { server, url } = await startServer(site);
const problems = [];
const { page } = await openPage(started.browser, url + view, problems, { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
await waitForState(page, "running");
const [x, y] = await page.$eval("#screen", (c) => {
  const r = c.getBoundingClientRect();
  return [r.left + (20.5 * r.width) / 320, r.top + (180.5 * r.height) / 200];
});
const cdp = await page.createCDPSession();
await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
await sleep(50);
await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
await page.waitForFunction((v) => location.hash === v, {}, view);
await sleep(2000);
await page.screenshot({ path: out, clip: { x: 0, y: 0, width: 390, height: 700 } });
await started.close();
server.close();
if (problems.length) throw new Error(problems.join("\n"));
