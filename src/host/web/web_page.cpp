// The JavaScript side of the web host's page interface. The page's own code
// (page/*.js) keeps the input queue and the next run in `PxavuPage`.
#include "host/web/web_page.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

EM_JS(double, JsNow, (), { return performance.now(); });

// The frame stays where the program keeps it; the page reads it when it
// shows it.
EM_JS(void, JsDraw, (const std::uint8_t* rgba, int pointerShown, int pointerX, int pointerY, double retrace,
                     double lag, int now), {
  PxavuPage.draw(rgba, pointerShown ? [pointerX, pointerY] : null, retrace, lag, now !== 0);
});

// HEAP32 counts in 4-byte units, hence the shift: byte address 1024 is index 256. The "| 0" makes
// whole numbers of what the page gives, so a true in the third place arrives as 1.
EM_JS(void, JsArea, (int* fields), {
  var area = PxavuPage.area();
  for (var i = 0; i < 3; ++i) HEAP32[(fields >> 2) + i] = area[i] | 0;
});

EM_JS(void, JsPlaceScreen, (int x, int y, int width, int height, int stepWidth, int stepHeight, int smooth), {
  PxavuPage.placeScreen(x, y, width, height, stepWidth, stepHeight, smooth !== 0);
});

// The page's event is an array: the kind first, then up to four values. A value left out becomes
// 0, so a button event that should leave the pointer where it is has to carry a negative C itself.
// On an empty queue the fields stay untouched.
EM_JS(int, JsPeekEvent, (int* fields), {
  var event = PxavuPage.events[0];
  if (!event) return 0;
  for (var i = 0; i < 4; ++i) HEAP32[(fields >> 2) + i] = event[i + 1] | 0;
  return event[0];
});

EM_JS(void, JsDropEvent, (), { PxavuPage.events.shift(); });

// UTF8ToString makes a JavaScript string during the call, so the C string need not outlive it. The
// calls below that pass text rely on the same.
EM_JS(void, JsNote, (const char* text), { PxavuPage.note(UTF8ToString(text)); });

EM_JS(void, JsFileWritten, (const char* path), { PxavuPage.fileWritten(UTF8ToString(path)); });

EM_JS(void, JsDownload, (const char* path, const char* name), {
  PxavuPage.download(UTF8ToString(path), UTF8ToString(name));
});

EM_JS(void, JsSnapped, (const char* name), { PxavuPage.snapped(UTF8ToString(name)); });

EM_JS(void, JsProgramEnded, (int code), { PxavuPage.programEnded(code); });

// The C++ stack stays suspended until the page calls resolve; a resolve that never comes leaves
// the program asleep.
EM_ASYNC_JS(void, JsYield, (), { await new Promise(function (resolve) { PxavuPage.yieldSoon(resolve); }); });

EM_ASYNC_JS(void, JsSleep, (int milliseconds, int untilInput), {
  await new Promise(function (resolve) { PxavuPage.sleepFor(milliseconds, resolve, untilInput); });
});

// The next run as lines: mode, folder, name, script path.
EM_ASYNC_JS(char*, JsWaitForRun, (), {
  var text = await PxavuPage.nextRun();
  var length = lengthBytesUTF8(text) + 1;
  var bytes = _malloc(length);
  stringToUTF8(text, bytes, length);
  return bytes;
});

// Returns the line at start without its newline and moves start past it: in "view\n/a\nb" the
// first call gives "view" and leaves start at 5. The last line needs no newline, and is empty when
// start equals the text's size.
std::string Line(const std::string& text, std::size_t& start) {
  std::size_t end = text.find('\n', start);
  if (end == std::string::npos) end = text.size();
  std::string line = text.substr(start, end - start);
  start = end + 1;
  return line;
}

}  // namespace

// performance.now() counts milliseconds with a fraction; the cast drops what is below a
// microsecond, so 12.3456 ms becomes 12345.
std::uint64_t PageMicroseconds() { return static_cast<std::uint64_t>(JsNow() * 1000.0); }

void PageSleep(int milliseconds) { JsSleep(milliseconds, 0); }

void PageSleepUntilInput(int milliseconds) { JsSleep(milliseconds, 1); }

void PageYield() { JsYield(); }

void PageDraw(const PageFrame& frame) {
  // The retrace count crosses as a double, JavaScript's own number type, exact up to 2^53.
  JsDraw(frame.Rgba, frame.PointerShown ? 1 : 0, frame.PointerX, frame.PointerY, static_cast<double>(frame.Retrace),
         frame.LagSeconds, frame.Now ? 1 : 0);
}

PageArea PageAreaNow() {
  int fields[3] = {};
  JsArea(fields);
  return {fields[0], fields[1], fields[2] != 0};
}

void PagePlaceScreen(const ScreenBox& box, const ScaleSteps& steps) {
  JsPlaceScreen(box.X, box.Y, box.Width, box.Height, steps.Width, steps.Height, steps.Smooth ? 1 : 0);
}

PageEvent PagePeekEvent() {
  // Zeroed because JsPeekEvent writes nothing when the queue is empty.
  int fields[4] = {};
  PageEvent event;
  // The page's number is cast as it stands, so the values of PageEventKind must agree with those
  // the page queues; 0 for an empty queue is None.
  event.Kind = static_cast<PageEventKind>(JsPeekEvent(fields));
  event.A = fields[0];
  event.B = fields[1];
  event.C = fields[2];
  event.D = fields[3];
  return event;
}

// WebHost::PumpEvents calls this before it handles the event: a Stop leaves by an exception and
// would otherwise still be first in the queue.
void PageDropEvent() { JsDropEvent(); }

void PageNote(const std::string& text) { JsNote(text.c_str()); }

void PageFileWritten(const std::string& path) { JsFileWritten(path.c_str()); }

void PageDownload(const std::string& path, const std::string& name) { JsDownload(path.c_str(), name.c_str()); }

void PageSnapped(const std::string& name) { JsSnapped(name.c_str()); }

void PageProgramEnded(int code) { JsProgramEnded(code); }

PageRun PageWaitForRun() {
  char* bytes = JsWaitForRun();
  std::string text = bytes != nullptr ? bytes : "";
  // JsWaitForRun allocated the buffer with the module's malloc and leaves it to the caller; text
  // holds its own copy by now.
  std::free(bytes);
  std::size_t start = 0;
  PageRun run;
  std::string mode = Line(text, start);
  // A mode that is none of the three words, an empty one included, runs as Real.
  run.Mode = mode == "script" ? PageRunMode::Script : mode == "container" ? PageRunMode::Container
             : mode == "view" ? PageRunMode::View : PageRunMode::Real;
  // These reads follow the order of the lines in the text, since each moves start on to the next.
  run.Folder = Line(text, start);
  run.Name = Line(text, start);
  run.ScriptPath = Line(text, start);
  return run;
}
