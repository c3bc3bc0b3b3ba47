// A copy of the built site for one test, with its own collection packaged
// beside the page, the program and the font: the test starts from a fresh
// collection whatever the site bundles. And the native runs the browser
// tests compare the page with.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { PNG } = require("pngjs");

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

// A folder of three of the demo's pictures and no list file, named name
// (the menu shows it), with extra files (relative path -> text) in it; and
// the menu native pxavu shows once pitool has catalogued a copy of it.
function cataloguedFolder(pxavu, mkdemo, pitool, work, name, extra) {
  const demo = drawDemo(mkdemo, work, name + "-demo");
  const folder = path.join(work, name + "-web", name);
  const copy = path.join(work, name + "-native", name);
  for (const target of [folder, copy]) {
    fs.mkdirSync(target, { recursive: true });
    for (const picture of ["cat.pi", "julia.pi", "tree.pi"]) {
      fs.copyFileSync(path.join(demo, picture), path.join(target, picture));
    }
    for (const [file, text] of Object.entries(extra || {})) {
      fs.mkdirSync(path.dirname(path.join(target, file)), { recursive: true });
      fs.writeFileSync(path.join(target, file), text);
    }
  }
  execFileSync(pitool, ["catalogue", copy], { stdio: "ignore" });
  const tour = path.join(work, name + ".script");
  const snapshots = path.join(work, name + "-snapshots");
  fs.writeFileSync(tour, "wait 120\nsnap menu.png\ntype pf5\nwait 20\n");
  const env = Object.assign({}, process.env);
  delete env.COMSPEC;
  execFileSync(pxavu, ["--headless", "--script", tour, "--snapshots", snapshots, "pxavu.lst"],
               { cwd: copy, env, stdio: "ignore" });
  return { folder, menu: PNG.sync.read(fs.readFileSync(path.join(snapshots, "menu.png"))).data };
}

module.exports = { drawDemo, testSite, nativeSnapshots, cataloguedFolder };
