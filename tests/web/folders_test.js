// The user's own folders and pictures in the page: only the files a
// collection uses are copied in (those web_collection names natively), and
// the collection opened before is freed (memory after ten opens within twice
// that of one); a folder without a list file is catalogued; one without Pi
// pictures is not shown, and the page says what it holds and how to make it
// a collection; a single Pi picture dropped is shown as a collection of one;
// a stop (help in a folder without its help file) stays on the dimmed screen
// with its lines, and the page offers to start again.
// Usage: node folders_test.js PXAVU MKDEMO SITE PITOOL
"use strict";
const { execFileSync } = require("child_process");
const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { until } = require("./browser");
const { givePictures, waitForPicture, dropOnScreen, runPageSteps } = require("./canvas");
const { drawDemo, testSite, cataloguedFolder } = require("./site");

const [pxavu, mkdemo, site, pitool] = process.argv.slice(2);
const webCollection = path.join(path.dirname(pxavu), "web_collection");
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const MegabyteDocument = "a line of the document\r\n".repeat(43690);  // about 1 MiB

async function open(page, folder) {
  await (await page.$("#folder-input")).uploadFile(folder);
}

// The files of the user's collection now in the page, relative to it, but
// the menu pages the program has written since.
function filesInPage(page, top) {
  return page.evaluate((name) => {
    const found = [];
    const walk = (dir, below) => {
      for (const entry of FS.readdir(dir)) {
        if (entry === "." || entry === "..") continue;
        const full = dir + "/" + entry;
        if (FS.isDir(FS.stat(full).mode)) walk(full, below + entry + "/");
        else found.push(below + entry);
      }
    };
    for (const run of FS.readdir("/user").filter((n) => n[0] !== ".")) {
      if (FS.analyzePath("/user/" + run + "/" + name).exists) walk("/user/" + run + "/" + name, run + ":");
    }
    return found.filter((p) => !/pxavu\.lst\d\.pi$/.test(p)).sort();
  }, top);
}

// The page's memory once collected: the JavaScript heap, the buffers (the
// file system's files among them) and the program's own memory, in bytes.
async function memory(page) {
  const cdp = await page.target().createCDPSession();
  await cdp.send("HeapProfiler.collectGarbage");
  const usage = await cdp.send("Runtime.getHeapUsage");
  await cdp.detach();
  const wasm = await page.evaluate(() => Module.HEAPU8.length);
  return usage.usedSize + usage.embedderHeapUsedSize + usage.backingStorageSize + wasm;
}

