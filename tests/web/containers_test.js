// Archives and disk images in the page play as their folder does natively:
// the LZH fixtures (a collection with Shift-JIS names, kana and kanji, a
// 5Ch second byte, a kana folder), a floppy image and every archive kind,
// dropped or opened, show the menu native pxavu shows of the collection's
// folder. The archive library is fetched only when an archive is opened,
// never for a folder or a floppy image; a container of two list files asks
// which to show; its menu pages are kept in the browser by its content. A
// ZIP's name in its code page is read as Shift-JIS even where its bytes are
// also UTF-8, and names stored decomposed are found composed, as natively.
// Usage: node containers_test.js PXAVU MKDEMO SITE WEB_TEST_CONTAINERS
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { until } = require("./browser");
const { givePictures, waitForPicture, dropOnScreen, runPageSteps } = require("./canvas");
const { drawDemo, testSite, nativeTour } = require("./site");

const [pxavu, mkdemo, site, writeContainers] = process.argv.slice(2);
const Fixtures = path.join(__dirname, "..", "fixtures");
const MenuTour = ["wait 300", "snap menu.png", "type pf5", "wait 20"];

async function open(page, file) {
  await (await page.$("#file-input")).uploadFile(file);
}

// Shows the container and waits for its menu (by default the folder's):
// the screen leaves the menu shown before (the new run shows its opening
// pictures), then shows the new one.
async function showsMenu(page, show, what, { before = "menu", after = "menu" } = {}) {
  await show();
  await until(page, (name) => !canvasShowsPicture(name, true), 15000, what + "'s opening", before);
  await waitForPicture(page, after, true, what + "'s menu");
}

// The files the run of the container now shown has written into its overlay.
function overlayFiles(page) {
  return page.evaluate(() => {
    const overlay = FS.cwd();
    return FS.readdir(overlay).filter((name) => name[0] !== ".").sort();
  });
}

async function main() {
  if (!fs.existsSync(path.join(site, "libarchive", "libarchive.wasm"))) {
    console.log("skipped: the site has no archive library (npm could not install it)");
    process.exit(77);
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-containers-"));
  execFileSync(writeContainers, [work]);
  const menu = nativeTour(pxavu, path.join(work, "folder"), MenuTour, work, "GALLERY.LST").menu;
  const dualMenu = nativeTour(pxavu, path.join(work, "dual"), MenuTour, work, "GALLERY.LST").menu;
  const voicedMenu = nativeTour(pxavu, path.join(work, "voiced"), MenuTour, work, "GALLERY.LST").menu;
  const folder = testSite(path.dirname(pxavu), site, drawDemo(mkdemo, work, "web"));
  const libraryFetches = [];
  try {
    await runPageSteps(folder, path.join(os.tmpdir(), "pxavu-containers-failure.png"), async (page, step) => {
      page.on("request", (request) => {
        if (request.url().includes("/libarchive/")) libraryFetches.push(request.url());
      });
      await until(page, () => PxavuPage.pointer !== null, 20000, "the demo's menu");
      await givePictures(page, { menu, dualMenu, voicedMenu });
      await step("a folder and a floppy image are shown without the archive library", async () => {
        await (await page.$("#folder-input")).uploadFile(path.join(work, "folder"));
        await waitForPicture(page, "menu", true, "the folder's menu");
        for (const image of ["GALLERY.HDM", "GALLERY.D88"]) {
          await showsMenu(page, () => dropOnScreen(page, [path.join(work, image)]), image);
        }
        if (libraryFetches.length) throw new Error("fetched for a folder: " + libraryFetches.join(" "));
      });
      await step("an LZH dropped plays like its folder, its library fetched only now", async () => {
        await showsMenu(page, () => dropOnScreen(page, [path.join(Fixtures, "LEVEL2.LZH")]), "LEVEL2.LZH");
        if (!libraryFetches.some((url) => url.endsWith("libarchive.wasm"))) throw new Error("no library fetched");
        const written = await overlayFiles(page);
        if (!written.includes("GALLERY.LST0.PI")) throw new Error("the overlay holds " + written.join(" "));
      });
      await step("every archive kind, dropped or opened, plays like the folder", async () => {
        await showsMenu(page, () => open(page, path.join(Fixtures, "LH6.LZH")), "LH6.LZH opened");
        for (const name of ["SJIS.ZIP", "UTF8.ZIP", "GALLERY.7Z", "JOLIET.ISO", "SJIS.ISO", "CD.BIN"]) {
          await showsMenu(page, () => dropOnScreen(page, [path.join(work, name)]), name);
        }
      });
      await step("a name in a ZIP's code page reads as Shift-JIS, also where it would read as UTF-8", async () => {
        await showsMenu(page, () => dropOnScreen(page, [path.join(work, "DUAL.ZIP")]), "DUAL.ZIP",
                        { after: "dualMenu" });
      });
      await step("names a Mac stored decomposed are found in their composed form", async () => {
        await showsMenu(page, () => dropOnScreen(page, [path.join(work, "NFD.TAR")]), "NFD.TAR",
                        { before: "dualMenu", after: "voicedMenu" });
      });
      await step("an LZH opened again has its menu page from the browser's storage", async () => {
        await showsMenu(page, () => dropOnScreen(page, [path.join(Fixtures, "LEVEL2.LZH")]), "LEVEL2.LZH again");
        const restored = await page.evaluate(() => PxavuPage.restored);
        if (!restored.includes("GALLERY.LST0.PI")) throw new Error("restored: " + restored.join(" "));
      });
      await step("a container of two list files shows the one chosen", async () => {
        await dropOnScreen(page, [path.join(work, "TWO.ZIP")]);
        await until(page, () => document.querySelectorAll("#notice .choices button").length === 2, 10000,
                    "the choice of list files");
        const offered = await page.$$eval("#notice .choices button", (buttons) => buttons.map((b) => b.textContent));
        if (JSON.stringify(offered) !== JSON.stringify(["GALLERY.LST", "OTHER.LST"])) {
          throw new Error("offered: " + offered.join(" "));
        }
        await showsMenu(page, () => page.click("#notice .choices button:nth-child(2)"), "OTHER.LST");
        const written = await overlayFiles(page);
        if (!written.includes("OTHER.LST0.PI")) throw new Error("the overlay holds " + written.join(" "));
      });
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => { console.log(error.stack || String(error)); process.exit(1); });
