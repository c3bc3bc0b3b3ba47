// A copy of the built site for one test, with its own collection packaged
// beside the page, the program and the font: the test starts from a fresh
// collection whatever the site bundles.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const Packager = process.env.FILE_PACKAGER || "/usr/share/emscripten/tools/file_packager.py";

// Draws the demo collection into a new folder under parent; returns its path.
function drawDemo(mkdemo, parent, name) {
  const folder = path.join(parent, name);
  execFileSync(mkdemo, [folder], { stdio: "ignore" });
  return folder;
}

// Copies site into a temporary folder and packages collection there as the
// bundled one; extra files (name -> path) go beside the page.
function testSite(site, collection, extra) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-site-"));
  for (const name of fs.readdirSync(site)) {
    if (name !== "pxavu.data" && name !== "pxavu-data.js") fs.copyFileSync(path.join(site, name), path.join(folder, name));
  }
  execFileSync("python3", [Packager, path.join(folder, "pxavu.data"), "--no-node",
                           "--preload", collection + "@/collection",
                           "--js-output=" + path.join(folder, "pxavu-data.js")], { stdio: "ignore" });
  fs.writeFileSync(path.join(folder, "pxavu-list.js"), 'var PXAVU_LIST = "pxavu.lst";\n');
  for (const [name, from] of Object.entries(extra || {})) fs.copyFileSync(from, path.join(folder, name));
  return folder;
}

// The native headless run of script over a fresh demo under parent; returns
// the folder of its snapshots. Handlers cannot run in a page, so none run
// here either.
function nativeSnapshots(pxavu, mkdemo, script, parent) {
  const collection = drawDemo(mkdemo, parent, "native");
  const snapshots = path.join(parent, "snapshots");
  const env = Object.assign({}, process.env);
  delete env.COMSPEC;
  execFileSync(pxavu, ["--headless", "--script", script, "--snapshots", snapshots, "pxavu.lst"],
               { cwd: collection, env, stdio: "ignore" });
  return snapshots;
}

module.exports = { drawDemo, testSite, nativeSnapshots };
