// What the browser tests and the browser benchmark share: Debian's Chromium started headless
// with a fresh profile, the site served on 127.0.0.1, and pages that report their errors.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

import { serveSite } from "../../hosts/web/serve.mjs";

export const ChromiumPath = process.env.KELP_CHROMIUM ?? "/usr/bin/chromium";
// The exit code that tells ctest a test was skipped.
export const SkipCode = 77;

// The browser, or a reason why none could be started.
export async function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), "kelp-chromium-"));
  const args = [
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  try {
    const browser = await puppeteer.launch({
      executablePath: ChromiumPath,
      headless: true,
      userDataDir: profile,
      args,
      timeout: 30000,
    });
    const close = async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    };
    return { browser, close };
  } catch (error) {
    rmSync(profile, { recursive: true, force: true });
    return { reason: `${ChromiumPath}: ${error.message.split("\n")[0]}` };
  }
}

export async function startServer(site) {
  const server = await serveSite(site);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// A page in a context of its own (its own storage), at 1280x800 unless told otherwise,
// whose console errors and uncaught exceptions are collected in problems; prepare(page)
// runs before the page is loaded.
export async function openPage(browser, url, problems, viewport = { width: 1280, height: 800 }, prepare = async () => {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`page: ${error.message}`));
  await prepare(page);
  await page.goto(url);
  return { context, page };
}

export async function waitForState(page, state, timeout = 20000) {
  await page.waitForFunction((s) => document.body.dataset.state === s, { timeout }, state);
}
