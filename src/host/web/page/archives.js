// The page's archive library: libarchive as the npm package libarchive.js
// builds it for the web, in the site's libarchive/ folder, loaded only when
// an archive is opened. The program's host (web_archive.cpp) calls
// `PxavuPage.archives` synchronously: an archive is listed when it opens and
// a file unpacked when the program first reads it.
//
// libarchive converts names to the C library's locale, as the build has no
// option to name the archive's code page: in "C" every name comes as the
// archive stores it (but a name stated in Unicode becomes ASCII stand-ins,
// and a ZIP's 5Ch bytes become "/"), in "C.UTF-8" a name stated in Unicode
// comes as UTF-8 and the rest as stored, but an LZH archive's listing ends
// at its first name that is not ASCII. So each archive is listed in both;
// the "C.UTF-8" listing is used when it is whole, and a name that differs
// between the two, or that "C" could not give, was converted.
const Stored = "C", Unicode = "C.UTF-8";

export function createArchives(page) {
  let library = null;  // the loaded module, its functions in `calls`
  let calls = null;
  const archives = new Map();  // by number
  let lastNumber = 0;

  function bind() {
    const call = (name, result, args) => library.cwrap(name, result, args);
    calls = {
      open: call("archive_open", "number", ["number", "number", "string", "string"]),
      next: call("get_next_entry", "number", ["number"]),
      data: call("get_filedata", "number", ["number", "number"]),
      skip: call("archive_read_data_skip", "number", ["number"]),
      close: call("archive_close", null, ["number"]),
      size: call("archive_entry_size", "number", ["number"]),
      type: call("archive_entry_filetype", "number", ["number"]),
      name: call("archive_entry_pathname", "number", ["number"]),
      error: call("archive_error_string", "string", ["number"]),
    };
  }

  // The bytes of a C string in the library's memory (null: none).
  function bytesAt(pointer) {
    if (!pointer) return new Uint8Array(0);
    const heap = library.HEAPU8;
    let end = pointer;
    while (heap[end]) ++end;
    return heap.slice(pointer, end);
  }

  // A reader of the archive, before its first entry.
  function reader(archive, locale) {
    return { handle: calls.open(archive.pointer, archive.size, null, locale), position: -1 };
  }
  function closeReader(archive) {
    if (archive.reader) calls.close(archive.reader.handle);
    archive.reader = null;
  }

  function listIn(archive, locale, limit) {
    const { handle } = reader(archive, locale);
    const entries = [];
    try {
      for (let entry; entries.length < limit && (entry = calls.next(handle));) {
        entries.push({ type: calls.type(entry), size: calls.size(entry), name: bytesAt(calls.name(entry)) });
        calls.skip(handle);
      }
    } finally {
      calls.close(handle);
    }
    return entries;
  }

  const same = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);

  // Moves the archive's reader to entry index (on from where it is, or from
  // the start); false when the archive is not as it was listed.
  function moveTo(archive, index) {
    if (!archive.reader || archive.reader.position >= index) {
      closeReader(archive);
      archive.reader = reader(archive, archive.locale);
    }
    const current = archive.reader;
    while (current.position < index) {
      const entry = calls.next(current.handle);
      if (!entry) return false;
      current.position += 1;
      if (current.position === index) return same(bytesAt(calls.name(entry)), archive.entries[index].name);
    }
    return true;
  }

  page.archives = {
    loaded: () => library !== null,
    // A new archive of size bytes, filled by append; its number, or 0.
    start(size) {
      const pointer = library._malloc(Math.max(size, 1));
      if (!pointer) return 0;
      archives.set(++lastNumber, { pointer, size, filled: 0, entries: [], locale: Unicode, reader: null, error: "" });
      return lastNumber;
    },
    append(number, bytes) {
      const archive = archives.get(number);
      library.HEAPU8.set(bytes, archive.pointer + archive.filled);
      archive.filled += bytes.length;
    },
    // Lists at most limit entries; returns how many there are.
    list(number, limit) {
      const archive = archives.get(number);
      const stored = listIn(archive, Stored, limit);
      const unicode = listIn(archive, Unicode, limit);
      const whole = unicode.length >= stored.length;
      archive.locale = whole ? Unicode : Stored;
      // Past the end of a shorter "C" listing lies the name it could not give.
      archive.entries = (whole ? unicode : stored).map((entry, i) => ({
        ...entry,
        converted: whole && (i >= stored.length || !same(entry.name, stored[i].name)),
      }));
      return archive.entries.length;
    },
    entry: (number, index) => archives.get(number).entries[index],
    // The bytes of entry index, or null (error tells why).
    read(number, index) {
      const archive = archives.get(number);
      const entry = archive.entries[index];
      if (!moveTo(archive, index)) {
        closeReader(archive);
        archive.error = "the archive is not as it was when it was opened";
        return null;
      }
      if (entry.size === 0) return new Uint8Array(0);
      const pointer = calls.data(archive.reader.handle, entry.size);
      if (pointer <= 0) {
        archive.error = calls.error(archive.reader.handle);
        closeReader(archive);
        return null;
      }
      const bytes = library.HEAPU8.slice(pointer, pointer + entry.size);
      library._free(pointer);
      return bytes;
    },
    error: (number) => archives.get(number).error,
    close(number) {
      const archive = archives.get(number);
      if (!archive) return;
      closeReader(archive);
      library._free(archive.pointer);
      archives.delete(number);
    },
  };

  return {
    // Loads the library once; resolves when it can be used.
    async load() {
      if (library) return;
      const { default: factory } = await import("./libarchive/libarchive.js");
      library = await factory({ print: (text) => console.log(text), printErr: (text) => console.warn(text) });
      bind();
    },
  };
}
