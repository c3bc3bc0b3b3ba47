// Touch, the wheel and a gamepad as the page's pointer, in real time on the
// demo: a tap opens an item, a finger dragged over a large picture moves the
// picture with it, two fingers are both buttons, a held finger is a held
// button (it stops a slideshow); the wheel scrolls a document by lines and
// pans a picture; a gamepad moves with its pad, selects with its first
// button and closes with its second.
// Usage: node touch_test.js PXAVU MKDEMO SITE SCRIPT
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { PNG } = require("pngjs");
const { until } = require("./browser");
const { givePictures, waitForPicture, canvasBox, pagePoint, runPageSteps } = require("./canvas");
const { drawDemo, testSite, nativeSnapshots } = require("./site");

const [pxavu, mkdemo, site, script] = process.argv.slice(2);
const Panorama = [200, 360], Seaside = [192, 200];  // their cells on the demo's first menu page
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// In the page: keeps the screen as it is now under a name.
function keepScreen(name) {
  window.keptScreens = window.keptScreens || {};
  window.keptScreens[name] = PxavuPage.screenPixels().slice();
}
// In the page: true when the screen shows the kept one moved by (dx, dy)
// screen pixels, where the two overlap.
function screenMoved(name, dx, dy) {
  const before = window.keptScreens[name], now = PxavuPage.screenPixels();
  for (let y = Math.max(dy, 0); y < 400 + Math.min(dy, 0); ++y) {
    for (let x = Math.max(dx, 0); x < 640 + Math.min(dx, 0); ++x) {
      const i = 4 * (y * 640 + x), j = 4 * ((y - dy) * 640 + x - dx);
      if (now[i] !== before[j] || now[i + 1] !== before[j + 1] || now[i + 2] !== before[j + 2]) return false;
    }
  }
  return true;
}
// In the page: true once the screen has not changed for `quiet` ms.
async function settled(quiet) {
  let last = PxavuPage.screenPixels().slice(), since = performance.now();
  while (performance.now() - since < quiet) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    const now = PxavuPage.screenPixels();
    if (now.some((v, i) => v !== last[i])) {
      last = now.slice();
      since = performance.now();
    }
  }
  return true;
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-touch-"));
  const snapshots = nativeSnapshots(pxavu, mkdemo, script, work);
  const expected = {};
  for (const name of ["03-menu-page0", "06-panorama-corner"]) {
    expected[name] = PNG.sync.read(fs.readFileSync(path.join(snapshots, name + ".png"))).data;
  }
  const folder = testSite(path.dirname(pxavu), site, drawDemo(mkdemo, work, "web"));
  try {
    await runPageSteps(folder, path.join(os.tmpdir(), "pxavu-touch-failure.png"), async (page, step) => {
      await givePictures(page, expected);
      for (const helper of [keepScreen, screenMoved, settled]) {
        await page.evaluate((source) => { window[source.match(/function (\w+)/)[1]] = eval("(" + source + ")"); },
                            helper.toString());
      }
      await waitForPicture(page, "03-menu-page0", true, "the menu");
      const cdp = await page.target().createCDPSession();
      await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 2 });
      const touch = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
      const [boxLeft, , boxWidth] = await canvasBox(page);
      const strip = 16 * boxWidth / 640;  // CSS pixels of a panned strip
      await step("a tap opens the panorama; a finger moved right by three strips moves it right by three", async () => {
        const [x, y] = await pagePoint(page, ...Panorama);
        await touch("touchStart", [{ x, y }]);
        await touch("touchEnd", []);
        await waitForPicture(page, "06-panorama-corner", false, "the panorama after a tap");
        await page.evaluate(keepScreen, "corner");
        for (let i = 0; i <= 7; ++i) await touch(i === 0 ? "touchStart" : "touchMove", [{ x: x + i * strip / 2, y }]);
        await touch("touchEnd", []);
        await until(page, () => screenMoved("corner", 48, 0), 5000, "the picture to move right by 48 pixels");
      });
      await step("the wheel pans it: up by a notch moves the picture down", async () => {
        const [x, y] = await pagePoint(page, 320, 200);
        await page.mouse.move(x, y);  // the mouse's own motion pans too
        await page.evaluate(() => settled(300));
        await page.evaluate(keepScreen, "dragged");
        await page.mouse.wheel({ deltaY: -33 });
        await until(page, () => [16, 32, 48].some((dy) => screenMoved("dragged", 0, dy)), 5000,
                    "the picture to move down by strips");
      });
      await step("two fingers are both buttons: they close it", async () => {
        const [x, y] = await pagePoint(page, 320, 200);
        await touch("touchStart", [{ x, y, id: 1 }, { x: x + 40, y: y + 10, id: 2 }]);
        await touch("touchEnd", []);
        await until(page, () => PxavuPage.pointer !== null, 15000, "the menu after a two-finger tap");
      });
      await step("a held finger stops a slideshow, as a held button does", async () => {
        await page.keyboard.press("KeyS");
        await until(page, () => PxavuPage.pointer === null, 5000, "the slideshow to start");
        await touch("touchStart", [{ x: boxLeft + 100, y: 300 }]);
        await until(page, () => PxavuPage.pointer !== null, 8000, "the menu while the finger is held");
        await touch("touchEnd", []);
        await sleep(1500);
        if (!(await page.evaluate(() => PxavuPage.pointer !== null))) throw new Error("the slideshow went on");
      });
      await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: false });
      await cdp.detach();
      await step("the wheel scrolls a document line by line, forward and back", async () => {
        const [x, y] = await pagePoint(page, ...Seaside);
        await page.mouse.move(x, y);
        await page.mouse.down();
        await page.mouse.up();
        await until(page, () => PxavuPage.pointer === null, 5000, "the item to open");
        await page.evaluate(() => settled(500));
        await page.keyboard.press("Space");  // the picture first, then its document
        await page.evaluate(() => settled(500));
        await page.evaluate(keepScreen, "document");
        await page.mouse.wheel({ deltaY: 33 });
        await until(page, () => !screenMoved("document", 0, 0), 5000, "the document to scroll");
        await page.mouse.wheel({ deltaY: -33 });
        await until(page, () => screenMoved("document", 0, 0), 5000, "the document to scroll back");
        await page.keyboard.press("Space");
        await until(page, () => PxavuPage.pointer !== null, 15000, "the menu after the document");
      });
      await step("a gamepad: the pad moves down a row, the first button opens, the second closes", async () => {
        await page.evaluate(() => {
          window.testPad = { id: "test pad", index: 0, connected: true, mapping: "standard", axes: [0, 0, 0, 0],
                             buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
          Object.defineProperty(navigator, "getGamepads", { value: () => [window.testPad] });
          window.dispatchEvent(new Event("gamepadconnected"));
        });
        const pad = (button, pressed) => page.evaluate((b, p) => { window.testPad.buttons[b].pressed = p; }, button, pressed);
        const [x, y] = await pagePoint(page, 328, 150);  // a row above the starry sky, a picture alone
        await page.mouse.move(x, y);
        await until(page, () => PxavuPage.pointer && PxavuPage.pointer[1] === 150, 5000, "the pointer on the cell");
        await pad(13, true);
        await until(page, () => PxavuPage.pointer && PxavuPage.pointer[1] > 150, 5000, "the pad to move down");
        await pad(13, false);
        await sleep(300);
        await pad(0, true);
        await until(page, () => PxavuPage.pointer === null, 5000, "the first button to open the item");
        await pad(0, false);
        await page.evaluate(() => settled(500));
        await pad(1, true);
        await until(page, () => PxavuPage.pointer !== null, 15000, "the second button to close it");
        await pad(1, false);
      });
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => { console.log(error.stack || String(error)); process.exit(1); });
