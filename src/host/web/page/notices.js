// What the page says: a line in the toolbar's status, and a notice over the
// screen for what needs a word or an answer (a folder it cannot show, the
// end of a run with its button to start again, loading).

export function createNotices(statusLine, panel) {
  const text = panel.querySelector(".text");
  const lines = panel.querySelector(".lines");
  const button = panel.querySelector("button");
  let action = null;
  button.addEventListener("click", () => {
    if (action) action();
  });

  function note(line) {
    statusLine.textContent = line;
    statusLine.title = line;
  }
  // Shows the notice: its text (a string, or an array where `code` spans
  // are wanted: [text, {code}, text...]), the program's own lines, and a
  // button: answer is { label, act }, by default "OK", which hides it.
  function show(message, programLines, answer = { label: "OK", act: hide }) {
    text.replaceChildren(...[].concat(message).map((part) => {
      if (typeof part === "string") return document.createTextNode(part);
      const code = document.createElement("code");
      code.textContent = part.code;
      return code;
    }));
    lines.textContent = (programLines || []).join("\n");
    lines.hidden = !programLines || programLines.length === 0;
    action = answer.act;
    button.textContent = answer.label;
    panel.hidden = false;
  }
  function hide() {
    panel.hidden = true;
    action = null;
  }
  return { note, show, hide };
}
