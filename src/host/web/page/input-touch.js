// Touch as the pointer: the first finger is the left button, a second one
// the right, each pressed while it touches (a held finger is a held button:
// it stops a slideshow, as a held mouse button does). Over the menu the
// arrow follows the finger and the button goes down at the touch. Over a
// picture or a document a finger that moves drags the picture with it, and
// is no button; one held still for HoldMilliseconds, or let go before, is.
import { areaPoint } from "./input-pointer.js";
import { EventKind } from "./program-link.js";

const TapSlop = 10;           // CSS pixels a finger may stray and still be held still
const HoldMilliseconds = 100;

export function watchTouch(page, link, area, canvas) {
  const fingers = new Map();  // by Touch.identifier

  function press(finger) {
    clearTimeout(finger.timer);
    if (finger.pressed || finger.dragging) return;
    finger.pressed = true;
    const [x, y] = finger.bit === 1 ? finger.point : [-1, -1];  // the right button leaves the arrow where it is
    link.push(EventKind.Button, finger.bit, 1, x, y);
  }
  function release(finger) {
    clearTimeout(finger.timer);
    if (!finger.pressed) return;
    finger.pressed = false;
    link.push(EventKind.Button, finger.bit, 0, -1, -1);
  }
  const freeBit = () => [1, 2].find((bit) => ![...fingers.values()].some((f) => f.bit === bit)) || 0;

  area.addEventListener("touchstart", (event) => {
    if (event.target !== canvas && event.target !== area) return;  // the page's own controls
    event.preventDefault();
    canvas.focus();
    for (const touch of event.changedTouches) {
      const bit = freeBit();
      if (bit === 0) continue;
      const finger = { bit, x: touch.clientX, y: touch.clientY, startX: touch.clientX, startY: touch.clientY,
                       point: areaPoint(area, touch), pressed: false, dragging: false, timer: 0 };
      fingers.set(touch.identifier, finger);
      if (bit === 1) link.push(EventKind.PointerMove, ...finger.point);
      if (bit === 2 || page.pointer !== null) {
        fingers.forEach(press);  // a second finger makes both buttons at once
      } else {
        finger.timer = setTimeout(() => press(finger), HoldMilliseconds);
      }
    }
  }, { passive: false });

  area.addEventListener("touchmove", (event) => {
    if (fingers.size === 0) return;
    event.preventDefault();
    const ratio = window.devicePixelRatio || 1;
    for (const touch of event.changedTouches) {
      const finger = fingers.get(touch.identifier);
      if (!finger || finger.bit !== 1) continue;
      const strayed = Math.hypot(touch.clientX - finger.startX, touch.clientY - finger.startY) >= TapSlop;
      if (!finger.dragging && !strayed) continue;
      if (page.pointer !== null) {
        link.push(EventKind.PointerMove, ...areaPoint(area, touch));
      } else if (fingers.size === 1) {
        if (!finger.dragging) release(finger);
        finger.dragging = true;
        link.push(EventKind.Drag, Math.round((touch.clientX - finger.x) * ratio),
                  Math.round((touch.clientY - finger.y) * ratio));
      }
      finger.x = touch.clientX;
      finger.y = touch.clientY;
    }
  }, { passive: false });

  function lift(event) {
    if (fingers.size === 0) return;
    event.preventDefault();
    for (const touch of event.changedTouches) {
      const finger = fingers.get(touch.identifier);
      if (!finger) continue;
      if (event.type === "touchend") press(finger);  // a tap shorter than the hold
      release(finger);
      fingers.delete(touch.identifier);
    }
  }
  area.addEventListener("touchend", lift, { passive: false });
  area.addEventListener("touchcancel", lift, { passive: false });
}
