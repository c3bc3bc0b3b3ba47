// The page around PXAVU's WebAssembly program. `PxavuPage` is what the
// program's host calls (src/host/web/web_page.cpp) and what the tests read;
// the modules beside this one each look after one side of the page.
import { createArchives } from "./archives.js";
import { createCollections } from "./collections.js";
import { createDisplay } from "./display.js";
import { listingOfDrop, listingOfInput } from "./folder-sources.js";
import { watchGamepads } from "./input-gamepad.js";
import { watchKeys } from "./input-keys.js";
import { watchPointer } from "./input-pointer.js";
import { watchTouch } from "./input-touch.js";
import { createNotices } from "./notices.js";
import { keepForOffline } from "./offline.js";
import { createLink } from "./program-link.js";
import { startLoading } from "./site-loader.js";
import { forgetPages, openDatabase } from "./storage.js";
import { createUserFolders } from "./user-folders.js";

const page = (window.PxavuPage = { restored: null, forgotten: null });
const element = (id) => document.getElementById(id);
const area = element("area"), canvas = element("screen");

const notices = createNotices(element("status"), element("notice"));
element("notice").addEventListener("click", (event) => {
  if (event.target.tagName === "BUTTON") canvas.focus();
});
page.note = notices.note;
page.download = (path, name) => {
  const bytes = FS.readFile(path);
  FS.unlink(path);
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type: "image/png" }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  notices.note("saved " + name);
};

const link = createLink(page);
createDisplay(page, link, { area, canvas, aspectBox: element("aspect"), fullscreenButton: element("fullscreen") },
              notices.note);
watchKeys(link);
watchPointer(page, link, area, canvas);
watchTouch(page, link, area, canvas);
watchGamepads(link);
const collections = createCollections(page, link, notices, element("title"));
const folders = createUserFolders(collections, notices, createArchives(page));

// The user's folders and files: chosen, or dropped onto the screen.
for (const [button, input] of [["open-folder", "folder-input"], ["open-file", "file-input"]]) {
  const chooser = element(input);
  element(button).addEventListener("click", () => chooser.click());
  chooser.addEventListener("change", () => {
    const listing = listingOfInput(chooser.files);
    chooser.value = "";
    canvas.focus();
    if (listing) folders.open(listing);
  });
}
area.addEventListener("dragover", (event) => {
  event.preventDefault();
  area.classList.add("dropping");
});
area.addEventListener("dragleave", (event) => {
  if (!area.contains(event.relatedTarget)) area.classList.remove("dropping");  // not into its own elements
});
area.addEventListener("drop", async (event) => {
  event.preventDefault();
  area.classList.remove("dropping");
  folders.open(await listingOfDrop(event.dataTransfer));
});
element("forget").addEventListener("click", async () => {
  const collection = collections.current();
  canvas.focus();
  if (!collection) return;
  await forgetPages(collection);
  page.forgotten = collection.name;
  notices.note("cached menu pages of this collection forgotten in this browser");
});

// The start: the program with the site's collection, or a test mode.
async function start(loading) {
  const program = {
    print: (text) => console.log(text),
    printErr: (text) => {
      console.warn(text);
      collections.programSaid(text);
    },
  };
  await loading.run(program);
  const manifest = await loading.manifest;
  const folder = location.pathname.replace(/[^/]*$/, "");
  const bundled = manifest && manifest.list
    ? { folder: "/collection", list: manifest.list, title: manifest.title, key: manifest.key, name: "site:" + folder }
    : null;
  const params = new URLSearchParams(location.search);
  if (params.has("script") || params.has("bench")) {
    const hooks = await import("./test-hooks.js").catch(() => null);
    if (hooks) return hooks.runTestMode(page, link, params, bundled, notices.note);
    notices.note("this site has no test modes");
  }
  keepForOffline(notices.note);
  if (bundled) return collections.start(bundled);
  notices.show("This site holds no collection: open a folder of Pi pictures, or drop one here.");
}

// From a file the page cannot load its program; index.html says so.
if (location.protocol !== "file:") {
  const loading = startLoading(notices.note);
  openDatabase();  // meanwhile
  start(loading).catch((error) => {
    console.error(error);
    notices.show("PXAVU could not start: " + error.message);
  });
}
