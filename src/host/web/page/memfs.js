// The program's file system as the page uses it: files written safely, trees
// removed, and calls into the program that take and give text.

let temporaryCount = 0;

// Every file the page puts into the program's file system goes to a new file
// beside it first, renamed once complete: a failed write never leaves part
// of a file under the real name.
export function writeFileSafely(path, data) {
  const bytes = typeof data === "string" ? new TextEncoder().encode(data) : data;
  const slash = path.lastIndexOf("/");
  const temporary = path.substring(0, slash + 1) + ".pxavu-" + (++temporaryCount) + "-" + path.substring(slash + 1);
  const stream = FS.open(temporary, 193);  // O_WRONLY | O_CREAT | O_EXCL: a file of its own
  try {
    try {
      FS.write(stream, bytes, 0, bytes.length, 0);
    } finally {
      FS.close(stream);
    }
    FS.rename(temporary, path);
  } catch (error) {
    try { FS.unlink(temporary); } catch (gone) { /* nothing left to remove */ }
    throw error;
  }
}

export function exists(path) {
  return FS.analyzePath(path).exists;
}

// Removes a folder with everything in it; its files' memory is then free.
export function removeTree(path) {
  if (!exists(path)) return;
  for (const name of FS.readdir(path)) {
    if (name === "." || name === "..") continue;
    const child = path + "/" + name;
    if (FS.isDir(FS.stat(child).mode)) removeTree(child);
    else FS.unlink(child);
  }
  FS.rmdir(path);
}

// Removes the folders under path that hold nothing any more.
export function removeEmptyFolders(path) {
  for (const name of FS.readdir(path)) {
    if (name === "." || name === "..") continue;
    const child = path + "/" + name;
    if (!FS.isDir(FS.stat(child).mode)) continue;
    removeEmptyFolders(child);
    if (FS.readdir(child).length <= 2) FS.rmdir(child);
  }
}

// Calls an exported function of the program with string arguments; returns
// its number, or with `textResult` the text it returns (which it allocated).
export function callProgram(name, args, textResult) {
  const pointers = args.map((text) => {
    const length = Module.lengthBytesUTF8(text) + 1;
    const bytes = Module._malloc(length);
    Module.stringToUTF8(text, bytes, length);
    return bytes;
  });
  try {
    const result = Module["_" + name](...pointers);
    if (!textResult) return result;
    const text = result ? Module.UTF8ToString(result) : "";
    Module._free(result);
    return text;
  } finally {
    pointers.forEach((bytes) => Module._free(bytes));
  }
}
