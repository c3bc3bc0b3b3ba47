// The screen primitives: retrace wait, palette levels, fades and the four
// 16-step scrolls in their firmware and software forms.
#include <cstdlib>
#include <cstring>

#include "base/data_area.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "present/picture_show.h"
#include "present_fixture.h"

namespace {

using PrimitivesTest = PresentTest;

struct LevelCase {
  std::uint8_t Component;
  std::uint16_t Level;
  int Expected;
};

TEST_F(PrimitivesTest, PaletteLevelScalesEveryComponentAndTruncates) {
  const LevelCase cases[] = {
      {0xF0, 15, 0x74}, {0xF0, 16, 0x7B}, {0x70, 15, 0x36}, {0xFF, 31, 0xFF},
      {0xFF, 0, 0x00},  {0x01, 30, 0x00}, {0xFF, 30, 0xF6}, {0x10, 2, 0x01},
  };
  for (const LevelCase& c : cases) {
    std::memset(CurrentPalette, c.Component, sizeof CurrentPalette);
    SetPaletteLevel(c.Level);
    for (int e = 0; e < 16; ++e) {
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(Machine().Palette[e][k], c.Expected)
            << "component " << int(c.Component) << " level " << c.Level << " entry " << e;
      }
    }
  }
}

TEST_F(PrimitivesTest, FullLevelSendsEachEntryAndComponentInPlace) {
  SetCurrentPalette(PicturePalette);
  SetPaletteLevel(31);
  EXPECT_EQ(HardwarePalette(), Scaled(PicturePalette, 31));
  EXPECT_EQ(0, std::memcmp(CurrentPalette, PicturePalette, 48));
}

// Starting just inside a retrace, the level must wait for the next one and
// send nothing before that wait ends.
TEST_F(PrimitivesTest, AllEntriesAreSentAfterOneRetrace) {
  WaitVSync();
  std::uint64_t start = Host.Frame();
  SetCurrentPalette(PicturePalette);
  bool sentEarly = false;
  Host.OnPortRead = [&] {
    for (int e = 0; e < 16; ++e) {
      for (int k = 0; k < 3; ++k) sentEarly = sentEarly || Machine().Palette[e][k] != 0;
    }
  };
  SetPaletteLevel(31);
  Host.OnPortRead = nullptr;
  EXPECT_FALSE(sentEarly);
  EXPECT_EQ(Host.Frame(), start + 1);
  EXPECT_GE(Host.Now() % TicksPerFrame, TicksPerFrame - RetraceTicks) << "not sent during the retrace";
  EXPECT_EQ(HardwarePalette(), Scaled(PicturePalette, 31));
}

TEST_F(PrimitivesTest, WaitVSyncReturnsAtTheStartOfTheNextRetrace) {
  for (int i = 0; i < 3; ++i) {
    std::uint64_t before = Host.Frame();
    WaitVSync();
    EXPECT_EQ(Host.Frame(), before + 1);
    EXPECT_LT(Host.Now() % TicksPerFrame - (TicksPerFrame - RetraceTicks), 2 * Host.TicksPerPoll);
  }
}

struct FadeCase {
  const char* Name;
  void (*Fade)();
  int LevelBefore;
  int FirstLevel, LastLevel;
};

// A fade goes through its levels one per retrace: a fade-in always from
// black; a fade-out from the level on the screen (a dimmed screen does not
// flash up to full first), and from black, as at start-up, all 32 levels.
TEST_F(PrimitivesTest, FadesRunThroughTheirLevelsOnePerRetrace) {
  const FadeCase cases[] = {
      {"in after full", FadeIn, 31, 0, 31},
      {"in after half", FadeIn, 15, 0, 31},
      {"out after full", FadeOut, 31, 31, 0},
      {"out after black", FadeOut, 0, 31, 0},
      {"out after half", FadeOut, 16, 16, 0},
  };
  SetCurrentPalette(PicturePalette);
  for (const FadeCase& c : cases) {
    SetPaletteLevel(static_cast<std::uint16_t>(c.LevelBefore));
    std::vector<std::vector<int>> seen{HardwarePalette()};
    Host.OnPortRead = [&] {
      if (HardwarePalette() != seen.back()) seen.push_back(HardwarePalette());
    };
    std::uint64_t start = Host.Frame();
    c.Fade();
    Host.OnPortRead = nullptr;
    if (HardwarePalette() != seen.back()) seen.push_back(HardwarePalette());

    std::vector<std::vector<int>> expected{Scaled(PicturePalette, c.LevelBefore)};
    int step = c.FirstLevel < c.LastLevel ? 1 : -1;
    for (int level = c.FirstLevel; level != c.LastLevel + step; level += step) {
      if (Scaled(PicturePalette, level) != expected.back()) expected.push_back(Scaled(PicturePalette, level));
    }
    EXPECT_EQ(seen, expected) << c.Name;
    EXPECT_EQ(Host.Frame(), start + std::abs(c.FirstLevel - c.LastLevel) + 1) << c.Name;
  }
}

TEST_F(PrimitivesTest, PagesAndTextScreen) {
  SelectDrawPage(1);
  SelectDisplayPage(0);
  EXPECT_EQ(Machine().DrawPage, 1);
  EXPECT_EQ(Machine().DisplayPage, 0);
  ConsoleWrite("visible");
  EXPECT_EQ(RowText(1), "visible");
  ClearTextScreen();
  EXPECT_EQ(RowText(1), "");
}

struct ScrollCase {
  const char* Name;
  void (*Scroll)();
  int Dx, Dy;  // the screen then shows old screen point (x + Dx, y + Dy)
};

const ScrollCase ScrollCases[] = {
    {"up", ScrollUp16, 0, 16},
    {"down", ScrollDown16, 0, -16},
    {"left", ScrollLeft16, 16, 0},
    {"right", ScrollRight16, -16, 0},
};

class ScrollTest : public PresentTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

// Both forms show the moved picture everywhere but the uncovered band, and
// leave the other page alone.
TEST_P(ScrollTest, MovesTheShownPictureBySixteen) {
  const ScrollCase& c = ScrollCases[std::get<0>(GetParam())];
  SoftScroll = std::get<1>(GetParam());
  FillPage(0, Pattern);
  FillPage(1, [](int x, int y) { return (x * 3 + y) & 15; });
  SelectDrawPage(0);
  SelectDisplayPage(0);
  c.Scroll();
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      int ox = x + c.Dx, oy = y + c.Dy;
      if (ox < 0 || ox >= ScreenWidth || oy < 0 || oy >= ScreenHeight) continue;
      ASSERT_EQ(ShownPixel(x, y), Pattern(ox, oy)) << c.Name << " at " << x << ", " << y;
    }
  }
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(PagePixel(1, x, y), (x * 3 + y) & 15) << c.Name;
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, ScrollTest, ::testing::Combine(::testing::Range(0, 4), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(ScrollCases[std::get<0>(info.param)].Name) +
                                  (std::get<1>(info.param) ? "_soft" : "_firmware");
                         });

}  // namespace
