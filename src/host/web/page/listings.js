// What a listing of the user's files holds: its files at the top, its list
// files, what it holds by kind, how the page shows it, and why it cannot be
// shown as a collection.

const ListName = /\.lst$/i;
export const PictureName = /\.pi$/i;

export const topLevel = (listing) => listing.files.filter((f) => !f.path.includes("/"));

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

// Why a listing cannot be a collection (the notice's text), or null when it
// can.
export function refusalFor(listing) {
  const top = topLevel(listing);
  if (top.some((f) => ListName.test(f.path) || PictureName.test(f.path))) return null;
  return [listing.top + " holds " + holdings(listing) + ", and no Pi pictures (.pi). Photos and drawings are " +
          "made into a collection with ", { code: "pitool catalogue DIR --import" },
          " on a computer with PXAVU installed; the folder can then be opened here."];
}

// How the page shows what it was handed: one file that is neither a Pi
// picture nor a list file may be an archive or disk image ("container"),
// a Pi picture alone is shown as `pxavu --view` shows it ("picture"), and
// anything else is a folder of a collection ("folder").
export function shownAs(listing) {
  if (listing.files.length !== 1 || listing.files[0].path.includes("/")) return "folder";
  const name = listing.files[0].path;
  if (PictureName.test(name)) return "picture";
  return ListName.test(name) ? "folder" : "container";
}

// The list files at the top, pxavu.lst first, then pxavu2.lst... as pitool
// catalogue numbers them, then the rest by name.
export function listFiles(listing) {
  const number = (name) => {
    const found = /^pxavu(\d*)\.lst$/i.exec(name);
    return found ? Number(found[1] || 1) : Infinity;
  };
  return topLevel(listing).map((f) => f.path).filter((p) => ListName.test(p))
    .sort((a, b) => number(a) - number(b) || (a < b ? -1 : a > b ? 1 : 0));
}
