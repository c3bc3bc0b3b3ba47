// The screen in the page, in real time: as large as the area allows at
// common sizes and on a phone (keeping its proportions, the canvas holding
// the whole-factor step that the browser then smooths, no sideways scroll);
// sharp pixels where the box is a whole factor; the 4:3 choice, remembered;
// fullscreen showing the screen alone.
// Usage: node screen_layout_test.js PXAVU MKDEMO SITE
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { PNG } = require("pngjs");
const { until } = require("./browser");
const { canvasBox, runPageSteps } = require("./canvas");
const { drawDemo, testSite } = require("./site");

const [pxavu, mkdemo, site] = process.argv.slice(2);

// The area, the canvas's box in it and the canvas's own size, in device pixels.
async function layout(page) {
  return page.evaluate(() => {
    const ratio = window.devicePixelRatio;
    const canvas = document.getElementById("screen");
    const r = canvas.getBoundingClientRect(), a = document.getElementById("area").getBoundingClientRect();
    const device = (v) => Math.round(v * ratio);
    return {
      area: [device(a.width), device(a.height)],
      box: [device(r.left - a.left), device(r.top - a.top), device(r.width), device(r.height)],
      canvas: [canvas.width, canvas.height],
      sharp: canvas.classList.contains("sharp"),
      sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    };
  });
}

// What is wrong with the layout for a screen of 640 by `height`, or "".
function layoutFault({ area, box, canvas, sharp, sideways }, height) {
  const [x, y, width, tall] = box;
  if (sideways > 0) return "the page scrolls sideways by " + sideways + " px";
  if (Math.abs(width * height - tall * 640) > Math.max(width, tall)) return "not 640:" + height;
  if (Math.abs(width - area[0]) > 1 && Math.abs(tall - area[1]) > 1) return "smaller than the area";
  if (Math.abs(2 * x + width - area[0]) > 2 || Math.abs(2 * y + tall - area[1]) > 2) return "not centred";
  const whole = [Math.max(Math.floor(width / 640), 1) * 640, Math.max(Math.floor(tall / 400), 1) * 400];
  if (canvas[0] !== whole[0] || canvas[1] !== whole[1]) return "the canvas's step is " + canvas.join("x");
  if (sharp !== (whole[0] === width && whole[1] === tall)) return sharp ? "no smooth step" : "a needless smooth step";
  return "";
}

async function expectLayout(page, height, what) {
  const deadline = Date.now() + 5000;
  let seen, fault;
  do {
    seen = await layout(page);
    fault = layoutFault(seen, height);
    if (!fault) return seen;
    await new Promise((resolve) => setTimeout(resolve, 50));
  } while (Date.now() < deadline);
  throw new Error(what + ": " + fault + " (box " + seen.box.join(",") + " in " + seen.area.join("x") + ")");
}

// Pixels of the page's screenshot of the canvas that are not the screen's
// pixel repeated `scale` times across and down (the arrow left out).
async function unsharpPixels(page, scale) {
  const [left, top, width, height] = await canvasBox(page);
  const [screen, arrow] = await page.evaluate(() => [Array.from(PxavuPage.screenPixels()), PxavuPage.pointer]);
  const shot = PNG.sync.read(await page.screenshot({ clip: { x: left, y: top, width, height } }));
  if (shot.width !== 640 * scale || shot.height !== 400 * scale) return "a screenshot of " + shot.width + "x" + shot.height;
  let differing = 0;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      const sx = Math.floor(x / scale), sy = Math.floor(y / scale);
      if (arrow && sx >= arrow[0] && sx < arrow[0] + 12 && sy >= arrow[1] && sy < arrow[1] + 19) continue;
      const i = 4 * (y * shot.width + x), j = 4 * (sy * 640 + sx);
      if ([0, 1, 2].some((c) => shot.data[i + c] !== screen[j + c])) ++differing;
    }
  }
  return differing;
}

const Sizes = [
  { what: "1366x768", viewport: { width: 1366, height: 768 } },
  { what: "1280x800", viewport: { width: 1280, height: 800 } },
  { what: "a 390x844 phone", viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
];

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-layout-"));
  const folder = testSite(path.dirname(pxavu), site, drawDemo(mkdemo, work, "web"));
  try {
    await runPageSteps(folder, path.join(os.tmpdir(), "pxavu-layout-failure.png"), async (page, step) => {
      await until(page, () => PxavuPage.pointer !== null, 20000, "the menu");
      for (const { what, viewport } of Sizes) {
        await step("at " + what + " the screen is as large as the area allows", async () => {
          await page.setViewport(viewport);
          const seen = await expectLayout(page, 400, what);
          if (viewport.isMobile && seen.box[2] !== seen.area[0]) throw new Error("the screen leaves the phone's width");
        });
      }
      await step("where the box is twice the screen, each pixel is a sharp 2x2 block", async () => {
        await page.setViewport({ width: 1280, height: 800 });
        const bar = await page.evaluate(() => document.getElementById("bar").getBoundingClientRect().height);
        await page.setViewport({ width: 1280, height: 800 + Math.ceil(bar) });
        const seen = await expectLayout(page, 400, "1280x800 for the screen");
        if (seen.box[2] !== 1280 || !seen.sharp) throw new Error("box " + seen.box.join(","));
        const differing = await unsharpPixels(page, 2);
        if (differing !== 0) throw new Error(differing + " pixels are not sharp copies");
      });
      await step("4:3 shows it at 640:480 with even lines, and the choice is kept for the next visit", async () => {
        await page.setViewport({ width: 1366, height: 1000 });
        await page.click("#aspect");
        await expectLayout(page, 480, "4:3");
        await page.reload();
        await until(page, () => PxavuPage.pointer !== null, 20000, "the menu again");
        if (!(await page.$eval("#aspect", (box) => box.checked))) throw new Error("4:3 was forgotten");
        await expectLayout(page, 480, "4:3 after a reload");
        await page.click("#aspect");
        await expectLayout(page, 400, "16:10 again");
      });
      await step("fullscreen shows the screen alone, as large as the display allows", async () => {
        await page.click("#fullscreen");
        await until(page, () => document.fullscreenElement === document.getElementById("area"), 5000, "fullscreen");
        const seen = await expectLayout(page, 400, "fullscreen");
        const full = await page.evaluate(() => [window.innerWidth, window.innerHeight].map((v) => v * devicePixelRatio));
        if (seen.area[0] !== full[0] || seen.area[1] !== full[1]) throw new Error("the area is " + seen.area.join("x"));
        await page.evaluate(() => document.exitFullscreen());
        await until(page, () => document.fullscreenElement === null, 5000, "fullscreen to end");
        await expectLayout(page, 400, "after fullscreen");
      });
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => { console.log(error.stack || String(error)); process.exit(1); });
