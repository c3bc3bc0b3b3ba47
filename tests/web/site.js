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

const Source = path.join(__dirname, "..", "..");
const Publish = path.join(Source, "tools", "web", "publish-collection");
const TestHooks = path.join(Source, "src", "host", "web", "page", "test-hooks.js");

// Draws the demo collection into a new folder under parent; returns its path.
function drawDemo(mkdemo, parent, name) {
  const folder = path.join(parent, name);
  execFileSync(mkdemo, [folder], { stdio: "ignore" });
  return folder;
}

// Publishes collection in the site in folder, as `make web COLLECTION=DIR`
// does; native is the native build (with web_collection).
function publish(native, folder, collection) {
  execFileSync("python3", [Publish, native, folder, collection], { stdio: "ignore" });
}

// Copies site into a temporary folder, with the page's test modes, and
// publishes collection there; extra files (name -> path) go beside the page.
// native is the native build.
function testSite(native, site, collection, extra) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pxavu-site-"));
  for (const name of fs.readdirSync(site)) {
    if (!["pxavu.data", "pxavu-data.js", "pxavu-site.json"].includes(name)) {
      fs.copyFileSync(path.join(site, name), path.join(folder, name));
    }
  }
  fs.copyFileSync(TestHooks, path.join(folder, "test-hooks.js"));
  for (const [name, from] of Object.entries(extra || {})) fs.copyFileSync(from, path.join(folder, name));
  publish(native, folder, collection);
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

module.exports = { drawDemo, testSite, publish, nativeSnapshots, cataloguedFolder };
