// The menu pages the program caches, kept in the browser's storage
// (IndexedDB) per collection and keyed by the collection's content: a
// collection changed in any file gets pages of its own, and the pages of its
// earlier versions are dropped.
import { exists, writeFileSafely } from "./memfs.js";

let database = null;
export function openDatabase() {
  if (database) return database;
  database = new Promise((resolve) => {
    if (!window.indexedDB) return resolve(null);
    const request = indexedDB.open("pxavu", 1);
    request.onupgradeneeded = () => request.result.createObjectStore("pages");
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
  });
  return database;
}

// Runs work(store) in one transaction; resolves to its result once done, or
// to null when the storage fails.
async function withStore(mode, work) {
  const db = await openDatabase();
  if (!db) return null;
  return new Promise((resolve) => {
    const transaction = db.transaction("pages", mode);
    const result = work(transaction.objectStore("pages"));
    transaction.oncomplete = () => resolve(result);
    transaction.onerror = transaction.onabort = () => resolve(null);
  });
}

// Keys are NAME#KEY/FILE: the collection's name, its content key, the file.
const prefix = (collection) => collection.name + "#" + collection.key + "/";
const range = (start) => IDBKeyRange.bound(start, start + "\uffff");

// Writes the collection's kept pages into its folder where it has none;
// resolves to their names.
export async function restorePages(collection) {
  const own = prefix(collection);
  const restored = [];
  await withStore("readwrite", (store) => {
    const request = store.openCursor(range(collection.name + "#"));
    request.onsuccess = () => {
      const cursor = request.result;
      if (!cursor) return;
      if (!cursor.key.startsWith(own)) {
        cursor.delete();  // an earlier version of the collection
      } else {
        const name = cursor.key.substring(own.length);
        const path = collection.folder + "/" + name;
        if (!exists(path)) {
          FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
          writeFileSafely(path, cursor.value);
          restored.push(name);
        }
      }
      cursor.continue();
    };
  });
  return restored;
}

// Keeps a file the program wrote into the collection's folder (a
// container's overlay has the list file's folder inside it).
export function keepPage(collection, path) {
  const full = path[0] === "/" ? path : FS.cwd() + "/" + path;
  if (!full.startsWith(collection.folder + "/")) return;
  const bytes = FS.readFile(full);
  withStore("readwrite", (store) => store.put(bytes, prefix(collection) + full.substring(collection.folder.length + 1)));
}

export function forgetPages(collection) {
  return withStore("readwrite", (store) => store.delete(range(collection.name + "#")));
}

// A key for the content of the named files of a folder (SHA-256 where the
// page is a secure context, else FNV-1a and a multiplicative hash with the
// length).
export async function contentKey(folder, names) {
  const parts = [];
  for (const name of names) parts.push(name + ":" + await digest(FS.readFile(folder + "/" + name)));
  return digest(new TextEncoder().encode(parts.join("\n")));
}

export async function digest(bytes) {
  if (window.crypto && crypto.subtle) {
    const hash = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
    return Array.from(hash.subarray(0, 16), (b) => b.toString(16).padStart(2, "0")).join("");
  }
  let a = 0x811c9dc5, b = 5381;
  for (let i = 0; i < bytes.length; ++i) {
    a = Math.imul(a ^ bytes[i], 16777619) >>> 0;
    b = (Math.imul(b, 33) + bytes[i]) >>> 0;
  }
  return a.toString(16).padStart(8, "0") + b.toString(16).padStart(8, "0") + bytes.length.toString(16);
}
