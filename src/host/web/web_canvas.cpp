// The web host's display: the screen in the canvas, drawn only when what it
// shows has changed, placed in the page's screen area by the window's fit
// and scaled in its two steps, a stop's lines on the dimmed screen, and
// screenshots as downloads.
#include <ctime>

#include "host/shared/pointer_arrow.h"
#include "host/shared/screen_snapshot.h"
#include "host/shared/stop_screen.h"
#include "host/shared/unifont.h"
#include "host/web/web_host.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "machine/screen_render.h"

void RgbToRgba(const std::uint8_t* rgb, std::uint8_t* rgba) {
  for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
    rgba[4 * i] = rgb[3 * i];
    rgba[4 * i + 1] = rgb[3 * i + 1];
    rgba[4 * i + 2] = rgb[3 * i + 2];
    rgba[4 * i + 3] = 255;
  }
}

// The frame is drawn once the retrace has ended, at the program's next poll:
// the program makes its palette changes during the retrace, and they belong
// in this frame. A frame still waiting when the next retrace begins is drawn
// at once.
void WebHost::FrameReady(std::uint64_t frame) {
  bool inRetrace = InRetrace(ClockTicks(clock_, PageMicroseconds()));
  if (!inRetrace) retrace_ = frame;
  if (framePending_ || !inRetrace) ShowFrame();
  framePending_ = inRetrace;
  retrace_ = frame;
}

void WebHost::ShowFrame() {
  framePending_ = false;
  if (redraw_ || ScreenChangedSince(shown_[0])) Present();
}

// Renders the screen, lays the arrow over it and hands it to the canvas.
void WebHost::Present() {
  const MachineState& machine = Machine();
  RenderScreen(frame_.data(), UnifontGlyph);
  if (machine.PointerShown) DrawPointerArrow(frame_.data(), machine.PointerX, machine.PointerY);
  RgbToRgba(frame_.data(), rgba_.data());
  PageDraw(PageFrame{rgba_.data(), machine.PointerShown, machine.PointerX, machine.PointerY, retrace_,
                     static_cast<double>(clock_.LagTicks) / TicksPerSecond});
  KeepShownFrame(shown_[0]);
  redraw_ = false;
}

// As large as the area allows, keeping the screen's proportions, as in the
// window.
void WebHost::PlaceScreen() {
  PageArea area = PageAreaNow();
  box_ = FitScreen(area.Width, area.Height, area.Aspect, false);
  PagePlaceScreen(box_, StepsTo(box_));
}

// Before the text layer is up the lines went to standard output, which the
// page shows beside the screen.
void WebHost::IoErrorStopped(std::string_view fileLine) {
  if (!Console().TextLayerActive) return;
  if (!fileLine.empty()) ConsoleWriteBytes(fileLine);
  DimScreenForStop();
  Present();
}

// "pxavu-YYYYMMDD-HHMMSS.png", written into the file system and downloaded.
void WebHost::SaveScreenshot() {
  std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  char name[40];
  std::strftime(name, sizeof name, "pxavu-%Y%m%d-%H%M%S.png", &local);
  std::string path = std::string("/tmp/") + name;
  if (WriteScreenSnapshot(path)) {
    PageDownload(path, name);
  } else {
    PageNote("could not save the screenshot");
  }
}
