// The user's own folders and pictures in the page: only the files a
// collection uses are copied in (those web_collection names natively), and
// the collection opened before is freed (memory after ten opens within twice
// that of one); a folder without a list file is catalogued; one without Pi
// pictures is not shown, and the page says what it holds and how to make it
// a collection; one of several list files shows the one chosen; help in a
// folder without its help file shows PXAVU's own, and the program goes on;
// a stop (a help file that may not be read) stays on the dimmed screen with
// its lines, and the page offers to start again; a single Pi picture
// dropped is shown as `pxavu --view` shows it.
// Usage: node folders_test.js PXAVU MKDEMO SITE PITOOL
"use strict";
const { execFileSync } = require("child_process");
const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { until } = require("./browser");
const { givePictures, waitForPicture, dropOnScreen, pagePoint, runPageSteps } = require("./canvas");
const { drawDemo, testSite, cataloguedFolder, nativeTour } = require("./site");

const [pxavu, mkdemo, site, pitool] = process.argv.slice(2);
const webCollection = path.join(path.dirname(pxavu), "web_collection");
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const MenuTour = ["wait 120", "snap menu.png", "type pf5", "wait 20"];
const MegabyteDocument = "a line of the document\r\n".repeat(43690);  // about 1 MiB
const HelpTour = ["wait 120", "snap menu.png", "type 0x4b", "wait 60", "snap help.png", "type escape", "wait 20",
                  "type pf5", "wait 20"];
const ViewTour = ["wait 120", "snap view.png", "click left", "wait 20"];
const TwoLists = { "pxavu.lst": ";PXAVU\r\n#\r\ncat\tThe cat\r\n", "pxavu2.lst": ";PXAVU\r\n#\r\ntree\tThe tree\r\n" };

// A folder of some demo pictures with two list files of its own.
function twoLists(work) {
  const demo = drawDemo(mkdemo, work, "two-demo");
  const folder = path.join(work, "two", "Two");
  fs.mkdirSync(folder, { recursive: true });
  for (const name of ["cat.pi", "tree.pi", "menu.pi", "doc.pi"]) fs.copyFileSync(path.join(demo, name), path.join(folder, name));
  for (const [name, text] of Object.entries(TwoLists)) fs.writeFileSync(path.join(folder, name), text);
  return folder;
}

// A copy of folder for a native run, which writes its menu pages there.
function copyOf(folder, work) {
  const copy = fs.mkdtempSync(path.join(work, "copy-"));
  fs.cpSync(folder, copy, { recursive: true });
  return copy;
}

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
  const mine = cataloguedFolder(pxavu, mkdemo, pitool, work, "Mine", { extra: { ...unused, ...documents },
                                                                      tour: HelpTour });
  const single = cataloguedFolder(pxavu, mkdemo, pitool, work, "tree", { pictures: ["tree.pi"] });
  const view = nativeTour(pxavu, single.folder, ViewTour, work, ["--view", "tree.pi"]).view;
  const two = twoLists(work);
  const second = nativeTour(pxavu, copyOf(two, work), MenuTour, work, "pxavu2.lst").menu;
  const photos = path.join(work, "Photos");
  fs.mkdirSync(photos);
  for (const name of ["beach.jpg", "dunes.jpg", "sunset.jpg", "map.png"]) fs.writeFileSync(path.join(photos, name), "x");
  const folder = testSite(path.dirname(pxavu), site, drawDemo(mkdemo, work, "web"));
  try {
    await runPageSteps(folder, path.join(os.tmpdir(), "pxavu-folders-failure.png"), async (page, step) => {
      await until(page, () => PxavuPage.pointer !== null, 20000, "the demo's menu");
      await givePictures(page, { mine: mine.menu, help: mine.shown.help, view, second });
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
      await step("help in a folder without pxa.hlp shows PXAVU's own, and the program goes on", async () => {
        await page.keyboard.press("KeyH");
        await waitForPicture(page, "help", false, "the installed help");
        await page.keyboard.press("Escape");
        await waitForPicture(page, "mine", true, "the menu after the help");
      });
      await step("a stop stays on the dimmed screen with its lines, and the page offers to start again", async () => {
        await page.evaluate(() => {
          const help = FS.cwd() + "/pxa.hlp";  // the collection's folder
          FS.writeFile(help, "a help file that may not be read\r\n");
          FS.chmod(help, 0);
        });
        await page.keyboard.press("KeyH");
        await until(page, () => PxavuPage.exitCode !== null, 10000, "the program to stop");
        const code = await page.evaluate(() => PxavuPage.exitCode);
        const notice = await page.$eval("#notice", (n) => n.textContent);
        if (code !== 5 || !/Runtime error 005/.test(notice) || !/Start again/.test(notice)) {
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
        await page.evaluate(() => FS.unlink(FS.cwd() + "/pxa.hlp"));
        await page.click("#notice .answer");
        await waitForPicture(page, "mine", true, "the menu after starting again");
      });
      await step("a folder of two list files shows the one chosen", async () => {
        await open(page, two);
        await until(page, () => document.querySelectorAll("#notice .choices button").length === 2, 10000,
                    "the choice of list files");
        const offered = await page.$$eval("#notice .choices button", (buttons) => buttons.map((b) => b.textContent));
        if (JSON.stringify(offered) !== JSON.stringify(["pxavu.lst", "pxavu2.lst"])) {
          throw new Error("offered: " + offered.join(" "));
        }
        await page.click("#notice .choices button:nth-child(2)");
        await waitForPicture(page, "second", true, "pxavu2.lst's menu");
      });
      await step("a single Pi picture dropped is shown as pxavu --view shows it, until a click", async () => {
        await dropOnScreen(page, [path.join(single.folder, "tree.pi")]);
        await waitForPicture(page, "view", false, "the picture");
        await page.mouse.click(...(await pagePoint(page, 320, 200)));
        await until(page, () => PxavuPage.exitCode === 0, 10000, "the view to end");
        const notice = await page.$eval("#notice", (n) => n.textContent);
        if (!/The picture is closed/.test(notice) || !/Show it again/.test(notice)) throw new Error("notice: " + notice);
        await page.click("#notice .answer");
        await until(page, () => PxavuPage.exitCode === null, 10000, "the view to start again");
        await waitForPicture(page, "view", false, "the picture again");
      });
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => { console.log(error.stack || String(error)); process.exit(1); });
