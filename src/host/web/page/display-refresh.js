// The display's refresh as the animation frames show it: the time of the
// last one and the period, for the host's clock to keep step with while
// the display runs at about 60 Hz.

const SixtyHertz = 1000 / 60;
const Tolerance = 0.3;      // milliseconds of period that still count as 60 Hz
const IntervalsNeeded = 8;  // before the period is trusted

export function createRefreshClock() {
  let last = null, period = SixtyHertz, intervals = 0;
  return {
    // An animation frame began at time.
    tick(time) {
      if (last !== null) {
        const interval = time - last;
        if (interval > 12 && interval < 22) {
          period += (interval - period) / 16;
          ++intervals;
        } else if (interval < 12) {
          intervals = 0;  // a faster display: the clock is left alone
        }
      }
      last = time;
    },
    // The frames stopped: what comes next starts afresh.
    pause() {
      last = null;
      intervals = 0;
    },
    // [last refresh, period] while the display runs at 60 Hz, else null.
    sixtyHertz() {
      if (intervals < IntervalsNeeded || performance.now() - last > 3 * period) return null;
      return Math.abs(period - SixtyHertz) < Tolerance ? [last, period] : null;
    },
  };
}
