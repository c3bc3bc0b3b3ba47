// Panning: the user moves the 640x400 view over a larger picture with the
// pointer's motion, its buttons or the cursor keys, one 16-line or 16-pixel
// strip at a time.
#include "present/pan.h"

#include "base/data_area.h"
#include "base/input.h"
#include "machine/machine.h"
#include "pi/pi_decoder.h"
#include "pi/picture_output.h"
#include "present/picture_show.h"

namespace {

constexpr int Step = 16;
constexpr std::int16_t LeftButton = 1, RightButton = 2, BothButtons = 3;

struct PanView {
  int LastColumn, LastLine;
  int Column, Line;
};

// The view's range. The last line is rounded up to the next multiple of 16,
// where the scroll-in leaves a picture whose height is not 400 plus a
// multiple of 16; the strip draws show colour 0 below the picture's end.
PanView StartView(const CodecWorkArea& area) {
  PanView view{};
  view.LastColumn = (static_cast<int>(area.Width) - ScreenWidth) / Step;
  int extraLines = static_cast<int>(area.Height) - ScreenHeight;
  view.LastLine = extraLines > 0 ? (extraLines + Step - 1) / Step * Step : extraLines;
  view.Column = view.LastColumn > 0 ? view.LastColumn : 0;
  view.Line = view.LastLine > 0 ? view.LastLine : 0;
  return view;
}

void PanVertical(PanView& view, std::uint16_t flags, int my) {
  bool up = PointerButtons == RightButton || (flags & InputUp) != 0 || my < 0;
  bool down = PointerButtons == LeftButton || (flags & InputDown) != 0 || my > 0;
  if (up && view.Line > 0) {
    do {
      view.Line -= Step;
      ScrollDown16();
      DrawRowStrip(static_cast<std::uint16_t>(view.Column), static_cast<std::uint16_t>(view.Line), 0, 0);
      my += Step;
    } while (my < 0 && view.Line != 0);
  } else if (down && view.Line < view.LastLine) {
    do {
      ScrollUp16();
      DrawRowStrip(static_cast<std::uint16_t>(view.Column), static_cast<std::uint16_t>(view.Line + ScreenHeight),
                   0, ScreenHeight - Step);
      view.Line += Step;
      my -= Step;
    } while (my > 0 && view.Line != view.LastLine);
  }
}

void PanHorizontal(PanView& view, std::uint16_t flags, int mx) {
  bool left = PointerButtons == LeftButton || (flags & InputLeft) != 0 || mx < 0;
  bool right = PointerButtons == RightButton || (flags & InputRight) != 0 || mx > 0;
  if (left && view.Column > 0) {
    do {
      --view.Column;
      ScrollRight16();
      DrawColumnStrip(static_cast<std::uint16_t>(view.Column), static_cast<std::uint16_t>(view.Line), 0, 0);
      mx += Step;
    } while (mx < 0 && view.Column != 0);
  } else if (right && view.Column < view.LastColumn) {
    do {
      ScrollLeft16();
      DrawColumnStrip(static_cast<std::uint16_t>(view.Column + 40), static_cast<std::uint16_t>(view.Line),
                      ScreenWidth - Step, 0);
      ++view.Column;
      mx -= Step;
    } while (mx > 0 && view.Column != view.LastColumn);
  }
}

}  // namespace

void PanPicture() {
  PanView view = StartView(LastCodecArea());
  std::int16_t mx = 0, my = 0;
  ReadPointerMotion(mx, my);
  if (view.LastColumn <= 0 && view.LastLine <= 0) {
    WaitForInput();
    return;
  }
  for (;;) {
    std::uint16_t flags = PollViewerFlags();
    ReadPointer();
    ReadPointerMotion(mx, my);
    if (view.LastLine > 0) PanVertical(view, flags, my);
    if (view.LastColumn > 0) PanHorizontal(view, flags, mx);
    WaitVSync();
    if (PointerButtons == BothButtons || flags > 15) return;
  }
}
