// The user's own folders, Pi pictures, archives and disk images, shown as
// collections. Only what a folder's collection uses is copied into the page:
// every file is first an empty stand-in, so that the program's own search
// finds the files the list file names (web_collection's code); those are
// filled, the rest removed. A folder with several list files shows the one
// the user chooses; one without a list file is catalogued first, as
// `pitool catalogue` would; one without Pi pictures is not shown, and the
// page says what it holds. A Pi picture alone is shown as `pxavu --view`
// shows it; an archive or disk image plays as natively (user-containers.js).
// The collection opened before is freed when another is opened.
import { listFiles, PictureName, refusalFor, shownAs, topLevel } from "./listings.js";
import { callProgram, exists, removeEmptyFolders, removeTree, writeFileSafely } from "./memfs.js";
import { Refusal } from "./notices.js";
import { contentKey } from "./storage.js";
import { containerCollection } from "./user-containers.js";

const SharedPictures = ["menu.pi", "doc.pi"];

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

// The collection of the listing on its list file chosen ("" none: it is
// catalogued), copied in under root.
async function build(listing, root, chosen) {
  const folder = root + "/" + listing.top;
  const files = standIns(listing, folder);
  let list = chosen;
  if (list) {
    await files.fill(list);
  } else {
    await catalogue(listing, folder, files);
    list = "pxavu.lst";
  }
  const [status, title, ...used] = callProgram("WebCollectionContents", [folder, list, listing.top], true).split("\n");
  if (status !== "ok") throw new Refusal(listing.top + ": " + title);
  if (!chosen && !used.some((p) => PictureName.test(p) && !SharedPictures.includes(p.toLowerCase()))) {
    throw new Refusal(listing.top + ": none of its Pi pictures has a name a list file can hold (at most 12 " +
                      "bytes before .pi): rename them first.");
  }
  for (const path of used) await files.fill(path);
  files.dropRest();
  const pages = new RegExp("^" + list.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") + "\\d\\.pi$", "i");
  const key = await contentKey(folder, used.filter((p) => !pages.test(p)));
  return { folder, list, title, name: "folder:" + listing.top + "/" + list, key };
}

// The listing's one Pi picture, shown alone.
async function picture(listing, root) {
  const { path, file } = listing.files[0];
  const folder = root + "/picture";
  FS.mkdirTree(folder);
  writeFileSafely(folder + "/" + path, new Uint8Array(await (await file()).arrayBuffer()));
  return { mode: "view", folder, list: path, title: path, name: "picture:" + path, key: "" };
}

// The list file to show: the only one, or the one the user chooses of
// several ("" none, null cancelled).
async function listToShow(listing, notices) {
  const lists = listFiles(listing);
  if (lists.length < 2) return lists[0] || "";
  const chosen = await notices.choose(listing.top + " holds " + lists.length + " list files: which is to be shown?",
                                      lists);
  return chosen < 0 ? null : lists[chosen];
}

export function createUserFolders(collections, notices, archives) {
  let count = 0;
  let previous = null;  // the folder of the collection opened before

  // Makes the collection under a new folder, freeing the one before.
  function replaceWith(make) {
    return collections.replace(async () => {
      const root = "/user/" + (++count);
      try {
        const collection = await make(root);
        FS.chdir(root);  // the run before left the program there, which the file system would keep
        if (previous) removeTree(previous);
        previous = root;
        return collection;
      } catch (error) {
        removeTree(root);
        throw error;
      }
    });
  }

  return {
    async open(listing) {
      if (!listing) return notices.show("Drop one folder, one file, or Pi pictures (.pi files).");
      const shown = shownAs(listing);
      if (shown === "container") {
        notices.note("opening " + listing.files[0].path + "…");
        return replaceWith((root) => containerCollection(listing.files[0], root, archives, notices));
      }
      if (shown === "picture") return replaceWith((root) => picture(listing, root));
      const refusal = refusalFor(listing);
      if (refusal) return notices.show(refusal);
      const list = await listToShow(listing, notices);
      if (list === null) return null;
      notices.note("reading " + listing.top + "…");
      return replaceWith((root) => build(listing, root, list));
    },
  };
}
