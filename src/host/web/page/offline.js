// Offline: the service worker (pxavu-sw.js) keeps every file of the site a
// visitor has loaded, so that the gallery opens again without a network.
export function keepForOffline(note) {
  if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register("pxavu-sw.js").catch((error) => {
    console.warn("no offline copy: " + error.message);
    note("this browser keeps no offline copy of the gallery");
  });
}
