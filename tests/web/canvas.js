// What the real-time browser tests ask of the page's canvas: whether it
// shows a native snapshot (leaving out the pointer arrow), where a screen
// pixel lies on the page, and the canvas saved when a step failed; and the
// frame the tests run their steps in.
"use strict";
const fs = require("fs");
const { PNG } = require("pngjs");
const { launch, findChromium, serve, until } = require("./browser");

// In the page: true when the canvas shows the picture expected[name],
// leaving out the arrow where the frame has one.
function canvasShows(name, withArrow) {
  const expected = window.expectedPictures[name];
  const shown = PxavuPage.screenPixels();
  const arrow = PxavuPage.pointer;
  if (withArrow !== (arrow !== null)) return false;
  for (let y = 0; y < 400; ++y) {
    for (let x = 0; x < 640; ++x) {
      if (arrow && x >= arrow[0] && x < arrow[0] + 12 && y >= arrow[1] && y < arrow[1] + 19) continue;
      const i = 4 * (y * 640 + x);
      if (shown[i] !== expected[i] || shown[i + 1] !== expected[i + 1] || shown[i + 2] !== expected[i + 2]) return false;
    }
  }
  return true;
}

// Hands the native pictures to the page once, decoded there, so that
// waiting for one costs the page little.
async function givePictures(page, pictures) {
  for (const [name, data] of Object.entries(pictures)) {
    await page.evaluate((n, base64) => {
      window.expectedPictures = window.expectedPictures || {};
      window.expectedPictures[n] = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    }, name, Buffer.from(data).toString("base64"));
  }
}

async function waitForPicture(page, name, withArrow, what) {
  await page.evaluate((source) => { window.canvasShowsPicture = eval("(" + source + ")"); }, canvasShows.toString());
  await until(page, canvasShows, 15000, what, name, withArrow);
}

// The canvas's box on the page, in CSS pixels: [left, top, width, height].
async function canvasBox(page) {
  return page.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
}

// The page position of a screen pixel's middle, through the canvas's box.
async function pagePoint(page, x, y) {
  const box = await canvasBox(page);
  return [box[0] + (x + 0.5) * box[2] / 640, box[1] + (y + 0.5) * box[3] / 400];
}

// Drops files or folders (host paths) onto the middle of the screen, as the
// browser's own drag and drop does.
async function dropOnScreen(page, files) {
  const cdp = await page.target().createCDPSession();
  const [left, top, width, height] = await canvasBox(page);
  const data = { items: [], files, dragOperationsMask: 1 };
  for (const type of ["dragEnter", "dragOver", "drop"]) {
    await cdp.send("Input.dispatchDragEvent", { type, x: left + width / 2, y: top + height / 2, data });
  }
  await cdp.detach();
}

// What the canvas showed when a step failed, for a look.
async function saveCanvas(browser, file) {
  const [page] = (await browser.pages()).slice(-1);
  const data = await page.evaluate(() => (window.PxavuPage && PxavuPage.screenPixels ? Array.from(PxavuPage.screenPixels())
                                                                                       : new Array(640 * 400 * 4).fill(0)));
  const png = new PNG({ width: 640, height: 400 });
  png.data = Buffer.from(data);
  const temporary = file + "." + process.pid + ".tmp";
  fs.writeFileSync(temporary, PNG.sync.write(png), { flag: "wx" });
  fs.renameSync(temporary, file);
  console.log("the canvas is in " + file);
}

// Opens the site in folder in a new browser and runs body(page, step,
// browser, server) on its page; step(what, work) runs one checked step and
// logs it. A failure is reported with the steps done, the canvas saved as
// failureImage and the exit code set to 1. The browser and the server are
// stopped either way. options: viewport (puppeteer's), profile (a kept
// profile folder), address (default index.html).
async function runPageSteps(folder, failureImage, body, options = {}) {
  const server = await serve(folder);
  const browser = await launch(findChromium(), options.profile);
  const steps = [];
  const step = async (what, work) => {
    await work();
    steps.push(what);
    console.log("ok: " + what);
  };
  try {
    const page = await browser.newPage();
    page.on("pageerror", (error) => console.log("page error: " + error.message));
    if (options.viewport) await page.setViewport(options.viewport);
    await page.goto(server.url + (options.address || "index.html"));
    await body(page, step, browser, server);
  } catch (error) {
    console.log("FAILED after " + steps.length + " steps: " + error.message);
    await saveCanvas(browser, failureImage);
    process.exitCode = 1;
  } finally {
    await browser.close();
    server.stop();
  }
}

module.exports = { givePictures, waitForPicture, canvasBox, pagePoint, dropOnScreen, runPageSteps };
