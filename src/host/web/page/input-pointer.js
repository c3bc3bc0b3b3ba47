// The mouse and the wheel. The left and right buttons are the machine's two;
// a button pressed on the screen is let go wherever the mouse is then. The
// wheel (or a trackpad's scroll) scrolls a document line by line and pans a
// large picture, as the arrow keys do; over the menu it does nothing.
import { pushMatrixKey } from "./input-keys.js";
import { EventKind } from "./program-link.js";

const WheelLinePixels = 33;                         // a wheel's notch of 100 pixels: three lines
const WheelModePixels = [1, WheelLinePixels, 400];  // by WheelEvent.deltaMode: pixels, lines, pages
const MostQueuedEvents = 8;                         // the wheel does not run ahead of the program

// A point of an event in device pixels of the screen area.
export function areaPoint(area, event) {
  const ratio = window.devicePixelRatio || 1;
  const box = area.getBoundingClientRect();
  return [Math.round((event.clientX - box.left) * ratio), Math.round((event.clientY - box.top) * ratio)];
}

export function watchPointer(page, link, area, canvas) {
  const buttonBit = (button) => (button === 0 ? 1 : button === 2 ? 2 : 0);
  let pressed = 0;
  area.addEventListener("mousemove", (event) => link.push(EventKind.PointerMove, ...areaPoint(area, event)));
  area.addEventListener("mousedown", (event) => {
    const bit = buttonBit(event.button);
    if (bit === 0 || event.target !== canvas && event.target !== area) return;
    event.preventDefault();
    canvas.focus();
    pressed |= bit;
    link.push(EventKind.Button, bit, 1, ...areaPoint(area, event));
  });
  window.addEventListener("mouseup", (event) => {
    const bit = buttonBit(event.button);
    if ((pressed & bit) === 0) return;
    pressed &= ~bit;
    link.push(EventKind.Button, bit, 0, ...areaPoint(area, event));
  });
  area.addEventListener("contextmenu", (event) => event.preventDefault());

  const wheel = { x: 0, y: 0 };
  function wheelTaps(axis, pixels, forward, back) {
    wheel[axis] += pixels;
    while (Math.abs(wheel[axis]) >= WheelLinePixels) {
      const code = wheel[axis] > 0 ? forward : back;
      wheel[axis] -= Math.sign(wheel[axis]) * WheelLinePixels;
      if (page.events.length >= MostQueuedEvents) continue;
      pushMatrixKey(link, code, true);
      pushMatrixKey(link, code, false);
    }
  }
  area.addEventListener("wheel", (event) => {
    if (page.pointer !== null) return;  // the menu
    event.preventDefault();
    const scale = WheelModePixels[event.deltaMode] || 1;
    wheelTaps("y", event.deltaY * scale, "ArrowDown", "ArrowUp");
    wheelTaps("x", event.deltaX * scale, "ArrowRight", "ArrowLeft");
  }, { passive: false });
}
