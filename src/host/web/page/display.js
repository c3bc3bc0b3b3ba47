// The screen in the page: the program's frames shown at the display's next
// refresh, scaled in the window's two steps (pixels repeated by whole
// factors into the canvas, which the browser then smooths once to its box),
// the 4:3 choice (remembered), fullscreen (the screen alone), and the frame
// statistics the benchmark reads.
import { EventKind } from "./program-link.js";

const AspectKey = "pxavu-aspect";
const FramesKept = 20000;
const IdleMilliseconds = 1000;

// The browser's storage of small settings; a page without it forgets them.
function remembered(key) {
  try {
    return localStorage.getItem(key);
  } catch (error) {
    return null;
  }
}
function remember(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch (error) { /* not kept */ }
}

export function createDisplay(page, link, { area, canvas, aspectBox, fullscreenButton }, note) {
  const source = document.createElement("canvas");  // the 640x400 screen itself
  source.width = 640;
  source.height = 400;
  const sourceContext = source.getContext("2d");
  const context = canvas.getContext("2d");
  let image = null;     // an ImageData over the frame where the program keeps it
  let pending = null;   // the frame to show at the next refresh

  Object.assign(page, {
    pointer: null,        // [x, y] of the arrow in the frame shown, or null
    firstFrameAt: null,   // performance.now() of the first frame shown
    drawTimes: [],        // when each frame was shown (the last FramesKept)
    drawRetraces: [],     // the machine's retrace count of each (unchanged frames are not sent)
    drawLags: [],         // and the machine clock's lag behind the page's then, in ms
    replacedFrames: 0,    // frames the program sent that a newer one replaced before a refresh
  });

  // The frame's bytes are read where the program keeps them: a copy a frame
  // would leave a megabyte of garbage behind, sixty times a second.
  function imageOf(pointer) {
    const heap = Module.HEAPU8;
    if (!image || image.data.buffer !== heap.buffer || image.data.byteOffset !== pointer) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, 640 * 400 * 4), 640, 400);
    }
    return image;
  }
  function show(frame) {
    pending = null;
    sourceContext.putImageData(imageOf(frame.rgba), 0, 0);
    scaleIntoCanvas();
    page.pointer = frame.pointer;
    const now = performance.now();
    if (page.firstFrameAt === null) page.firstFrameAt = now;
    page.drawTimes.push(now);
    page.drawRetraces.push(frame.retrace);
    page.drawLags.push(frame.lag * 1000);
    if (page.drawTimes.length > FramesKept) {
      for (const list of [page.drawTimes, page.drawRetraces, page.drawLags]) list.splice(0, FramesKept / 2);
    }
  }
  function scaleIntoCanvas() {
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, canvas.width, canvas.height);
  }

  // Frames are shown at the display's refreshes, which the page asks for
  // only while frames come, and for a second after: an idle page costs the
  // display nothing.
  let refreshing = false, lastDraw = 0;
  function refresh() {
    if (pending) show(pending);
    if (performance.now() - lastDraw < IdleMilliseconds) requestAnimationFrame(refresh);
    else refreshing = false;
  }

  page.draw = (rgba, pointer, retrace, lag, now) => {
    if (pending) ++page.replacedFrames;
    pending = { rgba, pointer, retrace, lag };
    lastDraw = performance.now();
    if (now) show(pending);
    else if (!refreshing) {
      refreshing = true;
      requestAnimationFrame(refresh);
    }
  };
  page.screenPixels = () => sourceContext.getImageData(0, 0, 640, 400).data;

  // The screen area in device pixels, and the box the host places the screen in.
  const ratio = () => window.devicePixelRatio || 1;
  page.area = () => [Math.round(area.clientWidth * ratio()), Math.round(area.clientHeight * ratio()),
                     aspectBox.checked ? 1 : 0];
  page.placeScreen = (x, y, width, height, stepWidth, stepHeight, smooth) => {
    const style = canvas.style;
    style.left = x / ratio() + "px";
    style.top = y / ratio() + "px";
    style.width = width / ratio() + "px";
    style.height = height / ratio() + "px";
    canvas.classList.toggle("sharp", !smooth);
    if (canvas.width !== stepWidth || canvas.height !== stepHeight) {
      canvas.width = stepWidth;
      canvas.height = stepHeight;
      scaleIntoCanvas();
    }
  };
  const areaChanged = () => link.push(EventKind.AreaSize);
  new ResizeObserver(areaChanged).observe(area);

  aspectBox.checked = remembered(AspectKey) === "4:3";
  aspectBox.addEventListener("change", () => {
    remember(AspectKey, aspectBox.checked ? "4:3" : "16:10");
    areaChanged();
    canvas.focus();
  });

  // Fullscreen shows the screen alone.
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else area.requestFullscreen().catch(() => note("fullscreen refused"));
  }
  fullscreenButton.addEventListener("click", () => {
    toggleFullscreen();
    canvas.focus();
  });
}
