// A scripted run in the page (web_script_host.h): the headless host with
// its snapshots drawn into the canvas.
#include "host/web/web_script_host.h"

#include "host/shared/unifont.h"
#include "host/web/web_host.h"
#include "host/web/web_page.h"
#include "machine/machine.h"
#include "machine/screen_render.h"

namespace {

// How long a scripted run keeps the page's thread before letting it go on.
constexpr std::uint64_t YieldMicroseconds = 50'000;

}  // namespace

WebScriptHost::WebScriptHost()
    : frame_(ScreenWidth * ScreenHeight * 3), rgba_(ScreenWidth * ScreenHeight * 4) {}

// The virtual clock does not wait for the page's; now and then the page gets
// the thread so that it stays responsive. The run's timing is unchanged.
void WebScriptHost::FrameReady(std::uint64_t frame) {
  HeadlessHost::FrameReady(frame);
  std::uint64_t now = PageMicroseconds();
  if (now - lastYield_ < YieldMicroseconds) return;
  PageSleep(0);
  lastYield_ = PageMicroseconds();
}

void WebScriptHost::TakeSnapshot(const std::string& name) {
  RenderScreen(frame_.data(), UnifontGlyph);
  RgbToRgba(frame_.data(), rgba_.data());
  PageFrame frame{rgba_.data()};
  frame.Now = true;
  PageDraw(frame);
  PageSnapped(name);
}
