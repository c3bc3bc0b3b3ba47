// The page around PXAVU's WebAssembly program: the canvas, the queue of input
// events the web host reads, the collection to run (the bundled one, a folder
// of the user's, or a script in the test mode), and the menu pages the
// program writes, kept in IndexedDB per collection.
"use strict";

var PxavuPage = (function () {
  var EventKind = { MatrixKey: 1, CodeKey: 2, PointerMove: 3, Button: 4, Motion: 5,
                    FocusLost: 6, AreaSize: 7, Screenshot: 8, Stop: 9 };
  var KeyTarget = { None: 0, Matrix: 1, Code: 2, Fullscreen: 3, Screenshot: 4 };
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById("screen");
  var context = canvas.getContext("2d");
  var area = document.getElementById("area");
  var statusLine = document.getElementById("status");
  var aspectBox = document.getElementById("aspect");
  var page = {
    events: [],
    snaps: {},            // test mode: the canvas's RGBA at every snapshot, by name
    snapOrder: [],
    exitCode: null,       // the last run's exit code
    pointer: null,
    restored: null,       // the cached menu pages this run found in the browser's storage
    firstFrameAt: null,   // performance.now() of the first frame drawn
    drawTimes: [],        // performance.now() of every frame drawn (the last 20000)
    drawRetraces: [],     // the machine's retrace count of each (unchanged frames are skipped)
    drawLags: [],         // and the machine clock's lag behind the page's then, in ms
    running: false,
  };
  var collection = { folder: "/collection", list: typeof PXAVU_LIST === "string" ? PXAVU_LIST : "pxavu.lst", id: null };
  var pendingRun = null;     // the text of the next run, once the page has one
  var runWaiter = null;      // resolves the program's wait for a run

  // A message to the page itself: the program goes on as soon as the page
  // has handled its events, without the floor of a timer.
  var wakeChannel = new MessageChannel(), wakers = [];
  wakeChannel.port1.onmessage = function () { var wake = wakers.shift(); if (wake) wake(); };
  page.yieldSoon = function (resolve) {
    wakers.push(resolve);
    wakeChannel.port2.postMessage(0);
  };
  // A timer set from a timer's callback waits 4 ms at the least once such
  // timers nest five deep; one set from a message does not.
  // A sleep that input may end early: the program only polls its input.
  var inputSleep = null;
  page.sleepFor = function (milliseconds, resolve, untilInput) {
    page.yieldSoon(function () {
      var sleep = { resolve: resolve };
      sleep.timer = setTimeout(function () { wake(sleep); }, milliseconds);
      if (untilInput) inputSleep = sleep;
    });
  };
  function wake(sleep) {
    if (inputSleep === sleep) inputSleep = null;
    clearTimeout(sleep.timer);
    sleep.resolve();
  }

  function push(kind, a, b, c, d) {
    page.events.push([kind, a | 0, b | 0, c | 0, d | 0]);
    if (inputSleep) wake(inputSleep);
  }
  function note(text) { statusLine.textContent = text; statusLine.title = text; }
  page.note = note;

  // Every file the page puts into the program's file system goes to a new
  // file beside it first, renamed once complete: a failed write never
  // leaves part of a file under the real name.
  var temporaryCount = 0;
  function writeFileSafely(path, data) {
    var bytes = typeof data === "string" ? new TextEncoder().encode(data) : data;
    var slash = path.lastIndexOf("/");
    var temporary = path.substring(0, slash + 1) + ".pxavu-" + (++temporaryCount) + "-" + path.substring(slash + 1);
    var stream = FS.open(temporary, 193);  // O_WRONLY | O_CREAT | O_EXCL: a file of its own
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

  // Drawing. The frame's bytes are read where the program keeps them: a
  // copy a frame would leave a megabyte of garbage behind, sixty times a
  // second, and the collector's pauses would cost frames.
  var screenImage = null;
  function imageOf(rgba) {
    var data = screenImage && screenImage.data;
    if (!data || data.buffer !== rgba.buffer || data.byteOffset !== rgba.byteOffset) {
      screenImage = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), 640, 400);
    }
    return screenImage;
  }
  page.draw = function (rgba, pointer, retrace, lag) {
    page.pointer = pointer;  // [x, y] of the arrow drawn in the frame, or null
    context.putImageData(imageOf(rgba), 0, 0);
    var now = performance.now();
    if (page.firstFrameAt === null) page.firstFrameAt = now;
    page.drawTimes.push(now);
    page.drawRetraces.push(retrace);
    page.drawLags.push(lag * 1000);
    if (page.drawTimes.length > 20000) {
      page.drawTimes.splice(0, 10000);
      page.drawRetraces.splice(0, 10000);
      page.drawLags.splice(0, 10000);
    }
  };
  page.placeCanvas = function (x, y, width, height) {
    var ratio = window.devicePixelRatio || 1;
    canvas.style.left = x / ratio + "px";
    canvas.style.top = y / ratio + "px";
    canvas.style.width = width / ratio + "px";
    canvas.style.height = height / ratio + "px";
  };
  function areaSize() {
    var ratio = window.devicePixelRatio || 1;
    push(EventKind.AreaSize, Math.round(area.clientWidth * ratio), Math.round(area.clientHeight * ratio),
         aspectBox.checked ? 1 : 0);
  }
  function areaPoint(event) {
    var ratio = window.devicePixelRatio || 1;
    var box = area.getBoundingClientRect();
    return [Math.round((event.clientX - box.left) * ratio), Math.round((event.clientY - box.top) * ratio)];
  }

  // Keys: the program's key map decides which keys are the program's.
  function keyKind(event) {
    var module = window.Module;
    if (!module || !module._WebKeyKind || !module._malloc) return 0;
    var bytes = module._malloc(64);
    module.stringToUTF8(event.code, bytes, 64);
    var kind = module._WebKeyKind(bytes, event.altKey ? 1 : 0);
    module._free(bytes);
    return kind;
  }
  function onKey(event, down) {
    var kind = keyKind(event);
    var target = kind >> 8, value = kind & 255;
    if (target === KeyTarget.None) return;
    event.preventDefault();
    if (event.repeat) return;  // held keys do not repeat, as in the key matrix
    if (target === KeyTarget.Matrix) push(EventKind.MatrixKey, value, down ? 1 : 0);
    else if (!down) return;
    else if (target === KeyTarget.Code) push(EventKind.CodeKey, value);
    else if (target === KeyTarget.Fullscreen) toggleFullscreen();
    else if (target === KeyTarget.Screenshot) push(EventKind.Screenshot);
  }
  window.addEventListener("keydown", function (event) { onKey(event, true); });
  window.addEventListener("keyup", function (event) { onKey(event, false); });
  window.addEventListener("blur", function () { push(EventKind.FocusLost); });
  document.addEventListener("visibilitychange", function () { if (document.hidden) push(EventKind.FocusLost); });

  // The mouse: the left and right buttons.
  function buttonBit(button) { return button === 0 ? 1 : button === 2 ? 2 : 0; }
  area.addEventListener("mousemove", function (event) {
    var point = areaPoint(event);
    push(EventKind.PointerMove, point[0], point[1]);
  });
  function onButton(event, down) {
    var bit = buttonBit(event.button);
    if (bit === 0) return;
    event.preventDefault();
    canvas.focus();
    var point = areaPoint(event);
    push(EventKind.Button, bit, down ? 1 : 0, point[0], point[1]);
  }
  area.addEventListener("mousedown", function (event) { onButton(event, true); });
  window.addEventListener("mouseup", function (event) { onButton(event, false); });
  area.addEventListener("contextmenu", function (event) { event.preventDefault(); });

  // Touch: a tap is a left click, a tap with two fingers both buttons, and a
  // drag moves the pointer's motion (it pans a large picture).
  var touch = null;
  var TapSlop = 8;
  area.addEventListener("touchstart", function (event) {
    event.preventDefault();
    var first = event.touches[0];
    if (!touch) touch = { fingers: 0, moved: false, x: first.clientX, y: first.clientY, point: areaPoint(first) };
    touch.fingers = Math.max(touch.fingers, event.touches.length);
  }, { passive: false });
  area.addEventListener("touchmove", function (event) {
    event.preventDefault();
    if (!touch || event.touches.length !== 1) return;
    var t = event.touches[0], ratio = window.devicePixelRatio || 1;
    var dx = t.clientX - touch.x, dy = t.clientY - touch.y;
    if (!touch.moved && Math.abs(dx) + Math.abs(dy) < TapSlop) return;
    touch.moved = true;
    push(EventKind.Motion, Math.round(dx * ratio), Math.round(dy * ratio));
    touch.x = t.clientX;
    touch.y = t.clientY;
  }, { passive: false });
  area.addEventListener("touchend", function (event) {
    event.preventDefault();
    if (!touch || event.touches.length > 0) return;
    var done = touch;
    touch = null;
    if (done.moved) return;
    var x = done.point[0], y = done.point[1];
    push(EventKind.PointerMove, x, y);
    var bits = done.fingers >= 2 ? [1, 2] : [1];
    bits.forEach(function (bit) { push(EventKind.Button, bit, 1, x, y); });
    bits.forEach(function (bit) { push(EventKind.Button, bit, 0, x, y); });
  }, { passive: false });

  // Fullscreen, the 4:3 option and the window's size.
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(function () { note("fullscreen refused"); });
  }
  document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);
  aspectBox.addEventListener("change", areaSize);
  window.addEventListener("resize", areaSize);

  // Downloads (F12's screenshots) from the program's file system.
  page.download = function (path, name) {
    var bytes = FS.readFile(path);
    FS.unlink(path);
    var link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "image/png" }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    note("saved " + name);
  };

  // The test mode's snapshots: the canvas as it is now.
  page.snapped = function (name) {
    page.snaps[name] = context.getImageData(0, 0, 640, 400).data.slice();
    page.snapOrder.push(name);
  };
  page.snapBase64 = function (name) {
    var data = page.snaps[name], text = "";
    for (var i = 0; i < data.length; i += 32768) text += String.fromCharCode.apply(null, data.subarray(i, i + 32768));
    return btoa(text);
  };

  page.programEnded = function (code) {
    page.exitCode = code;
    page.running = false;
    note("PXAVU ended with exit code " + code + (code === 0 ? "" : " (see the browser's console)"));
    if (!params.has("script")) document.getElementById("again").hidden = false;
  };
  document.getElementById("again").addEventListener("click", function () {
    document.getElementById("again").hidden = true;
    startCollection(collection);
  });

  // Runs: the program asks for the next one and waits until the page has it.
  page.nextRun = function () {
    if (pendingRun !== null) {
      var text = pendingRun;
      pendingRun = null;
      page.running = true;
      return Promise.resolve(text);
    }
    return new Promise(function (resolve) { runWaiter = resolve; });
  };
  function offerRun(text) {
    if (runWaiter) {
      var resolve = runWaiter;
      runWaiter = null;
      page.running = true;
      resolve(text);
    } else {
      pendingRun = text;
      if (page.running) push(EventKind.Stop);
    }
  }
  function runText(mode, folder, list, script) {
    return [mode, folder, list, script || "", aspectBox.checked ? "aspect" : ""].join("\n");
  }
  function startCollection(chosen) {
    collection = chosen;
    restorePages(chosen).then(function () {
      areaSize();
      note(chosen.title || "PXAVU");
      offerRun(runText("real", chosen.folder, chosen.list));
    });
  }

  // A short fingerprint of bytes (FNV-1a), naming a collection's storage.
  function fingerprint(bytes) {
    var hash = 0x811c9dc5;
    for (var i = 0; i < bytes.length; ++i) hash = Math.imul(hash ^ bytes[i], 16777619) >>> 0;
    return hash.toString(16);
  }
  function collectionId(folder, list, name) {
    var bytes = new Uint8Array(0);
    try { if (list) bytes = FS.readFile(folder + "/" + list); } catch (error) { /* no list file yet */ }
    if (!list) {
      var names = FS.readdir(folder).filter(function (n) { return n[0] !== "."; }).sort();
      bytes = new TextEncoder().encode(names.join("/"));
    }
    return name + ":" + (list || "") + ":" + fingerprint(bytes);
  }

  // The program's cached menu pages, in IndexedDB per collection.
  var database = null;
  function openDatabase() {
    if (database) return database;
    database = new Promise(function (resolve) {
      if (!window.indexedDB) return resolve(null);
      var request = indexedDB.open("pxavu", 1);
      request.onupgradeneeded = function () { request.result.createObjectStore("pages"); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { resolve(null); };
    });
    return database;
  }
  function withStore(mode, work) {
    return openDatabase().then(function (db) {
      if (!db) return null;
      return new Promise(function (resolve) {
        var transaction = db.transaction("pages", mode);
        var result = work(transaction.objectStore("pages"));
        transaction.oncomplete = function () { resolve(result); };
        transaction.onerror = transaction.onabort = function () { resolve(null); };
      });
    });
  }
  function keyRange(id) { return IDBKeyRange.bound(id + "/", id + "/\uffff"); }
  function restorePages(chosen) {
    chosen.id = collectionId(chosen.folder, chosen.list, chosen.name || "bundled");
    var restored = [];
    return withStore("readonly", function (store) {
      var request = store.openCursor(keyRange(chosen.id));
      request.onsuccess = function () {
        var cursor = request.result;
        if (!cursor) return;
        var name = cursor.key.substring(chosen.id.length + 1);
        var path = chosen.folder + "/" + name;
        if (!FS.analyzePath(path).exists) {
          writeFileSafely(path, cursor.value);
          restored.push(name);
        }
        cursor.continue();
      };
      return restored;
    }).then(function () {
      page.restored = restored;
      if (restored.length) note(restored.length + " cached menu pages from this browser");
    });
  }
  page.fileWritten = function (path) {
    if (!collection.id || params.has("script")) return;
    var full = path[0] === "/" ? path : FS.cwd() + "/" + path;
    var slash = full.lastIndexOf("/");
    if (full.substring(0, slash) !== collection.folder) return;
    var bytes = FS.readFile(full), id = collection.id;
    withStore("readwrite", function (store) { store.put(bytes, id + "/" + full.substring(slash + 1)); });
  };
  document.getElementById("forget").addEventListener("click", function () {
    var id = collection.id;
    if (!id) return;
    withStore("readwrite", function (store) { store.delete(keyRange(id)); })
      .then(function () {
        page.forgotten = id;
        note("cached menu pages of this collection forgotten in this browser");
      });
  });

  // The user's own folder: copied into the file system under /user, then run
  // on its list file (pxavu.lst, else the first .lst), or catalogued first.
  var folderCount = 0;
  function loadFolder(files) {
    if (!files.length) return;
    var top = files[0].path.split("/")[0];
    var folder = "/user/" + (++folderCount) + "/" + top;
    FS.mkdirTree(folder);
    return Promise.all(files.map(function (file) {
      return file.read().then(function (buffer) {
        var rest = file.path.split("/").slice(1);
        if (!rest.length) return;
        var path = folder + "/" + rest.join("/");
        FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
        writeFileSafely(path, new Uint8Array(buffer));
      });
    })).then(function () {
      var lists = FS.readdir(folder).filter(function (n) { return /\.lst$/i.test(n); }).sort();
      var list = lists.indexOf("pxavu.lst") >= 0 ? "pxavu.lst" : (lists[0] || "");
      note(list ? top + ": " + list : top + ": no list file, catalogued");
      startCollection({ folder: folder, list: list, name: "folder-" + top, title: top });
    });
  }
  var folderInput = document.getElementById("folder-input");
  document.getElementById("open-folder").addEventListener("click", function () { folderInput.click(); });
  folderInput.addEventListener("change", function () {
    var files = Array.prototype.map.call(folderInput.files, function (file) {
      return { path: file.webkitRelativePath || file.name, read: function () { return file.arrayBuffer(); } };
    });
    folderInput.value = "";
    loadFolder(files);
  });
  function readEntry(entry, files) {
    if (entry.isFile) {
      files.push({ path: entry.fullPath.replace(/^\//, ""), read: function () {
        return new Promise(function (resolve, reject) { entry.file(function (f) { f.arrayBuffer().then(resolve, reject); }, reject); });
      } });
      return Promise.resolve();
    }
    return new Promise(function (resolve) {
      var reader = entry.createReader(), all = [];
      (function more() {
        reader.readEntries(function (entries) {
          if (!entries.length) return resolve(Promise.all(all.map(function (e) { return readEntry(e, files); })));
          all = all.concat(Array.prototype.slice.call(entries));
          more();
        }, function () { resolve(); });
      })();
    });
  }
  area.addEventListener("dragover", function (event) { event.preventDefault(); area.classList.add("dropping"); });
  // Moving between the area's own elements is no leaving.
  area.addEventListener("dragleave", function (event) {
    if (!area.contains(event.relatedTarget)) area.classList.remove("dropping");
  });
  area.addEventListener("drop", function (event) {
    event.preventDefault();
    area.classList.remove("dropping");
    var item = event.dataTransfer.items[0];
    var entry = item && item.webkitGetAsEntry && item.webkitGetAsEntry();
    if (!entry || !entry.isDirectory) return note("drop a folder, not a file");
    var files = [];
    readEntry(entry, files).then(function () { loadFolder(files); });
  });

  // The benchmark mode: the decoder timed inside this module as the program
  // runs it, on every picture of the bundled collection, or on the pictures
  // ?bench=NAME,NAME... beside the page.
  function timeDecoding(folder) {
    var seconds = Module._malloc(16);
    page.bench = FS.readdir(folder).filter(function (n) { return /\.pi$/i.test(n); }).sort()
      .map(function (name) {
        var path = folder + "/" + name, length = lengthBytesUTF8(path) + 1;
        var bytes = Module._malloc(length);
        Module.stringToUTF8(path, bytes, length);
        var megapixels = Module._WebTimeDecoding(bytes, 400, seconds);
        Module._free(bytes);
        return { name: name, megapixels: megapixels, decode: HEAPF64[seconds >> 3], load: HEAPF64[(seconds >> 3) + 1] };
      });
    Module._free(seconds);
    note("decoder timed on " + page.bench.length + " pictures");
  }
  function fetchPictures(names, folder) {
    FS.mkdirTree(folder);
    return Promise.all(names.map(function (name) {
      return fetch(name).then(function (response) { return response.arrayBuffer(); }).then(function (buffer) {
        writeFileSafely(folder + "/" + name, new Uint8Array(buffer));
      });
    }));
  }

  // The start: the bundled collection, the test mode's script run on it, or
  // the benchmark mode.
  page.start = function () {
    if (params.has("bench")) {
      var names = params.get("bench").split(",").filter(function (n) { return /^[\w.-]+\.pi$/i.test(n); });
      if (!names.length) return setTimeout(function () { timeDecoding(collection.folder); }, 0);
      fetchPictures(names, "/bench").then(function () { timeDecoding("/bench"); });
    } else if (params.has("script")) {
      fetch(params.get("script")).then(function (response) { return response.text(); }).then(function (text) {
        writeFileSafely("/script.txt", text);
        note("script " + params.get("script"));
        offerRun(runText("script", collection.folder, collection.list, "/script.txt"));
      });
    } else {
      startCollection(collection);
    }
  };
  return page;
})();

var Module = {
  preRun: [],
  onRuntimeInitialized: function () { PxavuPage.start(); },
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
};
