// What the browser tests share: the site served on 127.0.0.1 by python3's
// http.server, and the system's chromium driven headless by puppeteer-core.
"use strict";
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

// The chromium to drive: CHROMIUM, else chromium on PATH; null when none.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", "command -v " + name]).toString().trim() || null;
    } catch (error) { /* not there */ }
  }
  return null;
}

// Serves folder on a free port of 127.0.0.1, or on the port given; resolves
// to { url, port, stop }.
function serve(folder, port) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", ["-u", "-m", "http.server", String(port || 0), "--bind", "127.0.0.1",
                                     "--directory", folder],
                         { stdio: ["ignore", "pipe", "ignore"] });
    let text = "";
    const ended = new Promise((done) => server.once("exit", done));
    const stop = () => {
      server.kill();
      return ended;
    };
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const found = /port (\d+)/.exec(text);
      if (found) resolve({ url: "http://127.0.0.1:" + found[1] + "/", port: Number(found[1]), stop });
    });
    ended.then((code) => reject(new Error("http.server ended with " + code)));
  });
}

// A headless chromium on a profile of its own, removed when it closes, or on
// the profile folder given (a returning visitor's), which is kept.
async function launch(executablePath, keptProfile) {
  const profile = keptProfile || fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-chromium-"));
  const args = ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--no-first-run", "--user-data-dir=" + profile,
                "--window-size=1400,1000"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath, headless: true, args, defaultViewport: null });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    if (!keptProfile) fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Waits until fn(...args) (in the page) is truthy; fails after timeout ms.
async function until(page, fn, timeout, what, ...args) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, ...args);
  } catch (error) {
    throw new Error("timed out waiting for " + what);
  }
}

module.exports = { findChromium, serve, launch, until };
