// The web version's speed and size, a benchmark run by hand (not a test):
//   node tests/web/measure.js SITE DECODE_TIMING [PXAVU_BENCH]
// SITE is build-web/site with the demo published (make web); DECODE_TIMING
// the native build's decode_timing, PXAVU_BENCH its pxavu_bench (default:
// beside DECODE_TIMING), which writes the codec benchmark's pictures. The
// page runs from a copy of SITE with its test modes. Prints one line per
// figure.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { launch, findChromium, serve, until } = require("./browser");
const { dropOnScreen } = require("./canvas");

const [publishedSite, decodeTiming, benchArgument] = process.argv.slice(2);
const TestHooks = path.join(__dirname, "..", "..", "src", "host", "web", "page", "test-hooks.js");
const Lzh = path.join(__dirname, "..", "fixtures", "LEVEL2.LZH");
const pxavuBench = benchArgument || path.join(path.dirname(decodeTiming), "pxavu_bench");
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const kb = (bytes) => (bytes / 1024).toFixed(1) + " KB";

function sizes(site) {
  const gz = (name) => zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length;
  const raw = (name) => fs.statSync(path.join(site, name)).size;
  const program = gz("pxavu.wasm") + gz("pxavu.js");
  console.log("program .wasm + .js gzipped: " + kb(program) + " (wasm " + kb(gz("pxavu.wasm")) + ", js " + kb(gz("pxavu.js")) +
              "; raw " + kb(raw("pxavu.wasm") + raw("pxavu.js")) + ")");
  console.log("demo data file pxavu.data: " + kb(raw("pxavu.data")) + " (gzipped " + kb(gz("pxavu.data")) + ")");
  console.log("font data file pxavu-font.data: " + kb(raw("pxavu-font.data")) + " (gzipped " + kb(gz("pxavu-font.data")) + ")");
  const pageFiles = fs.readdirSync(site).filter((n) => /\.(html|css|js|json)$/.test(n) && n !== "pxavu.js" && n !== "test-hooks.js");
  console.log("page files gzipped (" + pageFiles.length + " files): " + kb(pageFiles.reduce((sum, name) => sum + gz(name), 0)));
  const library = ["libarchive/libarchive.wasm", "libarchive/libarchive.js"].filter((n) => fs.existsSync(path.join(site, n)));
  console.log("archive library, loaded only for an archive, gzipped: " + kb(library.reduce((sum, n) => sum + gz(n), 0)) +
              " (raw " + kb(library.reduce((sum, n) => sum + raw(n), 0)) + ")");
}

// The LZH fixture dropped onto the demo's menu, twice in one visit: the time
// from the drop to the first frame of its run, the first time with the
// archive library fetched and compiled, then with it loaded.
async function archiveDrops(chromium, url) {
  const browser = await launch(chromium);
  const page = await browser.newPage();
  await page.goto(url);
  await until(page, () => PxavuPage.pointer !== null, 20000, "the menu");
  for (const label of ["first LZH (archive library fetched)", "LZH again (library loaded)"]) {
    await sleep(1000);
    const mark = await page.evaluate(() => performance.now());
    await dropOnScreen(page, [Lzh]);
    await until(page, (m) => PxavuPage.drawTimes.some((t) => t > m), 20000, "the LZH's first frame", mark);
    const first = await page.evaluate((m) => PxavuPage.drawTimes.find((t) => t > m), mark);
    console.log(label + ": drop to its first frame " + (first - mark).toFixed(0) + " ms");
    await sleep(3000);
  }
  await browser.close();
}

