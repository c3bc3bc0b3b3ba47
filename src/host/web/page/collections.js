// The collection the program shows: started with the menu pages kept for it,
// started again, or replaced by another once the program has stopped. Only
// one change at a time: each waits for the one before.
import { keepPage, restorePages } from "./storage.js";

const LinesKept = 3;  // of what the program says on standard error

export function createCollections(page, link, notices, titleElement) {
  let current = null;
  let queue = Promise.resolve();
  let said = [];

  function begin(collection) {
    return restorePages(collection).then((restored) => {
      current = collection;
      page.restored = restored;
      document.title = collection.title + " – PXAVU";
      titleElement.textContent = collection.title;
      notices.hide();
      notices.note(restored.length ? restored.length + " cached menu pages from this browser" : collection.title);
      said = [];
      link.offerRun(collection.mode || "real", collection.folder, collection.list);
    });
  }
  function inTurn(work) {
    queue = queue.then(work).catch((error) => {
      console.error(error);
      notices.show("The page failed: " + error.message);
    });
    return queue;
  }
  function start(collection) {
    return inTurn(async () => {
      await link.stop();
      await begin(collection);
    });
  }

  link.onEnded((code) => {
    const view = current && current.mode === "view";
    const message = code !== 0 ? "PXAVU stopped with exit code " + code + "."
      : view ? "The picture is closed." : "PXAVU has quit.";
    notices.note(message);
    notices.show(message, code === 0 ? [] : said,
                 { label: view ? "Show it again" : "Start again", act: () => start(current) });
  });
  page.fileWritten = (path) => {
    if (current) keepPage(current, path);
  };

  return {
    start,
    current: () => current,
    // Stops the program, then starts the collection prepare() resolves to;
    // when it fails, the collection before again, and says why.
    replace(prepare) {
      return inTurn(async () => {
        await link.stop();
        let next = null, refusal = null;
        try {
          next = await prepare();
        } catch (error) {
          if (!error.parts) console.error(error);
          refusal = error.parts || ["The page could not open it: " + error.message];
        }
        if (next || current) await begin(next || current);
        if (refusal && refusal.length) notices.show(refusal);
      });
    },
    programSaid(line) {
      said = said.concat(line).slice(-LinesKept);
    },
  };
}
