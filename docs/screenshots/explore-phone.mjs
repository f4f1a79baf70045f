// Remakes explore-phone.png, the explorer on a 390x844 phone at rest on a view opened by its
// link (one CSS pixel a device pixel, to keep the file small):
//   node docs/screenshots/explore-phone.mjs [build-web/site]   (after make web and make web-test-deps)
import { fileURLToPath } from "node:url";

import { openPage, startBrowser, startServer, waitForState } from "../../tests/web/browser.mjs";

const site = process.argv[2] ?? "build-web/site";
const out = fileURLToPath(new URL("explore-phone.png", import.meta.url));
const view = "#explore&centre=-0.743643887,0.1318259042&zoom=150&limit=1000";

const started = await startBrowser();
if (!started.browser) throw new Error(started.reason);
const { server, url } = await startServer(site);
const problems = [];
const { page } = await openPage(started.browser, `${url}explore.html${view}`, problems, { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
await waitForState(page, "running", 60000);
await page.waitForFunction(() => document.body.dataset.rest, { timeout: 60000 });
await page.screenshot({ path: out });
await started.close();
server.close();
if (problems.length) throw new Error(problems.join("\n"));
