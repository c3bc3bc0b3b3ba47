// The user's own folders and Pi pictures, shown as collections. Only what
// the collection uses is copied into the page: every file is first an empty
// stand-in, so that the program's own search finds the files the list file
// names (web_collection's code); those are filled, the rest removed. A folder
// without a list file is catalogued first, as `pitool catalogue` would; one
// without Pi pictures is not shown, and the page says what it holds. The
// collection opened before is freed when another is opened.
import { callProgram, exists, removeEmptyFolders, removeTree, writeFileSafely } from "./memfs.js";
import { contentKey } from "./storage.js";

const ArchiveName = /\.(lzh|lha|zip|7z|rar|iso|d88|d77|fdi|hdm|hdi|xdf|dim|nfd|fdd)$/i;
const ListName = /\.lst$/i;
const PictureName = /\.pi$/i;
const SharedPictures = ["menu.pi", "doc.pi"];

// A reason the page gives for not showing what it was handed.
class Refusal extends Error {
  constructor(message) {
    super(typeof message === "string" ? message : message.map((p) => p.code || p).join(""));
    this.parts = message;
  }
}

const topLevel = (listing) => listing.files.filter((f) => !f.path.includes("/"));

// "Holiday holds 12 JPG files, 3 PNG files and 2 folders": by extension.
function holdings(listing) {
  const counts = new Map();
  const folders = new Set();
  for (const { path } of listing.files) {
    if (path.includes("/")) {
      folders.add(path.split("/")[0]);
      continue;
    }
    const dot = path.lastIndexOf(".");
    const kind = dot > 0 ? path.substring(dot + 1).toUpperCase() + " file" : "file without extension";
    counts.set(kind, (counts.get(kind) || 0) + 1);
  }
  const parts = [...counts].sort((a, b) => b[1] - a[1]).map(([kind, n]) => n + " " + kind + (n === 1 ? "" : "s"));
  if (folders.size) parts.push(folders.size + (folders.size === 1 ? " folder" : " folders"));
  if (!parts.length) return "nothing";
  return parts.length === 1 ? parts[0] : parts.slice(0, -1).join(", ") + " and " + parts[parts.length - 1];
}

// Why a listing cannot be a collection, or null when it can.
function refusalFor(listing) {
  const top = topLevel(listing);
  if (listing.files.length === 1 && ArchiveName.test(listing.files[0].path)) {
    return [listing.files[0].path + " is an archive or a disk image, which this page does not open: " +
            "unpack it and open the folder."];
  }
  if (top.some((f) => ListName.test(f.path) || PictureName.test(f.path))) return null;
  return [listing.top + " holds " + holdings(listing) + ", and no Pi pictures (.pi). Photos and drawings are " +
          "made into a collection with ", { code: "pitool catalogue DIR --import" },
          " on a computer with PXAVU installed; the folder can then be opened here."];
}

// The list file: pxavu.lst, else the first .lst; none: "".
function chooseList(listing) {
  const lists = topLevel(listing).map((f) => f.path).filter((p) => ListName.test(p)).sort();
  return lists.find((p) => p.toLowerCase() === "pxavu.lst") || lists[0] || "";
}

export function createUserFolders(collections, notices) {
  let count = 0;
  let previous = null;  // the folder of the collection opened before

  async function build(listing, root) {
    const folder = root + "/" + listing.top;
    const standIns = new Map();  // path -> listing file, while only a stand-in
    for (const entry of listing.files) {
      const path = folder + "/" + entry.path;
      FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
      writeFileSafely(path, new Uint8Array(0));
      standIns.set(entry.path, entry);
    }
    const fill = async (path) => {
      const entry = standIns.get(path);
      if (!entry) return;
      standIns.delete(path);
      writeFileSafely(folder + "/" + path, new Uint8Array(await (await entry.file()).arrayBuffer()));
    };
    let list = chooseList(listing);
    if (list) {
      await fill(list);
    } else {
      for (const entry of topLevel(listing).filter((f) => PictureName.test(f.path))) await fill(entry.path);
      if (callProgram("WebCatalogueFolder", [folder]) !== 0 && !exists(folder + "/pxavu.lst")) {
        throw new Refusal(listing.top + ": its Pi pictures could not be catalogued (the browser's console says why).");
      }
      list = "pxavu.lst";
    }
    const [status, title, ...used] = callProgram("WebCollectionContents", [folder, list, listing.top], true).split("\n");
    if (status !== "ok") throw new Refusal(listing.top + ": " + title);
    if (!used.some((p) => PictureName.test(p) && !SharedPictures.includes(p.toLowerCase()))) {
      throw new Refusal(listing.top + ": its list file names no Pi picture that is there (a name may have at " +
                        "most 12 bytes before .pi).");
    }
    for (const path of used) await fill(path);
    for (const path of standIns.keys()) FS.unlink(folder + "/" + path);
    removeEmptyFolders(folder);
    const pages = new RegExp("^" + list.replace(/[.*+?^${}()|[\]\\]/g, "\\$&") + "\\d\\.pi$", "i");
    const key = await contentKey(folder, used.filter((p) => !pages.test(p)));
    return { folder, list, title, name: "folder:" + listing.top, key };
  }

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
