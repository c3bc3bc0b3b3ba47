// What the user hands the page, as a listing of files that are read only
// when needed: a folder chosen with "Open a folder…" or dropped (with its
// subfolders), or files dropped on their own. A listing is
// { top: its name, files: [{ path: relative path, file: () => Promise<File> }] }.

// The files of a folder input (each with its path below the chosen folder).
export function listingOfInput(fileList) {
  const files = Array.from(fileList);
  if (!files.length) return null;
  const top = (files[0].webkitRelativePath || files[0].name).split("/")[0];
  return {
    top,
    files: files.map((file) => {
      const parts = (file.webkitRelativePath || file.name).split("/");
      return { path: parts.slice(parts.length > 1 ? 1 : 0).join("/"), file: () => Promise.resolve(file) };
    }),
  };
}

function entryFile(entry) {
  return () => new Promise((resolve, reject) => entry.file(resolve, reject));
}

// Every file below a folder entry, with its path below it.
function walk(folder, below, files) {
  const reader = folder.createReader();
  return new Promise((resolve) => {
    const entries = [];
    const more = () => reader.readEntries((batch) => {
      if (batch.length) {
        entries.push(...batch);
        return more();
      }
      resolve(Promise.all(entries.map((entry) => {
        const path = below + entry.name;
        if (entry.isDirectory) return walk(entry, path + "/", files);
        files.push({ path, file: entryFile(entry) });
        return null;
      })));
    }, () => resolve());
    more();
  });
}

// A drop: one folder, or files on their own (named after the first one);
// null for anything else.
export async function listingOfDrop(dataTransfer) {
  const entries = Array.from(dataTransfer.items || [])
    .map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
  if (entries.length === 1 && entries[0].isDirectory) {
    const files = [];
    await walk(entries[0], "", files);
    return { top: entries[0].name, files };
  }
  if (!entries.length || entries.some((entry) => !entry.isFile)) return null;
  return {
    top: entries[0].name.replace(/\.[^.]*$/, "") || entries[0].name,
    files: entries.map((entry) => ({ path: entry.name, file: entryFile(entry) })),
  };
}
