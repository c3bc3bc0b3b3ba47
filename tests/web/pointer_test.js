// Clicks land where they are aimed in every new run: after a folder is
// opened, after one is dropped and after the program is started again, at
// three window sizes (the new run must place the screen as the page shows
// it, whatever the run before it knew), a click on a given cell opens that
// item, as native pxavu shows it.
// Usage: node pointer_test.js PXAVU MKDEMO SITE PITOOL
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { until } = require("./browser");
const { givePictures, waitForPicture, pagePoint, dropOnScreen, runPageSteps } = require("./canvas");
const { drawDemo, testSite, cataloguedFolder } = require("./site");

const [pxavu, mkdemo, site, pitool] = process.argv.slice(2);

// The first row's cells, each item opened by a click at its middle and
// closed by Space, natively.
const Cells = [[64, 120], [192, 120], [320, 120]];
const Tour = ["wait 120", "snap menu.png"].concat(...Cells.map(([x, y], i) => [
  "move " + x + " " + y, "click left", "wait 150", "snap cell" + i + ".png", "press space", "wait 120"]));

const Rounds = [
  { viewport: { width: 1400, height: 900 }, cells: [0, 1, 2] },
  { viewport: { width: 1024, height: 768 }, cells: [2, 0, 1] },
  { viewport: { width: 800, height: 600 }, cells: [1, 2, 0] },
];

async function openCell(page, cell, what) {
  const [x, y] = await pagePoint(page, ...Cells[cell]);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.up();
  await waitForPicture(page, "cell" + cell, false, "cell " + cell + " opened " + what);
  await page.keyboard.press("Space");
  await until(page, () => PxavuPage.pointer !== null, 15000, "the menu again");
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-pointer-"));
  const own = cataloguedFolder(pxavu, mkdemo, pitool, work, "Mine", { tour: Tour });
  const folder = testSite(path.dirname(pxavu), site, drawDemo(mkdemo, work, "web"));
  try {
    await runPageSteps(folder, path.join(os.tmpdir(), "pxavu-pointer-failure.png"), async (page, step) => {
      await until(page, () => PxavuPage.pointer !== null, 20000, "the demo's menu");
      await givePictures(page, own.shown);
      for (const { viewport, cells } of Rounds) {
        const size = viewport.width + "x" + viewport.height;
        await page.setViewport(viewport);
        await step("at " + size + ", a click opens its cell after the folder is opened", async () => {
          await (await page.$("#folder-input")).uploadFile(own.folder);
          await waitForPicture(page, "menu", true, "the folder's menu");
          await openCell(page, cells[0], "after the open");
        });
        await step("at " + size + ", after the folder is dropped", async () => {
          await dropOnScreen(page, [own.folder]);
          await until(page, () => PxavuPage.pointer === null, 15000, "the run to start again");
          await waitForPicture(page, "menu", true, "the dropped folder's menu");
          await openCell(page, cells[1], "after the drop");
        });
        await step("at " + size + ", after it quits and is started again", async () => {
          await page.keyboard.press("Escape");
          await until(page, () => PxavuPage.exitCode === 0, 10000, "the program to quit");
          await page.click("#notice .answer");
          await waitForPicture(page, "menu", true, "the menu after starting again");
          await openCell(page, cells[2], "after starting again");
        });
      }
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => { console.log(error.stack || String(error)); process.exit(1); });
