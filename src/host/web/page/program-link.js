// The page's side of the program's host (src/host/web/web_page.cpp): the
// queue of input events the host reads, the sleeps it takes while the
// program only polls, and the runs it asks for, one after another.

export const EventKind = {
  MatrixKey: 1, CodeKey: 2, PointerMove: 3, Button: 4, Drag: 5,
  FocusLost: 6, AreaSize: 7, Screenshot: 8, Stop: 9,
};

export function createLink(page) {
  let inputSleep = null;   // a sleep that input ends early: the program only polls its input
  let pendingRun = null;   // the text of the next run, until the program asks for it
  let runWaiter = null;    // resolves the program's wait for a run
  let idleWaiters = [];    // resolved when the program next waits for a run
  let endedHandler = () => {};

  page.events = [];
  page.running = false;
  page.exitCode = null;    // the last run's exit code

  // A message to the page itself: the program goes on as soon as the page
  // has handled its events, without the floor of a timer (a timer set from
  // a timer's callback waits 4 ms at the least once such timers nest, so
  // shorter sleeps set theirs from a message).
  const wakeChannel = new MessageChannel();
  const wakers = [];
  wakeChannel.port1.onmessage = () => {
    const wake = wakers.shift();
    if (wake) wake();
  };
  page.yieldSoon = (resolve) => {
    wakers.push(resolve);
    wakeChannel.port2.postMessage(0);
  };
  const TimerFloor = 4;
  page.sleepFor = (milliseconds, resolve, untilInput) => {
    const sleep = () => {
      const asleep = { resolve };
      asleep.timer = setTimeout(() => wake(asleep), milliseconds);
      if (untilInput) inputSleep = asleep;
    };
    if (milliseconds > TimerFloor) sleep();
    else page.yieldSoon(sleep);
  };
  function wake(sleep) {
    if (inputSleep === sleep) inputSleep = null;
    clearTimeout(sleep.timer);
    sleep.resolve();
  }

  function push(kind, a, b, c, d) {
    page.events.push([kind, a | 0, b | 0, c | 0, d | 0]);
    if (inputSleep) wake(inputSleep);
  }

  function beginRun(text) {
    page.running = true;
    page.exitCode = null;
    page.events.length = 0;  // what was meant for the run before
    return text;
  }
  page.nextRun = () => {
    const waiting = idleWaiters;
    idleWaiters = [];
    waiting.forEach((resolve) => resolve());
    if (pendingRun !== null) {
      const text = pendingRun;
      pendingRun = null;
      return Promise.resolve(beginRun(text));
    }
    return new Promise((resolve) => { runWaiter = resolve; });
  };
  page.programEnded = (code) => {
    page.exitCode = code;
    page.running = false;
    endedHandler(code);
  };

  return {
    push,
    // Starts a run: "real" or "script", the folder, the list file, the script.
    offerRun(mode, folder, list, script) {
      const text = [mode, folder, list, script || ""].join("\n");
      if (runWaiter) {
        const resolve = runWaiter;
        runWaiter = null;
        resolve(beginRun(text));
      } else {
        pendingRun = text;
      }
    },
    // Resolves once the program waits for a run: the run going is ended, and
    // one offered but not begun is dropped.
    stop() {
      pendingRun = null;
      if (runWaiter) return Promise.resolve();
      const idle = new Promise((resolve) => idleWaiters.push(resolve));
      if (page.running) push(EventKind.Stop);
      return idle;
    },
    onEnded(handler) { endedHandler = handler; },
  };
}
