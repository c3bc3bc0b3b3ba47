// The user's own folders and Pi pictures, shown as collections. Only what
// the collection uses is copied into the page: every file is first an empty
// stand-in, so that the program's own search finds the files the list file
// names (web_collection's code); those are filled, the rest removed. A folder
// without a list file is catalogued first, as `pitool catalogue` would; one
// without Pi pictures is not shown, and the page says what it holds. The
// collection opened before is freed when another is opened.
import { chooseList, PictureName, refusalFor, topLevel } from "./listings.js";
import { callProgram, exists, removeEmptyFolders, removeTree, writeFileSafely } from "./memfs.js";
import { contentKey } from "./storage.js";

const SharedPictures = ["menu.pi", "doc.pi"];

// A reason the page gives for not showing what it was handed.
class Refusal extends Error {
  constructor(message) {
    super(typeof message === "string" ? message : message.map((p) => p.code || p).join(""));
    this.parts = message;
  }
}

// Every file of the listing as an empty stand-in under folder; fill(path)
// copies one in, and dropRest() removes those still standing in.
function standIns(listing, folder) {
  const waiting = new Map();  // path -> listing entry
  for (const entry of listing.files) {
    const path = folder + "/" + entry.path;
    FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
    writeFileSafely(path, new Uint8Array(0));
    waiting.set(entry.path, entry);
  }
  return {
    async fill(path) {
      const entry = waiting.get(path);
      if (!entry) return;
      waiting.delete(path);
      writeFileSafely(folder + "/" + path, new Uint8Array(await (await entry.file()).arrayBuffer()));
    },
    dropRest() {
      for (const path of waiting.keys()) FS.unlink(folder + "/" + path);
      removeEmptyFolders(folder);
    },
  };
}

// Catalogues the folder's Pi pictures (all copied in first) into pxavu.lst.
async function catalogue(listing, folder, files) {
  for (const entry of topLevel(listing).filter((f) => PictureName.test(f.path))) await files.fill(entry.path);
  if (callProgram("WebCatalogueFolder", [folder]) !== 0 && !exists(folder + "/pxavu.lst")) {
    throw new Refusal(listing.top + ": its Pi pictures could not be catalogued (the browser's console says why).");
  }
}

// The collection of the listing, copied in under root.
async function build(listing, root) {
  const folder = root + "/" + listing.top;
  const files = standIns(listing, folder);
  let list = chooseList(listing);
  if (list) {
    await files.fill(list);
  } else {
    await catalogue(listing, folder, files);
    list = "pxavu.lst";
  }
  const [status, title, ...used] = callProgram("WebCollectionContents", [folder, list, listing.top], true).split("\n");
  if (status !== "ok") throw new Refusal(listing.top + ": " + title);
  if (!chooseList(listing) && !used.some((p) => PictureName.test(p) && !SharedPictures.includes(p.toLowerCase()))) {
    throw new Refusal(listing.top + ": none of its Pi pictures has a name a list file can hold (at most 12 " +
                      "bytes before .pi): rename them first.");
  }
  for (const path of used) await files.fill(path);
  files.dropRest();
  const pages = new RegExp("^" + list.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") + "\\d\\.pi$", "i");
  const key = await contentKey(folder, used.filter((p) => !pages.test(p)));
  return { folder, list, title, name: "folder:" + listing.top, key };
}

export function createUserFolders(collections, notices) {
  let count = 0;
  let previous = null;  // the folder of the collection opened before

  async function prepare(listing) {
    const root = "/user/" + (++count);
    try {
      const collection = await build(listing, root);
      if (previous) removeTree(previous);
      previous = root;
      return collection;
    } catch (error) {
      removeTree(root);
      throw error;
    }
  }

  return {
    open(listing) {
      if (!listing) return notices.show("Drop one folder, or Pi pictures (.pi files).");
      const refusal = refusalFor(listing);
      if (refusal) return notices.show(refusal);
      notices.note("reading " + listing.top + "…");
      return collections.replace(() => prepare(listing));
    },
  };
}
