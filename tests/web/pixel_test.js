// The page against the native build: the demo tour run in the page on the
// headless host's script and virtual clock, every snapshot read from the
// canvas and compared with the native headless snapshot of the same script.
// Usage: node pixel_test.js PXAVU MKDEMO SITE SCRIPT
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { PNG } = require("pngjs");
const { launch, findChromium, serve, until } = require("./browser");
const { drawDemo, testSite, nativeSnapshots } = require("./site");

const [pxavu, mkdemo, site, script] = process.argv.slice(2);

function differingPixels(png, rgba) {
  let count = 0;
  for (let i = 0; i < 640 * 400; ++i) {
    if (png.data[4 * i] !== rgba[4 * i] || png.data[4 * i + 1] !== rgba[4 * i + 1] ||
        png.data[4 * i + 2] !== rgba[4 * i + 2]) ++count;
  }
  return count;
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-pixels-"));
  const snapshots = nativeSnapshots(pxavu, mkdemo, script, work);
  const names = fs.readdirSync(snapshots).sort();
  const folder = testSite(path.dirname(pxavu), site, drawDemo(mkdemo, work, "web"), { "tour.script": script });
  const server = await serve(folder);
  const browser = await launch(findChromium());
  let failures = 0;
  try {
    const page = await browser.newPage();
    page.on("pageerror", (error) => console.log("page error: " + error.message));
    await page.goto(server.url + "index.html?script=tour.script");
    await until(page, () => PxavuPage.exitCode !== null, 120000, "the scripted run to end");
    const exitCode = await page.evaluate(() => PxavuPage.exitCode);
    const order = await page.evaluate(() => PxavuPage.snapOrder);
    if (exitCode !== 0) { console.log("exit code in the page: " + exitCode); ++failures; }
    if (JSON.stringify(order.slice().sort()) !== JSON.stringify(names)) {
      console.log("snapshots in the page: " + order.join(" ") + "; native: " + names.join(" "));
      ++failures;
    }
    for (const name of names) {
      if (!order.includes(name)) continue;
      const png = PNG.sync.read(fs.readFileSync(path.join(snapshots, name)));
      const rgba = Buffer.from(await page.evaluate((n) => PxavuPage.snapBase64(n), name), "base64");
      const differ = png.width === 640 && png.height === 400 ? differingPixels(png, rgba) : 640 * 400;
      console.log(name + ": " + differ + " pixels differ");
      if (differ !== 0) ++failures;
    }
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
  console.log(failures === 0 ? "all snapshots identical" : failures + " failures");
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => { console.log(error.stack || String(error)); process.exit(1); });
