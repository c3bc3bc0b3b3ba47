// A gamepad (the browser's Gamepad API, standard mapping): its pad or left
// stick are the arrow keys, its first button selects (Return), its second
// closes (both mouse buttons). Read at every display refresh while one is
// connected.
import { pushMatrixKey } from "./input-keys.js";
import { EventKind } from "./program-link.js";

const StickThreshold = 0.5;
const Pad = [  // standard buttons 12..15 and the left stick's axes, as keys
  { code: "ArrowUp", button: 12, axis: 1, sign: -1 },
  { code: "ArrowDown", button: 13, axis: 1, sign: 1 },
  { code: "ArrowLeft", button: 14, axis: 0, sign: -1 },
  { code: "ArrowRight", button: 15, axis: 0, sign: 1 },
];
const Select = 0, Close = 1;

export function watchGamepads(link) {
  const held = new Map();  // what is down, by name: how to let it go
  let reading = false;
  function change(name, down, act) {
    if (held.has(name) === down) return;
    if (down) held.set(name, () => act(false));
    else held.delete(name);
    act(down);
  }
  function read() {
    const pads = navigator.getGamepads ? [...navigator.getGamepads()].filter(Boolean) : [];
    if (!pads.length) {
      held.forEach((letGo) => letGo());
      held.clear();
      reading = false;
      return;
    }
    const pressed = (index) => pads.some((pad) => pad.buttons[index] && pad.buttons[index].pressed);
    const axis = (index, sign) => pads.some((pad) => (pad.axes[index] || 0) * sign > StickThreshold);
    for (const key of Pad) {
      change(key.code, pressed(key.button) || axis(key.axis, key.sign), (down) => pushMatrixKey(link, key.code, down));
    }
    change("select", pressed(Select), (down) => pushMatrixKey(link, "Enter", down));
    change("close", pressed(Close), (down) => {
      for (const bit of [1, 2]) link.push(EventKind.Button, bit, down ? 1 : 0, -1, -1);
    });
    requestAnimationFrame(read);
  }
  window.addEventListener("gamepadconnected", () => {
    if (reading) return;
    reading = true;
    requestAnimationFrame(read);
  });
}