// A slideshow of the demo for `seconds`: the frames shown at the display's
// refreshes, those the program made that a newer one replaced before a
// refresh (display frames missed), and those shown a refresh later than the
// one after the frame before them.
async function slideshow(chromium, url, seconds) {
  const browser = await launch(chromium);
  const page = await browser.newPage();
  await page.goto(url);
  await until(page, () => PxavuPage.pointer !== null, 20000, "the menu");
  await sleep(1000);
  const [mark, replacedBefore] = await page.evaluate(() => [performance.now(), PxavuPage.replacedFrames]);
  await page.keyboard.press("KeyS");
  await sleep(seconds * 1000);
  const shown = await framesDrawn(page, mark, 1e12);
  const replaced = (await page.evaluate(() => PxavuPage.replacedFrames)) - replacedBefore;
  const lags = await page.evaluate((m) => PxavuPage.drawLags.filter((l, i) => PxavuPage.drawTimes[i] > m), mark);
  await browser.close();
  let late = 0;
  for (let i = 1; i < shown.length; ++i) {
    if (shown[i].retrace - shown[i - 1].retrace === 1 && shown[i].time - shown[i - 1].time > 1.5 * FrameMs) ++late;
  }
  const retraces = shown[shown.length - 1].retrace - shown[0].retrace;
  const span = (shown[shown.length - 1].time - shown[0].time) / 1000;
  console.log("slideshow, " + seconds + " s: " + shown.length + " frames shown over " + retraces + " retraces (" +
              (retraces / span).toFixed(2) + " Hz); " + replaced + " replaced before a refresh showed them, " + late +
              " shown a refresh late; the machine clock lost " + ((lags[lags.length - 1] - lags[0]) / FrameMs).toFixed(1) +
              " frames to the page's meanwhile");
}

// CPU seconds of a process and all its descendants, from /proc.
function treeCpuSeconds(root) {
  const parents = {}, cpu = {};
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync("/proc/" + name + "/stat", "utf8");
      const fields = stat.substring(stat.lastIndexOf(")") + 2).split(" ");
      parents[name] = fields[1];
      cpu[name] = (Number(fields[11]) + Number(fields[12])) / 100;  // utime + stime, in 1/100 s
    } catch (error) { /* gone */ }
  }
  const inTree = (pid) => { for (let p = pid; p && p !== "0" && p !== "1"; p = parents[p]) if (p === String(root)) return true; return false; };
  return Object.keys(cpu).filter(inTree).reduce((sum, pid) => sum + cpu[pid], 0);
}

const FrameMs = 1000 / 60;

// Frames drawn ({ time, retrace } each): the frame rate, the gaps between
// draws, and the missed frames. A frame the program left as it was is not
// drawn again, so the retrace count skips it; a draw counts as missed when it
// came more than 25 ms after the one before, beyond the frames skipped so.
function pacing(label, frames) {
  if (frames.length < 2) return console.log(label + ": no frames");
  const gaps = [], missed = [];
  let unchanged = 0;
  for (let i = 1; i < frames.length; ++i) {
    const gap = frames[i].time - frames[i - 1].time;
    const skipped = Math.max(0, frames[i].retrace - frames[i - 1].retrace - 1);
    unchanged += skipped;
    gaps.push(gap);
    if (gap - skipped * FrameMs > 25) {
      missed.push(gap.toFixed(1) + " ms at +" + (frames[i - 1].time - frames[0].time).toFixed(0) + " ms");
    }
  }
  const span = frames[frames.length - 1].time - frames[0].time;
  const retraces = frames[frames.length - 1].retrace - frames[0].retrace;
  const sorted = gaps.slice().sort((a, b) => a - b);
  console.log(label + ": " + frames.length + " frames drawn of " + (retraces + 1) + " retraces in " +
              (span / 1000).toFixed(3) + " s = " + (retraces / span * 1000).toFixed(2) + " Hz; gaps median " +
              sorted[sorted.length >> 1].toFixed(2) + " ms, max " + sorted[sorted.length - 1].toFixed(2) + " ms; " +
              unchanged + " frames unchanged (not drawn again); " + missed.length + " missed frames" +
              (missed.length ? ": " + missed.join(", ") : ""));
}

// The frames drawn in [from, to] (page ms), with their retraces.
async function framesDrawn(page, from, to) {
  return page.evaluate((from, to) => PxavuPage.drawTimes.map((time, i) => ({ time, retrace: PxavuPage.drawRetraces[i] }))
    .filter((f) => f.time >= from && f.time <= to), from, to);
}

