// An archive or disk image the user hands the page, opened as a collection
// by the program's own container code (WebOpenContainer): floppy images by
// its own reader, archives through the page's archive library, loaded only
// now. Its list file is its only one, or the one the user chooses. The file
// is in the page only while it is opened (the container keeps what it
// reads); the menu pages the program writes go to an overlay folder and are
// kept in the browser's storage by the container's content, as natively in
// the user's cache.
import { callProgram, writeFileSafely } from "./memfs.js";
import { Refusal } from "./notices.js";
import { digest } from "./storage.js";

async function loadLibrary(archives, notices, name) {
  notices.note("loading the archive library for " + name + "…");
  try {
    await archives.load();
    notices.note("reading " + name + "…");
  } catch (error) {
    console.warn(error);
    throw new Refusal(name + " is an archive, and this site has no archive library (or it could not load): " +
                      "here it can open only floppy images. Unpack it and open its folder.");
  }
}

function notAContainer(name, reason) {
  return new Refusal([name + " is neither a Pi picture nor an archive or disk image PXAVU reads" +
                      (reason ? " (" + reason + ")" : "") + ". Photos and drawings are made into a collection " +
                      "with ", { code: "pitool catalogue DIR --import" }, " on a computer with PXAVU installed."]);
}

// The collection of the listing's one file, copied in under root.
export async function containerCollection(entry, root, archives, notices) {
  const name = entry.path;
  const bytes = new Uint8Array(await (await entry.file()).arrayBuffer());
  const overlay = root + "/cache";
  FS.mkdirTree(overlay);
  writeFileSafely(root + "/" + name, bytes);
  try {
    let choice = "";
    for (let loaded = false; ;) {
      const [status, ...lines] = callProgram("WebOpenContainer", [root, name, choice, overlay], true).split("\n");
      if (status === "archive" && !loaded) {
        await loadLibrary(archives, notices, name);
        loaded = true;
      } else if (status === "lists") {
        const chosen = await notices.choose(name + " holds " + lines.length + " list files: which is to be shown?",
                                            lines);
        if (chosen < 0) throw new Refusal(null);
        choice = lines[chosen];
      } else if (status === "ok") {
        const [number, kind, title, listPath, ...notes] = lines;
        notes.forEach((line) => console.warn("pxavu: " + line));
        notices.note(name + ": " + kind);
        return { mode: "container", folder: overlay, list: number, title, key: await digest(bytes),
                 name: "container:" + name + "/" + listPath };
      } else if (status === "none") {
        throw notAContainer(name, lines[0].substring(name.length + 2));
      } else {
        throw new Refusal(lines.join(" ") || name + " could not be opened");
      }
    }
  } finally {
    FS.unlink(root + "/" + name);
  }
}
