// The keyboard: the program's key map (web_key_map.cpp) decides which keys
// are the program's. A key held with Ctrl, Alt or Meta is the browser's, and
// so is any key the map does not name (F5 reloads, F11 is fullscreen), and
// keys typed into the page's own controls.
import { callProgram } from "./memfs.js";
import { EventKind } from "./program-link.js";

const KeyTarget = { None: 0, Matrix: 1, Code: 2, Screenshot: 3 };

// What the key of that code (KeyboardEvent.code) is to the program: the
// target in bits 8..15, the value in bits 0..7; 0 for none.
function programKind(code) {
  if (!window.Module || !Module._WebKeyKind) return 0;
  return callProgram("WebKeyKind", [code]);
}

function keyKind(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return 0;
  if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLInputElement) return 0;
  return programKind(event.code);
}

// A tap of a key of the key matrix, as other input gives it (the wheel, a
// gamepad): down, or up; the host holds it down for two frames at least.
export function pushMatrixKey(link, code, pressed) {
  const kind = programKind(code);
  if (kind >> 8 === KeyTarget.Matrix) link.push(EventKind.MatrixKey, kind & 255, pressed ? 1 : 0);
}

export function watchKeys(link) {
  // A key let go is the program's when its press was, whatever else is held.
  const held = new Map();
  function onKey(event, pressed) {
    const kind = !pressed && held.has(event.code) ? held.get(event.code) : keyKind(event);
    if (pressed && kind !== 0) held.set(event.code, kind);
    if (!pressed) held.delete(event.code);
    const target = kind >> 8, value = kind & 255;
    if (target === KeyTarget.None) return;
    event.preventDefault();
    if (event.repeat) return;  // held keys do not repeat, as in the key matrix
    if (target === KeyTarget.Matrix) link.push(EventKind.MatrixKey, value, pressed ? 1 : 0);
    else if (!pressed) return;
    else if (target === KeyTarget.Code) link.push(EventKind.CodeKey, value);
    else if (target === KeyTarget.Screenshot) link.push(EventKind.Screenshot);
  }
  window.addEventListener("keydown", (event) => onKey(event, true));
  window.addEventListener("keyup", (event) => onKey(event, false));
  window.addEventListener("blur", () => link.push(EventKind.FocusLost));
  document.addEventListener("visibilitychange", () => { if (document.hidden) link.push(EventKind.FocusLost); });
}