// The frames of one span in which the screen keeps changing: draws no more
// than 40 ms apart, the longest such run.
function longestRun(frames) {
  let best = [], run = [];
  for (const f of frames) {
    if (run.length && f.time - run[run.length - 1].time > 40) run = [];
    run.push(f);
    if (run.length > best.length) best = run.slice();
  }
  return best;
}

async function main() {
  sizes(publishedSite);
  const site = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-measure-site-"));
  fs.cpSync(publishedSite, site, { recursive: true });
  fs.copyFileSync(TestHooks, path.join(site, "test-hooks.js"));
  const server = await serve(site);
  const chromium = findChromium();
  try {
    const firsts = [];
    for (let i = 0; i < 5; ++i) {
      const browser = await launch(chromium);
      const page = await browser.newPage();
      await page.goto(server.url + "index.html");
      await until(page, () => PxavuPage.firstFrameAt !== null, 10000, "the first frame");
      firsts.push(await page.evaluate(() => PxavuPage.firstFrameAt));
      await browser.close();
    }
    firsts.sort((a, b) => a - b);
    console.log("page opened to first frame: median " + firsts[2].toFixed(0) + " ms (of " +
                firsts.map((t) => t.toFixed(0)).join(", ") + " ms)");

    const browser = await launch(chromium);
    const page = await browser.newPage();
    await page.goto(server.url + "index.html");
    await until(page, () => PxavuPage.pointer !== null, 20000, "the menu");
    const opening = await page.evaluate(() => PxavuPage.drawTimes.slice());
    const lags = await page.evaluate(() => PxavuPage.drawLags.slice());
    const first = opening[0];
    pacing("opening fade-in (galaxy)", longestRun(await framesDrawn(page, first, first + 1500)));
    console.log("machine clock behind the page's, opening: " + lags[0].toFixed(1) + " ms at the first frame, " +
                lags[lags.length - 1].toFixed(1) + " ms at the menu (" +
                ((lags[lags.length - 1] - lags[0]) / (1000 / 60)).toFixed(2) + " frames lost over " + lags.length + " frames drawn)");
    console.log("first frame to the menu: " + ((opening[opening.length - 1] - first) / 1000).toFixed(2) + " s");
    await sleep(2000);
    const root = browser.process().pid;
    const before = treeCpuSeconds(root);
    const start = Date.now();
    await sleep(10000);
    const used = treeCpuSeconds(root) - before;
    console.log("idle menu, all chromium processes: " + (100 * used / ((Date.now() - start) / 1000)).toFixed(1) +
                "% of one core over 10 s");
    // The panorama's scroll-in, opened by a click on its cell.
    const box = await page.evaluate(() => { const r = document.getElementById("screen").getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
    const clickAt = [box[0] + 200.5 * box[2] / 640, box[1] + 360.5 * box[3] / 400];
    await page.mouse.move(clickAt[0], clickAt[1]);
    await sleep(200);
    const mark = await page.evaluate(() => performance.now());
    await page.mouse.down();
    await page.mouse.up();
    await sleep(4000);
    const afterLags = await page.evaluate((m) => PxavuPage.drawLags.filter((l, i) => PxavuPage.drawTimes[i] > m), mark);
    pacing("panorama fade and scroll-in", longestRun(await framesDrawn(page, mark, mark + 4000)));
    console.log("machine clock lag during the panorama: " + afterLags[0].toFixed(1) + " -> " +
                afterLags[afterLags.length - 1].toFixed(1) + " ms (" +
                ((afterLags[afterLags.length - 1] - afterLags[0]) / (1000 / 60)).toFixed(2) + " frames lost)");
    await browser.close();
    await archiveDrops(chromium, server.url + "index.html");
    await slideshow(chromium, server.url + "index.html", 30);

    // The decoder in the page against native: on the demo's pictures, and
    // on the codec benchmark's own pictures (pxavu_bench writes them).
    const demo = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-measure-"));
    try {
      unpackData(path.join(site, "pxavu.data"), path.join(site, "pxavu-data.js"), demo);
      await compareDecoding("the demo's pictures", chromium, server.url + "index.html?bench", demo);
      const pictures = path.join(demo, "bench");
      execFileSync(pxavuBench, ["--write-pictures=" + pictures]);
      const names = fs.readdirSync(pictures).sort();
      const benchSite = path.join(demo, "site");
      fs.cpSync(site, benchSite, { recursive: true });
      for (const name of names) fs.copyFileSync(path.join(pictures, name), path.join(benchSite, name));
      const benchServer = await serve(benchSite);
      try {
        await compareDecoding("the codec benchmark's pictures", chromium,
                              benchServer.url + "index.html?bench=" + names.join(","), pictures);
      } finally {
        benchServer.stop();
      }
    } finally {
      fs.rmSync(demo, { recursive: true, force: true });
    }
  } finally {
    await server.stop();
    fs.rmSync(site, { recursive: true, force: true });
  }
}

// The page's benchmark mode at url against decode_timing on the same
// pictures, in folder: one line a picture and the sums. Each side runs
// DecodeRounds times, and each picture's fastest round counts: on a shared
// machine single rounds vary by up to twice on either side.
const DecodeRounds = 5;
async function compareDecoding(label, chromium, url, folder) {
  let inPage = null, native = null;
  for (let round = 0; round < DecodeRounds; ++round) {
    const browser = await launch(chromium);
    const page = await browser.newPage();
    await page.goto(url);
    await until(page, () => PxavuPage.bench, 120000, "the decoder's timing");
    const pageRound = await page.evaluate(() => PxavuPage.bench);
    await browser.close();
    const files = pageRound.map((p) => path.join(folder, p.name));
    const nativeRound = execFileSync(decodeTiming, files).toString().trim().split("\n")
      .map((l) => l.split(" ")).map((n) => ({ decode: Number(n[2]), load: Number(n[3]) }));
    const fastest = (a, b) => a === null ? b : a.map((x, i) => ({ ...x, decode: Math.min(x.decode, b[i].decode),
                                                                    load: Math.min(x.load, b[i].load) }));
    inPage = fastest(inPage, pageRound);
    native = fastest(native, nativeRound);
  }
  let pageDecode = 0, nativeDecode = 0, pageLoad = 0, nativeLoad = 0;
  console.log("decoding " + label + ", page vs native, fastest of " + DecodeRounds +
              " rounds, ms per picture (PiDecode into lines | PiLoad onto the page):");
  inPage.forEach((p, i) => {
    const n = native[i];
    pageDecode += p.decode; nativeDecode += n.decode; pageLoad += p.load; nativeLoad += n.load;
    console.log("  " + p.name.padEnd(22) + (p.megapixels.toFixed(3) + " MP").padEnd(10) +
                (p.decode * 1e3).toFixed(3) + " vs " + (n.decode * 1e3).toFixed(3) + " (" + (p.decode / n.decode).toFixed(2) + "x) | " +
                (p.load * 1e3).toFixed(3) + " vs " + (n.load * 1e3).toFixed(3) + " (" + (p.load / n.load).toFixed(2) + "x)");
  });
  console.log("decoding " + label + ", all: PiDecode " + (pageDecode / nativeDecode).toFixed(2) + "x native, PiLoad " +
              (pageLoad / nativeLoad).toFixed(2) + "x native");
}

// The files of a data file, by the offsets its loader lists.
function unpackData(data, loader, folder) {
  const bytes = fs.readFileSync(data);
  const text = fs.readFileSync(loader, "utf8");
  const pattern = /"filename":\s*"([^"]+)",\s*"start":\s*(\d+),\s*"end":\s*(\d+)/g;
  for (let m; (m = pattern.exec(text));) {
    fs.writeFileSync(path.join(folder, path.basename(m[1])), bytes.subarray(Number(m[2]), Number(m[3])));
  }
}

main().catch((error) => { console.log(error.stack || String(error)); process.exit(1); });
