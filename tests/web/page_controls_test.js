// The page's own controls, in real time: a folder dropped onto the page is
// read through the drop's directory entries, catalogued and shown; the
// screen is scaled by whole factors with sharp pixels, at 640:400, or at
// 640:480 with the 4:3 option; F11 and the button enter and leave fullscreen.
// Usage: node page_controls_test.js PXAVU MKDEMO SITE PITOOL
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { PNG } = require("pngjs");
const { until } = require("./browser");
const { givePictures, waitForPicture, canvasBox, runPageSteps } = require("./canvas");
const { drawDemo, testSite, cataloguedFolder } = require("./site");

const [pxavu, mkdemo, site, pitool] = process.argv.slice(2);
const Nested = "notes/old/readme.txt";

// The screen area and the canvas's box, in device pixels.
async function layout(page) {
  const [box, area, ratio] = await page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    const a = document.getElementById("area").getBoundingClientRect();
    return [[r.left - a.left, r.top - a.top, r.width, r.height], [a.width, a.height], window.devicePixelRatio];
  });
  return { box: box.map((v) => Math.round(v * ratio)), area: area.map((v) => Math.round(v * ratio)) };
}

// The box the screen should have in that area: the largest whole factor
// of 640 by `height` that fits, centred.
function wholeFactorBox(area, height) {
  const scale = Math.max(1, Math.min(Math.floor(area[0] / 640), Math.floor(area[1] / height)));
  const width = 640 * scale, tall = height * scale;
  return [Math.floor((area[0] - width) / 2), Math.floor((area[1] - tall) / 2), width, tall];
}

async function expectBox(page, height, what) {
  const deadline = Date.now() + 5000;
  let seen;
  while (Date.now() < deadline) {
    seen = await layout(page);
    const wanted = wholeFactorBox(seen.area, height);
    if (seen.box.every((v, i) => Math.abs(v - wanted[i]) <= 1)) return seen;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(what + ": the canvas's box is " + seen.box.join(",") + " in an area of " + seen.area.join("x"));
}

// Screen pixels the page's screenshot of the canvas shows other than the
// picture with each pixel repeated `scale` times across and down (the
// arrow left out).
async function blurredPixels(page, picture, scale) {
  const [left, top, width, height] = await canvasBox(page);
  const arrow = await page.evaluate(() => PxavuPage.pointer);
  const shot = PNG.sync.read(await page.screenshot({ clip: { x: left, y: top, width, height } }));
  if (shot.width !== 640 * scale || shot.height !== 400 * scale) return "a screenshot of " + shot.width + "x" + shot.height;
  let differing = 0;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      const sx = Math.floor(x / scale), sy = Math.floor(y / scale);
      if (arrow && sx >= arrow[0] && sx < arrow[0] + 12 && sy >= arrow[1] && sy < arrow[1] + 19) continue;
      const i = 4 * (y * shot.width + x), j = 4 * (sy * 640 + sx);
      if (shot.data[i] !== picture[j] || shot.data[i + 1] !== picture[j + 1] || shot.data[i + 2] !== picture[j + 2]) {
        ++differing;
      }
    }
  }
  return differing;
}

async function toggleFullscreen(page, how, wanted) {
  if (how === "F11") await page.keyboard.press("F11");
  else await page.click("#fullscreen");
  await until(page, (on) => (document.fullscreenElement !== null) === on, 5000,
              how + (wanted ? " to enter" : " to leave") + " fullscreen", wanted);
  await expectBox(page, 400, how + (wanted ? " in fullscreen" : " after fullscreen"));
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-controls-"));
  const dropped = cataloguedFolder(pxavu, mkdemo, pitool, work, "Dropped", { [Nested]: "kept as it is\n" });
  const folder = testSite(site, drawDemo(mkdemo, work, "web"));
  try {
    await runPageSteps(folder, path.join(os.tmpdir(), "pxavu-controls-failure.png"), async (page, step) => {
      await until(page, () => PxavuPage.firstFrameAt !== null, 10000, "the first frame");
      await givePictures(page, { dropped: dropped.menu });
      await step("a folder dropped onto the page is read with its subfolders, catalogued and shown", async () => {
        // The browser's own drag and drop with the folder as the dragged file:
        // the page's drop handler reads it through its directory entries.
        const cdp = await page.target().createCDPSession();
        const [left, top, width, height] = await canvasBox(page);
        const data = { items: [], files: [dropped.folder], dragOperationsMask: 1 };
        for (const type of ["dragEnter", "dragOver", "drop"]) {
          await cdp.send("Input.dispatchDragEvent", { type, x: left + width / 2, y: top + height / 2, data });
        }
        await cdp.detach();
        await waitForPicture(page, "dropped", true, "the dropped folder's menu");
        const nested = await page.evaluate((name) => {
          const found = FS.readdir("/user").filter((n) => n[0] !== ".")
            .map((n) => "/user/" + n + "/Dropped/" + name).filter((p) => FS.analyzePath(p).exists);
          return found.length ? FS.readFile(found[0], { encoding: "utf8" }) : null;
        }, Nested);
        if (nested !== "kept as it is\n") throw new Error("the subfolder's file in the page: " + nested);
      });
      await step("the screen is scaled by a whole factor with sharp pixels", async () => {
        const { box } = await expectBox(page, 400, "16:10");
        const scale = box[2] / 640;
        if (scale < 2) throw new Error("the window leaves room for a factor of " + scale + " only");
        const differing = await blurredPixels(page, dropped.menu, scale);
        if (differing !== 0) throw new Error("the canvas at " + scale + "x: " + differing + " pixels not sharp copies");
      });
      await step("the 4:3 option shows it at 640:480, and at 640:400 again without", async () => {
        await page.click("#aspect");
        await expectBox(page, 480, "4:3");
        await page.click("#aspect");
        await expectBox(page, 400, "16:10 again");
      });
      await step("F11 and the button enter fullscreen and leave it", async () => {
        await page.focus("#screen");
        await toggleFullscreen(page, "F11", true);
        await toggleFullscreen(page, "F11", false);
        await toggleFullscreen(page, "the button", true);
        await toggleFullscreen(page, "the button", false);
        const status = await page.evaluate(() => document.getElementById("status").textContent);
        if (/refused/.test(status)) throw new Error("status: " + status);
      });
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => { console.log(error.stack || String(error)); process.exit(1); });
