"use strict";
const path = require("path");
const fs = require("fs");
const { until } = require("./browser");
const { dropOnScreen, runPageSteps } = require("./canvas");
const { drawDemo, testSite } = require("./site");
const [pxavu, mkdemo, site, file] = process.argv.slice(2);
async function main() {
  fs.mkdirSync("/tmp/wt1", { recursive: true });
  const work = fs.mkdtempSync("/tmp/wt1/x");
  const folder = testSite(path.dirname(pxavu), site, drawDemo(mkdemo, work, "web"));
  await runPageSteps(folder, "/tmp/wt1/fail.png", async (page, step) => {
    page.on("console", async (m) => console.log("console:", m.text(), await Promise.all(m.args().map((a) => a.evaluate((v) => v && v.stack ? v.stack + " errno " + v.errno : String(v))))));
    await until(page, () => PxavuPage.pointer !== null, 20000, "the demo's menu");
    await dropOnScreen(page, [file]);
    await new Promise((r) => setTimeout(r, 4000));
    console.log(await page.$eval("#status", (s) => s.textContent));
    console.log(await page.$eval("#notice", (s) => s.hidden + " " + s.textContent));
    console.log(await page.evaluate(() => PxavuPage.exitCode + " " + PxavuPage.running));
    await page.screenshot({ path: "/tmp/wt1/shot.png" });
    console.log(await page.evaluate(() => {
      const out = [];
      const tryIt = (what, f) => { try { f(); out.push(what + " ok"); } catch (e) { out.push(what + " failed " + e.errno + " " + e.message); } };
      out.push(JSON.stringify(FS.readdir("/user")));
      tryIt("mkdirTree", () => FS.mkdirTree("/user/9/picture"));
      tryIt("stat", () => FS.stat("/user/9/picture"));
      out.push(FS.cwd());
      return out.join("\n");
    }));
  });
}
main();