async function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-folders-"));
  const unused = { "notes/old/readme.txt": "not in the collection\n", "photo.jpg": crypto.randomBytes(1 << 20) };
  const documents = { "cat.doc": MegabyteDocument.repeat(3), "julia.doc": MegabyteDocument.repeat(3) };
  const mine = cataloguedFolder(pxavu, mkdemo, pitool, work, "Mine", { extra: { ...unused, ...documents } });
  const single = cataloguedFolder(pxavu, mkdemo, pitool, work, "tree", { pictures: ["tree.pi"] });
  const photos = path.join(work, "Photos");
  fs.mkdirSync(photos);
  for (const name of ["beach.jpg", "dunes.jpg", "sunset.jpg", "map.png"]) fs.writeFileSync(path.join(photos, name), "x");
  const folder = testSite(path.dirname(pxavu), site, drawDemo(mkdemo, work, "web"));
  try {
    await runPageSteps(folder, path.join(os.tmpdir(), "pxavu-folders-failure.png"), async (page, step) => {
      await until(page, () => PxavuPage.pointer !== null, 20000, "the demo's menu");
      await givePictures(page, { mine: mine.menu, single: single.menu });
      await step("a folder of photos is not shown: the page says what it holds and how to make it a collection", async () => {
        await open(page, photos);
        await until(page, () => !document.getElementById("notice").hidden, 5000, "the notice");
        const text = await page.$eval("#notice", (notice) => notice.textContent);
        for (const words of ["3 JPG files", "1 PNG file", "pitool catalogue DIR --import"]) {
          if (!text.includes(words)) throw new Error("the notice says: " + text);
        }
        await sleep(500);
        if (!(await page.evaluate(() => PxavuPage.running && PxavuPage.pointer !== null))) throw new Error("the demo stopped");
      });
      let one;
      await step("a folder without a list file is catalogued and shown, with only the files it uses copied in", async () => {
        const before = await memory(page);
        await open(page, mine.folder);
        await waitForPicture(page, "mine", true, "the folder's menu");
        one = (await memory(page)) - before;
        execFileSync(pitool, ["catalogue", mine.folder], { stdio: "ignore" });
        const used = execFileSync(webCollection, [mine.folder, "pxavu.lst"]).toString().trim().split("\n").slice(1);
        fs.rmSync(path.join(mine.folder, "pxavu.lst"));
        for (const name of ["menu.pi", "doc.pi"]) fs.rmSync(path.join(mine.folder, name));
        const inPage = (await filesInPage(page, "Mine")).map((p) => p.split(":")[1]);
        if (JSON.stringify(inPage) !== JSON.stringify(used.sort())) {
          throw new Error("in the page: " + inPage.join(" ") + "; used: " + used.join(" "));
        }
        if (one < 6e6) throw new Error("one open took only " + one + " bytes: its documents are not in the page");
      });
      await step("after ten more opens the memory is within twice that of one, and only the last is kept", async () => {
        const before = await memory(page) - one;
        for (let i = 0; i < 10; ++i) {
          await open(page, mine.folder);
          await until(page, (n) => FS.readdir("/user").filter((r) => r[0] !== ".").length === 1 &&
                      FS.readdir("/user").includes(String(n)), 15000, "open " + (i + 2), i + 2);
          await waitForPicture(page, "mine", true, "the folder's menu");
        }
        const ten = (await memory(page)) - before;
        console.log("memory: one open " + (one / 1e6).toFixed(1) + " MB, after ten more " + (ten / 1e6).toFixed(1) + " MB");
        if (ten > 2 * one) throw new Error("after ten opens " + ten + " bytes, one took " + one);
      });
      await step("a stop stays on the dimmed screen with its lines, and the page offers to start again", async () => {
        await page.keyboard.press("KeyH");  // no pxa.hlp in the folder
        await until(page, () => PxavuPage.exitCode !== null, 10000, "the program to stop");
        const code = await page.evaluate(() => PxavuPage.exitCode);
        const notice = await page.$eval("#notice", (n) => n.textContent);
        if (code !== 2 || !/Runtime error 002/.test(notice) || !/Start again/.test(notice)) {
          throw new Error("exit code " + code + ", notice: " + notice);
        }
        const [lit, darker, lighter] = await page.evaluate((menu) => {
          const shown = PxavuPage.screenPixels();
          let counts = [0, 0, 0];
          for (let i = 0; i < shown.length; i += 4) {
            const before = menu[i] + menu[i + 1] + menu[i + 2], now = shown[i] + shown[i + 1] + shown[i + 2];
            if (before > 0) ++counts[0];
            if (now < before) ++counts[1];
            else if (now > before) ++counts[2];
          }
          return counts;
        }, Array.from(mine.menu));
        // The menu's pictures dimmed, and a few hundred pixels of text lighter.
        if (darker < 0.95 * lit || lighter < 300 || lighter > 20000) {
          throw new Error("of " + lit + " pixels not black, " + darker + " darker; " + lighter + " lighter");
        }
        await page.click("#notice .answer");
        await waitForPicture(page, "mine", true, "the menu after starting again");
      });
      await step("a single Pi picture dropped is shown as a collection of one", async () => {
        await dropOnScreen(page, [path.join(single.folder, "tree.pi")]);
        await waitForPicture(page, "single", true, "the picture's menu");
      });
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => { console.log(error.stack || String(error)); process.exit(1); });
