// Showing a picture: decode into the hidden page, fade out, flip, fade in and
// scroll a large picture in to its bottom-right corner.
#include <cstring>

#include "base/data_area.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "present/picture_show.h"
#include "present_fixture.h"

namespace {

// Runs ShowPicture and LoadPicture on a simulated machine and checks the pages, palettes, console
// text and frame count they leave. A table gives picture sizes with the scroll steps and final
// view expected, and one parameterised test plays its rows with SoftScroll off and on. The other
// tests cover the moment of the flip, a picture that is absent, one smaller than the screen, and
// loading without showing. Setting the pages, palette and level comes before the call, since the
// checks compare against that starting state.
struct ShowCase {
  const char* Name;
  int Width, Height;
  int Steps;               // scroll-in steps, one retrace each
  int Column, Line;        // picture point at the view's top-left corner afterwards
};

const ShowCase ShowCases[] = {
    {"fits", 640, 400, 0, 0, 0},
    {"small", 320, 200, 0, 0, 0},
    {"tall", 640, 480, 5, 0, 80},
    {"large", 1120, 750, 22 + 30, 30, 352},
    {"odd_width", 650, 400, 0, 0, 0},      // the right 10 pixels never show
    {"narrow_tall", 600, 480, 5, 0, 80},   // no horizontal step
    {"odd_height", 640, 410, 1, 0, 16},    // the last step passes the bottom edge
    {"wide_short", 1120, 300, 30, 30, 0},
};

// The int is an index into ShowCases, the bool the value for SoftScroll.
class ShowTest : public PresentTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(ShowTest, FadesFlipsAndScrollsToTheBottomRightCorner) {
  const ShowCase& c = ShowCases[std::get<0>(GetParam())];
  SoftScroll = std::get<1>(GetParam());
  MakePicture("pic", c.Width, c.Height);
  // Page 1 is made the visible one, so page 0 is the hidden page that must receive the picture and
  // be on display at the end.
  GraphicsPage = 1;
  SelectDisplayPage(1);
  SelectDrawPage(1);
  SetCurrentPalette(MenuTestPalette);
  SetPaletteLevel(31);
  ConsoleWrite("old text");
  // Taken after the set-up, so that the difference below counts only the frames ShowPicture uses.
  std::uint64_t start = Host.Frame();

  ShowPicture("pic");

  ASSERT_EQ(LoadResult, 0);
  // The fixed part is 64 frames whatever the size, and each scroll step adds one: "large" takes 64
  // + 52 = 116.
  EXPECT_EQ(Host.Frame(), start + 64 + c.Steps);
  EXPECT_EQ(GraphicsPage, 0);
  EXPECT_EQ(Machine().DisplayPage, 0);
  EXPECT_EQ(Machine().DrawPage, 0);
  EXPECT_EQ(0, std::memcmp(CurrentPalette, PicturePalette, 48));
  EXPECT_EQ(HardwarePalette(), Scaled(PicturePalette, 31));
  EXPECT_EQ(RowText(1), "");
  EXPECT_TRUE(ViewShows(c.Column, c.Line, c.Width, c.Height));
}

// The range follows the size of the table, so a new row is run without a change here. Eight rows
// and two scroll kinds give 16 tests.
INSTANTIATE_TEST_SUITE_P(BothScrolls, ShowTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(ShowCases))), ::testing::Bool()),
                         [](const auto& info) {
                           // GoogleTest needs unique names without spaces or punctuation, so a
                           // row's Name must keep to letters, digits and underscores, as in
                           // "large_soft".
                           return std::string(ShowCases[std::get<0>(info.param)].Name) +
                                  (std::get<1>(info.param) ? "_soft" : "_firmware");
                         });

using ShowPictureTest = PresentTest;

// The old palette fades out before the flip; the picture appears only at black.
TEST_F(ShowPictureTest, FlipsWhileThePaletteIsBlack) {
  MakePicture("pic", 640, 400);
  SetCurrentPalette(MenuTestPalette);
  SetPaletteLevel(31);
  bool flippedInLight = false;
  // Looks at the machine on port reads while ShowPicture runs. The flag is set but not cleared, so
  // a single sighting of page 0 under the full old palette fails the test.
  Host.OnPortRead = [&] {
    if (Machine().DisplayPage == 0 && HardwarePalette() == Scaled(MenuTestPalette, 31)) flippedInLight = true;
  };
  GraphicsPage = 1;
  SelectDisplayPage(1);
  ShowPicture("pic");
  // The hook refers to a local variable, so it is taken off before that variable goes away.
  Host.OnPortRead = nullptr;
  EXPECT_FALSE(flippedInLight);
  EXPECT_EQ(Machine().DisplayPage, 0);
}

TEST_F(ShowPictureTest, MissingPictureChangesNothing) {
  GraphicsPage = 0;
  SelectDisplayPage(0);
  SelectDrawPage(0);
  FillPage(0, Pattern);
  SetCurrentPalette(MenuTestPalette);
  SetPaletteLevel(31);
  ConsoleWrite("menu label");
  std::uint64_t start = Host.Frame();

  ShowPicture("absent");

  EXPECT_NE(LoadResult, 0);
  // No frame may pass: the load has to fail before the fade out starts.
  EXPECT_EQ(Host.Frame(), start);
  EXPECT_EQ(GraphicsPage, 0);
  EXPECT_EQ(Machine().DisplayPage, 0);
  EXPECT_EQ(Machine().DrawPage, 0);
  EXPECT_EQ(RowText(1), "menu label");
  EXPECT_EQ(0, std::memcmp(CurrentPalette, MenuTestPalette, 48));
  EXPECT_EQ(HardwarePalette(), Scaled(MenuTestPalette, 31));
  EXPECT_TRUE(ViewShows(0, 0, 640, 400));
}

TEST_F(ShowPictureTest, SmallerPictureLeavesTheRestOfTheHiddenPage) {
  MakePicture("pic", 320, 200);
  FillPage(0, [](int, int) { return 5; });
  ShowPicture("pic");
  ASSERT_EQ(LoadResult, 0);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      // The picture covers x 0 to 319 and y 0 to 199. Outside it the earlier fill of 5 must show,
      // because the hidden page is not cleared before drawing.
      ASSERT_EQ(ShownPixel(x, y), x < 320 && y < 200 ? Pattern(x, y) : 5) << x << ", " << y;
    }
  }
}

TEST_F(ShowPictureTest, LoadPictureDrawsOnTheDrawingPageOnly) {
  MakePicture("pic", 640, 400);
  SelectDrawPage(1);
  SelectDisplayPage(0);
  LoadPicture("pic");
  ASSERT_EQ(LoadResult, 0);
  EXPECT_EQ(Machine().DisplayPage, 0);
  EXPECT_EQ(HardwarePalette(), Scaled(PicturePalette, 0)) << "the palette is left to the fades";
  // Every seventh line is enough of a sample and keeps the pixel loop short.
  for (int y = 0; y < ScreenHeight; y += 7) {
    for (int x = 0; x < ScreenWidth; ++x) {
      ASSERT_EQ(PagePixel(1, x, y), Pattern(x, y));
      ASSERT_EQ(PagePixel(0, x, y), 0);
    }
  }
}

}  // namespace
