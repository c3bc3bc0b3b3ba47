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
      fs.cpSync(path.join(site, name), path.join(folder, name), { recursive: true });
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

// What native pxavu shows of the collection in folder on a headless tour
// (script lines, each snapshot NAME.png): the RGBA of each, by NAME. list:
// its list file, or the arguments that name what pxavu shows.
function nativeTour(pxavu, folder, lines, work, list = "pxavu.lst") {
  const script = fs.mkdtempSync(path.join(work, "tour-"));
  fs.writeFileSync(path.join(script, "tour.script"), lines.join("\n") + "\n");
  const snapshots = path.join(script, "snapshots");
  const env = Object.assign({}, process.env);
  delete env.COMSPEC;
  try {
    execFileSync(pxavu, ["--headless", "--script", path.join(script, "tour.script"), "--snapshots", snapshots,
                         ...[].concat(list)], { cwd: folder, env, stdio: "ignore" });
  } catch (error) {
    if (error.status !== 124) throw error;  // the script ran out before the program ended
  }
  const shown = {};
  for (const name of fs.readdirSync(snapshots)) {
    shown[name.replace(/\.png$/, "")] = PNG.sync.read(fs.readFileSync(path.join(snapshots, name))).data;
  }
  return shown;
}

const MenuTour = ["wait 120", "snap menu.png", "type pf5", "wait 20"];

// A folder of some of the demo's pictures and no list file, named name (the
// menu shows it), with extra files (relative path -> text) in it; and what
// native pxavu shows of a catalogued copy of it on the tour (by default its
// menu, as "menu").
function cataloguedFolder(pxavu, mkdemo, pitool, work, name, options = {}) {
  const { extra = {}, pictures = ["cat.pi", "julia.pi", "tree.pi"], tour = MenuTour } = options;
  const demo = drawDemo(mkdemo, work, name + "-demo");
  const folder = path.join(work, name + "-web", name);
  const copy = path.join(work, name + "-native", name);
  for (const target of [folder, copy]) {
    fs.mkdirSync(target, { recursive: true });
    for (const picture of pictures) fs.copyFileSync(path.join(demo, picture), path.join(target, picture));
    for (const [file, text] of Object.entries(extra)) {
      fs.mkdirSync(path.dirname(path.join(target, file)), { recursive: true });
      fs.writeFileSync(path.join(target, file), text);
    }
  }
  execFileSync(pitool, ["catalogue", copy], { stdio: "ignore" });
  const shown = nativeTour(pxavu, copy, tour, work);
  return { folder, shown, menu: shown.menu };
}

module.exports = { drawDemo, testSite, publish, nativeSnapshots, nativeTour, cataloguedFolder };
