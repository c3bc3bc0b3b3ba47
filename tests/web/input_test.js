// The page in real time with real input: the demo's menu comes up, a click
// on a cell opens its picture, a key closes it, touch taps, drags and taps
// with two fingers, losing the focus releases a held key, and the quit key's
// exit code reaches the page. Then the menu
// pages kept in the browser's storage and forgotten, and a folder of the
// user's without a list file, catalogued in the page. What the canvas shows
// is compared with native headless snapshots.
// Usage: node input_test.js PXAVU MKDEMO SITE SCRIPT PITOOL
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { PNG } = require("pngjs");
const { until } = require("./browser");
const { givePictures, waitForPicture, pagePoint, runPageSteps } = require("./canvas");
const { drawDemo, testSite, nativeSnapshots, cataloguedFolder } = require("./site");

const [pxavu, mkdemo, site, script, pitool] = process.argv.slice(2);

function nativeSnapshot(work, names) {
  const snapshots = nativeSnapshots(pxavu, mkdemo, script, work);
  const pictures = {};
  for (const name of names) pictures[name] = PNG.sync.read(fs.readFileSync(path.join(snapshots, name + ".png"))).data;
  return pictures;
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-input-"));
  const expected = nativeSnapshot(work, ["03-menu-page0", "04-hover", "05-picture", "06-panorama-corner"]);
  const own = cataloguedFolder(pxavu, mkdemo, pitool, work, "Mine");
  expected["own-menu"] = own.menu;
  const folder = testSite(path.dirname(pxavu), site, drawDemo(mkdemo, work, "web"));
  try {
    await runPageSteps(folder, path.join(os.tmpdir(), "pxavu-input-failure.png"), async (page, step, browser) => {
      await givePictures(page, expected);
      await page.focus("#screen");
      await step("the menu comes up after the opening pictures", () =>
        waitForPicture(page, "03-menu-page0", true, "the menu"));
      await step("a click on a cell opens its picture", async () => {
        const [x, y] = await pagePoint(page, 200, 150);
        await page.mouse.move(x, y);
        await page.mouse.down();
        await page.mouse.up();
        await waitForPicture(page, "05-picture", false, "the picture");
      });
      await step("a key closes it", async () => {
        await page.keyboard.press("Space");
        await until(page, () => PxavuPage.pointer !== null, 15000, "the pointer again");
        // The menu is back and follows the mouse: off the cell and onto it
        // again brings its label, as when the tour first hovered it.
        for (const [x, y] of [[328, 150], [200, 150]]) {
          const [pageX, pageY] = await pagePoint(page, x, y);
          await page.mouse.move(pageX, pageY);
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        await waitForPicture(page, "04-hover", true, "the menu again");
      });
      await step("F12 downloads a screenshot of the screen without the arrow", async () => {
        const downloads = path.join(work, "downloads");
        fs.mkdirSync(downloads);
        const cdp = await browser.target().createCDPSession();
        await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
        await page.keyboard.press("F12");
        const deadline = Date.now() + 10000;
        let files = [];
        while (Date.now() < deadline && !(files = fs.readdirSync(downloads).filter((n) => /^pxavu-.*\.png$/.test(n))).length) {
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        await cdp.detach();
        const status = await page.evaluate(() => document.getElementById("status").textContent);
        if (files.length !== 1) throw new Error("downloads: " + fs.readdirSync(downloads).join(" ") + "; status: " + status);
        const shot = PNG.sync.read(fs.readFileSync(path.join(downloads, files[0])));
        if (shot.width !== 640 || shot.height !== 400 || !shot.data.equals(Buffer.from(expected["04-hover"]))) {
          throw new Error("the screenshot is not the menu as the headless snapshot has it");
        }
      });
      await step("touch: a tap opens the panorama, a drag pans it, a two-finger tap (both buttons) closes it", async () => {
        const cdp = await page.target().createCDPSession();
        await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 2 });
        const touch = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
        const [x, y] = await pagePoint(page, 200, 360);
        await touch("touchStart", [{ x, y }]);
        await touch("touchEnd", []);
        await waitForPicture(page, "06-panorama-corner", false, "the panorama after a tap");
        // In a large picture one button pans; only both close it.
        for (let i = 1; i <= 10; ++i) await touch(i === 1 ? "touchStart" : "touchMove", [{ x: x + 20 * i, y: y + 12 * i }]);
        await touch("touchEnd", []);
        await until(page, (picture) => !(window.canvasShowsPicture)(picture, false), 5000, "the drag to pan",
                    "06-panorama-corner");
        await touch("touchStart", [{ x, y, id: 1 }, { x: x + 40, y: y + 10, id: 2 }]);
        await touch("touchEnd", []);
        await until(page, () => PxavuPage.pointer !== null, 15000, "the menu after a two-finger tap");
        await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: false });
        await cdp.detach();
      });
      await step("losing the focus releases a held key", async () => {
        // Down held moves the pointer one row; the menu then waits for every
        // key to be let go before it takes the next one.
        const [menuX, menuY] = await pagePoint(page, 200, 150);
        await page.mouse.move(menuX, menuY);
        await until(page, () => PxavuPage.pointer && PxavuPage.pointer[1] === 150, 5000, "the pointer on the cell");
        const [startX, startY] = await page.evaluate(() => PxavuPage.pointer);
        await page.keyboard.down("ArrowDown");
        await until(page, (y) => PxavuPage.pointer && PxavuPage.pointer[1] > y, 5000, "Down to move the pointer", startY);
        await page.evaluate(() => window.dispatchEvent(new Event("blur")));
        // A key pressed while the menu waits is taken as part of that wait:
        // give the menu a few frames to see that nothing is held any more.
        await new Promise((resolve) => setTimeout(resolve, 300));
        // Were Down still held, the menu would go on waiting and Right do nothing.
        await page.keyboard.press("ArrowRight");
        await until(page, (x) => PxavuPage.pointer && PxavuPage.pointer[0] > x, 5000, "Right to move the pointer", startX);
        await page.keyboard.up("ArrowDown");
      });
      await step("the exit code reaches the page", async () => {
        await page.keyboard.press("Escape");
        await until(page, () => PxavuPage.exitCode !== null, 10000, "the program to end");
        const code = await page.evaluate(() => PxavuPage.exitCode);
        const text = await page.evaluate(() => document.getElementById("notice").textContent);
        if (code !== 0 || !/quit/.test(text) || !/Start again/.test(text)) {
          throw new Error("exit code " + code + ", notice \"" + text + "\"");
        }
      });
      await step("the menu page the program wrote is there on the next visit", async () => {
        await page.reload();
        await until(page, () => PxavuPage.restored !== null, 10000, "the stored pages");
        const restored = await page.evaluate(() => PxavuPage.restored);
        if (!restored.includes("pxavu.lst0.pi")) throw new Error("restored: " + restored.join(" "));
      });
      await step("forgetting them leaves none for the next visit", async () => {
        await page.click("#forget");
        await until(page, () => PxavuPage.forgotten, 5000, "the pages to be forgotten");
        await page.reload();
        await until(page, () => PxavuPage.restored !== null, 10000, "the stored pages");
        const restored = await page.evaluate(() => PxavuPage.restored);
        if (restored.length !== 0) throw new Error("restored: " + restored.join(" "));
      });
      await step("a folder without a list file is catalogued and shown", async () => {
        await givePictures(page, { "own-menu": expected["own-menu"] });
        const input = await page.$("#folder-input");
        await input.uploadFile(own.folder);
        await waitForPicture(page, "own-menu", true, "the folder's menu");
      });
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => { console.log(error.stack || String(error)); process.exit(1); });
