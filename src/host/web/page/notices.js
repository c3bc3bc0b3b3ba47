// What the page says: a line in the toolbar's status, and a notice over the
// screen for what needs a word or an answer (a folder it cannot show, the
// end of a run with its button to start again, loading, a choice among a
// collection's list files).

// A reason the page gives for not showing what it was handed: the notice's
// text (a string or parts, as show() takes them); none (null) for a choice
// the user cancelled.
export class Refusal extends Error {
  constructor(message) {
    const parts = message === null ? [] : [].concat(message);
    super(parts.map((p) => p.code || p).join("") || "cancelled");
    this.parts = parts;
  }
}

export function createNotices(statusLine, panel) {
  const text = panel.querySelector(".text");
  const lines = panel.querySelector(".lines");
  const choices = panel.querySelector(".choices");
  const button = panel.querySelector(".answer");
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
    choices.replaceChildren();
    choices.hidden = true;
    action = answer.act;
    button.textContent = answer.label;
    panel.hidden = false;
  }
  function hide() {
    panel.hidden = true;
    action = null;
  }
  // Asks which of options (their labels) to take; resolves to its index,
  // or -1 for Cancel.
  function choose(message, options) {
    return new Promise((resolve) => {
      const answer = (index) => () => {
        hide();
        resolve(index);
      };
      show(message, [], { label: "Cancel", act: answer(-1) });
      choices.replaceChildren(...options.map((label, i) => {
        const choice = document.createElement("button");
        choice.type = "button";
        choice.textContent = label;
        choice.addEventListener("click", answer(i));
        return choice;
      }));
      choices.hidden = false;
    });
  }
  return { note, show, hide, choose };
}
