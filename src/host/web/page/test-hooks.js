// The test modes, which published sites leave out (the page loads this file
// only when asked, and a site without it has none):
//   ?script=NAME  runs the bundled collection on the input script NAME (a
//                 file beside the page) on the virtual clock, keeping the
//                 canvas at every snapshot;
//   ?bench[=A.pi,B.pi...]  times the decoder in the page on every picture of
//                 the bundled collection, or on those pictures beside the page.
import { writeFileSafely } from "./memfs.js";

const PlainName = /^[\w][\w.-]*$/;  // a file beside the page, nothing else

function base64Of(data) {
  let text = "";
  for (let i = 0; i < data.length; i += 32768) text += String.fromCharCode.apply(null, data.subarray(i, i + 32768));
  return btoa(text);
}

function timeDecoding(page, folder, note) {
  const seconds = Module._malloc(16);
  page.bench = FS.readdir(folder).filter((name) => /\.pi$/i.test(name)).sort().map((name) => {
    const path = folder + "/" + name;
    const length = Module.lengthBytesUTF8(path) + 1;
    const bytes = Module._malloc(length);
    Module.stringToUTF8(path, bytes, length);
    const megapixels = Module._WebTimeDecoding(bytes, 400, seconds);
    Module._free(bytes);
    return { name, megapixels, decode: Module.HEAPF64[seconds >> 3], load: Module.HEAPF64[(seconds >> 3) + 1] };
  });
  Module._free(seconds);
  note("decoder timed on " + page.bench.length + " pictures");
}

async function fetchPictures(names, folder) {
  FS.mkdirTree(folder);
  await Promise.all(names.map(async (name) => {
    const response = await fetch(name);
    writeFileSafely(folder + "/" + name, new Uint8Array(await response.arrayBuffer()));
  }));
}

// Runs the test mode the page's address asks for; the program waits for a run.
export async function runTestMode(page, link, params, bundled, note) {
  page.snaps = {};
  page.snapOrder = [];
  page.snapped = (name) => {
    page.snaps[name] = page.screenPixels().slice();
    page.snapOrder.push(name);
  };
  page.snapBase64 = (name) => base64Of(page.snaps[name]);
  if (params.has("bench")) {
    const names = params.get("bench").split(",").filter((n) => PlainName.test(n) && /\.pi$/i.test(n));
    if (names.length) await fetchPictures(names, "/bench");
    return timeDecoding(page, names.length ? "/bench" : bundled.folder, note);
  }
  const script = params.get("script");
  if (!PlainName.test(script)) return note("the script must be a file beside the page");
  const response = await fetch(script);
  writeFileSafely("/script.txt", await response.text());
  note("script " + script);
  link.offerRun("script", bundled.folder, bundled.list, "/script.txt");
}
