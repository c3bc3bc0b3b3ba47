// The page in real time with the mouse and the keyboard: the demo's menu
// comes up, a click on a cell opens its picture, a key closes it, F12 saves
// a screenshot, losing the focus releases a held key, the browser keeps its
// own keys (with Ctrl, Alt or Meta, and F5 and F11), and the quit key's exit
// code reaches the page, which offers to start again. Then the menu pages
// kept in the browser's storage, and forgotten. What the canvas shows is
// compared with native headless snapshots.
// Usage: node input_test.js PXAVU MKDEMO SITE SCRIPT
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { PNG } = require("pngjs");
const { until } = require("./browser");
const { givePictures, waitForPicture, pagePoint, runPageSteps } = require("./canvas");
const { drawDemo, testSite, nativeSnapshots } = require("./site");

const [pxavu, mkdemo, site, script] = process.argv.slice(2);

function nativeSnapshot(work, names) {
  const snapshots = nativeSnapshots(pxavu, mkdemo, script, work);
  const pictures = {};
  for (const name of names) pictures[name] = PNG.sync.read(fs.readFileSync(path.join(snapshots, name + ".png"))).data;
  return pictures;
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-input-"));
  const expected = nativeSnapshot(work, ["03-menu-page0", "04-hover", "05-picture"]);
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
      await step("keys with Ctrl, Alt or Meta, F5 and F11 are the browser's; Escape and the machine's keys the program's",
                 async () => {
        await page.evaluate(() => {
          window.keysLeft = [];
          window.addEventListener("keydown", (event) => window.keysLeft.push([event.code, !event.defaultPrevented]));
        });
        const chords = [["Control", "KeyS"], ["Control", "KeyH"], ["Alt", "ArrowLeft"], ["Control", "PageDown"],
                        ["Meta", "KeyS"], [null, "F5"], [null, "F11"], [null, "ArrowLeft"], [null, "KeyS"]];
        for (const [modifier, key] of chords) {
          if (modifier) await page.keyboard.down(modifier);
          await page.keyboard.press(key);
          if (modifier) await page.keyboard.up(modifier);
        }
        const left = await page.evaluate(() => window.keysLeft.filter(([code]) => !/Control|Alt|Meta/.test(code)));
        const wanted = chords.map(([modifier, key]) => [key, modifier !== null || /^F/.test(key)]);
        if (JSON.stringify(left) !== JSON.stringify(wanted)) throw new Error("left to the browser: " + JSON.stringify(left));
        // The plain S started the slideshow; the chords before it did nothing.
        await until(page, () => PxavuPage.pointer === null, 5000, "S to start the slideshow");
        await page.keyboard.down("Space");
        await until(page, () => PxavuPage.pointer !== null, 10000, "the held Space to stop it");
        await page.keyboard.up("Space");
        if ((await page.evaluate(() => PxavuPage.exitCode)) !== null) throw new Error("the program ended");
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
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => { console.log(error.stack || String(error)); process.exit(1); });
