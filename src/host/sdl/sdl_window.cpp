// The window host's display: the window, the scaled and letterboxed screen,
// frames drawn only when what they show has changed, fullscreen and
// screenshots.
#include "host/sdl/sdl_window.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "host/shared/installed_data.h"
#include "host/shared/pointer_arrow.h"
#include "host/shared/screen_snapshot.h"
#include "host/shared/unifont.h"
#include "machine/screen_render.h"

SdlHost::SdlHost(const HostOptions& options)
    : options_(options), frame_(ScreenWidth * ScreenHeight * 3), shown_(1) {
  clock_.Frequency = SDL_GetPerformanceFrequency();
  clock_.Start = SDL_GetPerformanceCounter();
  frameCounts_ = CountsFromTicks(TicksPerFrame, clock_.Frequency);
  for (const auto& [letter, directory] : options.Drives) MapDrive(letter, directory);
  FailWrite(options.FailWrite, options.ShortWrite);
  Mount(options.Collection);
  TrustHandlers(options.TrustHandlers);
  AddInstalledFiles(*this);
}

SdlHost::~SdlHost() {
  if (prompt_ != nullptr) SDL_DestroyTexture(prompt_);
  if (notice_ != nullptr) SDL_DestroyTexture(notice_);
  if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlHost::OpenWindow(const std::string& listName, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  ScreenBox size = WindowSize();
  // Hidden until the renderer is made: a renderer may replace the window it
  // is given, and the desktop should see only the one that stays.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | (options_.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  title_ = "PXAVU - " + listName;
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.Width,
                             size.Height, flags);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (window_ != nullptr && renderer_ == nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  SDL_RendererInfo info;
  softwareRenderer_ = renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                      (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                 ScreenWidth, ScreenHeight);
  }
  if (texture_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_ShowWindow(window_);
  SDL_ShowCursor(SDL_DISABLE);
  Present();
  return true;
}

// The window's size: without --scale as large as fits most of the desktop
// (OpeningWindowSize); with it that whole factor, or, where it does not fit,
// the largest that does, and standard error says so.
ScreenBox SdlHost::WindowSize() {
  SDL_Rect usable;
  bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  int height = ShownHeight(options_.Aspect);
  if (options_.Scale <= 0) {
    return known ? OpeningWindowSize(usable.w, usable.h, options_.Aspect, options_.WholeScale)
                 : ScreenBox{0, 0, ScreenWidth, height};
  }
  int scale = options_.Scale;
  int largest = known ? LargestScale(usable.w, usable.h, options_.Aspect) : scale;
  if (scale > largest) {
    WriteStderr("pxavu: --scale " + std::to_string(scale) + " does not fit the desktop (" +
                std::to_string(usable.w) + "x" + std::to_string(usable.h) + "); using " +
                std::to_string(largest) + "\n");
    scale = largest;
  }
  return ScreenBox{0, 0, ScreenWidth * scale, height * scale};
}

// The frame is drawn once the retrace has ended, at the program's next poll:
// the program makes its palette changes during the retrace, and they belong
// in this frame. A frame still waiting when the next retrace begins is drawn
// at once.
void SdlHost::FrameReady(std::uint64_t) {
  if (window_ == nullptr) return;
  bool inRetrace = InRetrace(ClockTicks(clock_, SDL_GetPerformanceCounter()));
  if (framePending_ || !inRetrace) ShowFrame();
  framePending_ = inRetrace;
}

void SdlHost::ShowFrame() {
  framePending_ = false;
  EndNoticeWhenDue();
  FollowProgramPointer();
  if (redraw_ || ScreenChangedSince(shown_[0])) Present();
}

// Renders the screen, lays the arrow over it and shows it in the letterbox,
// with the notice, if any, over that, and the handler question over all.
void SdlHost::Present() {
  const MachineState& machine = Machine();
  RenderScreen(frame_.data(), UnifontGlyph);
  if (machine.PointerShown) DrawPointerArrow(frame_.data(), machine.PointerX, machine.PointerY);
  SDL_UpdateTexture(texture_, nullptr, frame_.data(), ScreenWidth * 3);
  ScreenBox box = CurrentBox();
  DrawScreen(box);
  DrawNotice(box);
  if (prompt_ != nullptr) {
    SDL_Rect destination = {box.X, box.Y, box.Width, box.Height};
    SDL_RenderCopy(renderer_, prompt_, nullptr, &destination);
  }
  SDL_RenderPresent(renderer_);
  KeepShownFrame(shown_[0]);
  redraw_ = false;
}

void SdlHost::ToggleFullscreen() {
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_ = true;
}

namespace {

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// "pxavu-YYYYMMDD-HHMMSS.png", with "-2", "-3" ... when that name is taken.
std::string ScreenshotName() {
  std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  char stem[32];
  std::strftime(stem, sizeof stem, "pxavu-%Y%m%d-%H%M%S", &local);
  std::string name = std::string(stem) + ".png";
  for (int n = 2; FileExists(name) && n < 1000; ++n) name = std::string(stem) + "-" + std::to_string(n) + ".png";
  return name;
}

}  // namespace

void SdlHost::SaveScreenshot() {
  std::string name = ScreenshotName();
  bool saved = WriteScreenSnapshot(name);
  ShowNotice((saved ? "saved " : "could not save ") + name);
}

void SdlHost::SetTitle(const std::string& note) {
  std::string title = note.empty() ? title_ : title_ + " - " + note;
  SDL_SetWindowTitle(window_, title.c_str());
}
