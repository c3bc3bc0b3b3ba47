// The window host's view: the screen scaled into the letterbox in two steps
// (whole factors, then one smooth step), and the notice laid over it.
#include <algorithm>

#include "host/sdl/sdl_window.h"
#include "host/shared/notice_image.h"

namespace {

constexpr int NoticeSeconds = 2;
// The largest box SDL's software renderer smooths within a frame to spare
// (1920x1200; at 2560x1440 it takes 16 ms a frame, at 3840x2160 40 ms).
constexpr long SoftwareSmoothPixels = 1920L * 1200;
constexpr int NoticeMargin = 8;  // screen pixels from the box's lower left corner

}  // namespace

ScreenBox SdlHost::CurrentBox() const {
  int width = ScreenWidth, height = ScreenHeight;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  return FitScreen(width, height, options_.Aspect, options_.WholeScale);
}

// Pixels repeated by whole factors into the intermediate texture, which is
// then stretched smoothly to the box; a box of whole factors is drawn in one
// sharp step. Without render targets, or where rendering in software would
// be too slow, the screen is stretched in one (nearest-neighbour) step.
void SdlHost::DrawScreen(const ScreenBox& box) {
  SDL_Rect destination = {box.X, box.Y, box.Width, box.Height};
  ScaleSteps steps = StepsTo(box);
  bool affordable = !softwareRenderer_ || static_cast<long>(box.Width) * box.Height <= SoftwareSmoothPixels;
  bool twoSteps = steps.Smooth && affordable && PrepareSharpStep(steps);
  if (twoSteps) {
    SDL_SetRenderTarget(renderer_, sharp_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, twoSteps ? sharp_ : texture_, nullptr, &destination);
}

bool SdlHost::PrepareSharpStep(const ScaleSteps& steps) {
  if (sharp_ != nullptr && sharpWidth_ == steps.Width && sharpHeight_ == steps.Height) return true;
  if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
  sharp_ = nullptr;
  if (!SDL_RenderTargetSupported(renderer_)) return false;
  sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, steps.Width,
                             steps.Height);
  if (sharp_ == nullptr) return false;
  SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
  sharpWidth_ = steps.Width;
  sharpHeight_ = steps.Height;
  return true;
}

// The notice at the box's lower left corner, each of its pixels as large as
// a screen pixel (by the whole factor of the box's height).
void SdlHost::DrawNotice(const ScreenBox& box) {
  if (notice_ == nullptr) return;
  int scale = std::max(box.Height / ScreenHeight, 1);
  SDL_Rect place = {box.X + NoticeMargin * scale, box.Y + box.Height - (NoticeMargin + noticeHeight_) * scale,
                    noticeWidth_ * scale, noticeHeight_ * scale};
  SDL_RenderCopy(renderer_, notice_, nullptr, &place);
}

// Says the note in the title and, for two seconds (or while held), over the
// picture.
void SdlHost::ShowNotice(const std::string& note, bool held) {
  SetTitle(note);
  NoticeImage image = DrawNoticeImage(note);
  if (notice_ != nullptr) SDL_DestroyTexture(notice_);
  notice_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.Width,
                              image.Height);
  if (notice_ != nullptr) {
    SDL_UpdateTexture(notice_, nullptr, image.Pixels.data(), image.Width * 4);
    SDL_SetTextureBlendMode(notice_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(notice_, SDL_ScaleModeNearest);
  }
  noticeWidth_ = image.Width;
  noticeHeight_ = image.Height;
  noticeEndsAt_ = SDL_GetPerformanceCounter() + NoticeSeconds * clock_.Frequency;
  noticeHeld_ = held;
  redraw_ = true;
}

void SdlHost::EndNoticeWhenDue() {
  if (noticeHeld_ || noticeEndsAt_ == 0 || SDL_GetPerformanceCounter() < noticeEndsAt_) return;
  EndNotice();
}

void SdlHost::EndNotice() {
  noticeEndsAt_ = 0;
  noticeHeld_ = false;
  if (notice_ != nullptr) SDL_DestroyTexture(notice_);
  notice_ = nullptr;
  SetTitle("");
  redraw_ = true;
}
