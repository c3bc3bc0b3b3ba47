// A collection published as `make web COLLECTION=DIR` publishes it: only the
// files its list file names go into the site (a folder with 3 MB of photos
// beside its Pi pictures makes well under 1 MB of data), under the title its
// list file gives; the page shows its loading in bytes and has no test modes;
// a visited gallery opens again offline; a picture published again is shown
// fresh to a returning visitor; opened as a file, the page says how to serve
// it.
// Usage: node publish_test.js PXAVU MKDEMO SITE PITOOL
"use strict";
const { execFileSync } = require("child_process");
const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { launch, findChromium, serve, until } = require("./browser");
const { givePictures, waitForPicture } = require("./canvas");
const { drawDemo, publish, nativeTour } = require("./site");

const [pxavu, mkdemo, site, pitool] = process.argv.slice(2);
const List = ";PXAVU list file made by pitool catalogue\r\n;Summer by the sea\r\n.txt\tless\r\n#\r\n" +
             "cat\tThe cat\r\njulia\tJulia\r\ntree\tThe tree\r\n";
const Named = ["cat.pi", "cat.txt", "doc.pi", "julia.pi", "menu.pi", "pxa.hlp", "pxavu.lst", "tree.doc", "tree.pi"];

// The collection's folder: its list file and what it names, and photos
// that the list does not name.
function holiday(demo, parent) {
  const folder = path.join(parent, "Holiday");
  fs.mkdirSync(folder);
  for (const name of ["cat.pi", "julia.pi", "tree.pi", "pxa.hlp"]) fs.copyFileSync(path.join(demo, name), path.join(folder, name));
  execFileSync(pitool, ["catalogue", folder], { stdio: "ignore" });  // menu.pi and doc.pi
  fs.writeFileSync(path.join(folder, "pxavu.lst"), List);
  fs.writeFileSync(path.join(folder, "cat.txt"), "handled\n");
  fs.writeFileSync(path.join(folder, "tree.doc"), "About the tree.\r\n");
  for (let i = 0; i < 3; ++i) fs.writeFileSync(path.join(folder, "photo" + i + ".jpg"), crypto.randomBytes(1 << 20));
  return folder;
}

// Its menu as native pxavu shows it (run on a copy: the run caches its page).
function nativeMenu(folder, work) {
  const copy = fs.mkdtempSync(path.join(work, "native-"));
  fs.cpSync(folder, copy, { recursive: true });
  return nativeTour(pxavu, copy, ["wait 120", "snap menu.png", "type pf5", "wait 20"], work).menu;
}

// The file names a data file's loader lists.
function packedNames(site) {
  const loader = fs.readFileSync(path.join(site, "pxavu-data.js"), "utf8");
  return [...loader.matchAll(/"filename":\s*"\/collection\/([^"]+)"/g)].map((m) => m[1]).sort();
}

// A visit on the profile: the menu at url must be expected.
async function visit(profile, url, expected, what) {
  const browser = await launch(findChromium(), profile);
  try {
    const page = await browser.newPage();
    page.on("pageerror", (error) => console.log("page error: " + error.message));
    await page.goto(url);
    await givePictures(page, { menu: expected });
    await waitForPicture(page, "menu", true, what);
  } finally {
    await browser.close();
  }
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-publish-"));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-visitor-"));
  const demo = drawDemo(mkdemo, work, "demo");
  const folder = holiday(demo, work);
  const published = path.join(work, "site");
  fs.cpSync(site, published, { recursive: true });
  for (const name of ["pxavu.data", "pxavu-data.js", "pxavu-site.json"]) fs.rmSync(path.join(published, name), { force: true });
  let server = null, browser = null, done = 0;
  const step = async (what, work) => {
    await work();
    ++done;
    console.log("ok: " + what);
  };
  try {
    await step("only the files the list file names are published, under its title", async () => {
      publish(path.dirname(pxavu), published, folder);
      const names = packedNames(published);
      if (JSON.stringify(names) !== JSON.stringify(Named)) throw new Error("published: " + names.join(" "));
      const bytes = fs.statSync(path.join(published, "pxavu.data")).size;
      if (bytes >= 1 << 20) throw new Error("the data file holds " + bytes + " bytes");
      const manifest = JSON.parse(fs.readFileSync(path.join(published, "pxavu-site.json"), "utf8"));
      if (manifest.title !== "Summer by the sea") throw new Error("title " + manifest.title);
    });
    server = await serve(published);
    const url = server.url + "index.html";
    const before = nativeMenu(folder, work);
    await step("the page shows its loading in bytes, then the collection under its title", async () => {
      browser = await launch(findChromium(), profile);
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(() => {
        window.statusLines = [];
        new MutationObserver(() => window.statusLines.push(document.getElementById("status").textContent))
          .observe(document, { subtree: true, childList: true, characterData: true });
      });
      const cdp = await page.target().createCDPSession();
      await cdp.send("Network.emulateNetworkConditions",
                     { offline: false, latency: 20, downloadThroughput: 1 << 20, uploadThroughput: 1 << 20 });
      await page.goto(url);
      await givePictures(page, { menu: before });
      await waitForPicture(page, "menu", true, "the menu");
      const lines = await page.evaluate(() => window.statusLines.filter((l) => /^Loading/.test(l)));
      if (!lines.some((l) => /^Loading \d+\.\d MB of \d+\.\d MB/.test(l))) throw new Error("loading: " + lines.join(" | "));
      const title = await page.title();
      if (title !== "Summer by the sea – PXAVU") throw new Error("the title is " + title);
      await cdp.detach();
    });
    await step("the published page has no test modes", async () => {
      const page = await browser.newPage();
      await page.goto(url + "?script=tour.script");
      await givePictures(page, { menu: before });
      await waitForPicture(page, "menu", true, "the collection as always");
      const snaps = await page.evaluate(() => PxavuPage.snapOrder);
      if (snaps !== undefined) throw new Error("a scripted run");
      await page.close();
    });
    await step("a visited gallery opens again without its server", async () => {
      const [page] = (await browser.pages()).slice(-1);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await server.stop();
      await page.reload();
      await givePictures(page, { menu: before });
      await waitForPicture(page, "menu", true, "the menu offline");
      await browser.close();
      browser = null;
    });
    await step("a picture published again is shown fresh to a returning visitor", async () => {
      fs.copyFileSync(path.join(demo, "house.pi"), path.join(folder, "cat.pi"));
      publish(path.dirname(pxavu), published, folder);
      server = await serve(published, server.port);
      const after = nativeMenu(folder, work);
      await visit(profile, url, after, "the menu with the new picture");
    });
    await step("opened as a file, the page says it must be served over http, and how", async () => {
      browser = await launch(findChromium());
      const page = await browser.newPage();
      await page.goto("file://" + path.join(published, "index.html"));
      const text = await page.$eval("#notice", (notice) => (notice.hidden ? "" : notice.textContent));
      for (const words of ["served over http", "make web-serve", "python3 -m http.server"]) {
        if (!text.includes(words)) throw new Error("the page says: " + text);
      }
    });
  } catch (error) {
    console.log("FAILED after " + done + " steps: " + error.message);
    process.exitCode = 1;
  } finally {
    if (browser) await browser.close();
    if (server) await server.stop();
    for (const gone of [work, profile]) fs.rmSync(gone, { recursive: true, force: true });
  }
}

main().catch((error) => { console.log(error.stack || String(error)); process.exit(1); });
