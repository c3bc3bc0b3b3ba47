// What a listing of the user's files holds: its files at the top, its list
// file, what it holds by kind, and why it cannot be shown as a collection.

const ListName = /\.lst$/i;
export const PictureName = /\.pi$/i;
const ArchiveName = /\.(lzh|lha|zip|7z|rar|iso|d88|d77|fdi|hdm|hdi|xdf|dim|nfd|fdd)$/i;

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
export function chooseList(listing) {
  const lists = topLevel(listing).map((f) => f.path).filter((p) => ListName.test(p)).sort();
  return lists.find((p) => p.toLowerCase() === "pxavu.lst") || lists[0] || "";
}
