// Panning over a picture larger than the screen: keys, buttons, pointer
// motion, the edges and the ways out.
#include <vector>

#include "base/data_area.h"
#include "base/input.h"
#include "machine/machine.h"
#include "present/pan.h"
#include "present/picture_show.h"
#include "present_fixture.h"

namespace {

// An input change at a pass of the panning loop; pass 0 runs at once, pass n
// after n retraces.
struct Input {
  int Pass;
  std::function<void()> Action;
};

struct PanCase {
  const char* Name;
  int Width, Height;
  std::vector<Input> Script;  // space is pressed after it
  // A column is 16 pixels wide, while Line counts pixels and moves 16 at a time. The bottom is
  // rounded up to a whole step: 750 lines leave 350 beyond the 400 shown, so the view goes down to
  // 352.
  int Column, Line;           // where the view ends
};

// The release takes effect in its own pass: Hold(KeyUp, 1, 2) presses at pass 1, releases at pass
// 3 and so moves the view in passes 1 and 2.
std::vector<Input> Hold(std::uint8_t key, int from, int passes) {
  return {{from, HoldKey(key)}, {from + passes, ReleaseKey(key)}};
}
std::vector<Input> Buttons(std::uint8_t buttons, int from, int passes) {
  return {{from, SetButtons(buttons)}, {from + passes, SetButtons(0)}};
}
// The second script is not shifted, as passes count from the loop's start in both. Up and left
// both held from pass 1 therefore move the view together, and the joined list need not be in pass
// order.
std::vector<Input> Then(std::vector<Input> a, const std::vector<Input>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// 704x496 has columns 0..4 and lines 0..96; 640x480 lines 0..80 only.
const PanCase PanCases[] = {
    {"up_key_one_step_a_pass", 704, 496, Hold(KeyUp, 1, 2), 4, 64},
    {"down_key_at_the_bottom", 704, 496, Hold(KeyDown, 1, 3), 4, 96},
    {"left_key", 704, 496, Hold(KeyLeft, 1, 3), 1, 96},
    {"right_key_at_the_edge", 704, 496, Hold(KeyRight, 1, 3), 4, 96},
    {"keys_stop_at_the_top_left", 704, 496, Then(Hold(KeyUp, 1, 9), Hold(KeyLeft, 1, 9)), 0, 0},
    {"down_and_right_back", 704, 496,
     Then(Then(Hold(KeyUp, 1, 9), Hold(KeyLeft, 1, 9)), Then(Hold(KeyDown, 12, 2), Hold(KeyRight, 12, 3))), 3,
     32},
    {"left_button_moves_down_and_left", 704, 496, Then(Hold(KeyUp, 1, 3), Buttons(1, 5, 2)), 2, 80},
    {"right_button_moves_up_and_right", 704, 496, Then(Hold(KeyLeft, 1, 3), Buttons(2, 5, 2)), 3, 64},
    {"motion_up_40_from_80", 640, 480, {{1, AddMotion(0, -40)}}, 0, 32},
    {"motion_up_40_from_16", 640, 480, Then(Hold(KeyUp, 1, 4), {{6, AddMotion(0, -40)}}), 0, 0},
    {"motion_down_40_stops_at_the_bottom", 640, 480, {{1, AddMotion(0, -40)}, {3, AddMotion(0, 40)}}, 0, 80},
    {"small_motion_one_step", 704, 496, {{1, AddMotion(-3, -1)}}, 3, 80},
    {"motion_left_40", 704, 496, {{1, AddMotion(-40, 0)}}, 1, 96},
    {"motion_left_100_stops_at_0", 704, 496, {{1, AddMotion(-100, 0)}}, 0, 96},
    {"motion_before_panning_is_dropped", 704, 496, {{0, AddMotion(-100, -100)}}, 4, 96},
    {"large_over_all_columns", 1120, 750, Hold(KeyLeft, 1, 40), 0, 352},
    {"tall_has_no_columns", 640, 480, Then(Hold(KeyLeft, 1, 2), Hold(KeyUp, 1, 1)), 0, 64},
    {"narrow_has_no_columns", 600, 480, Then(Hold(KeyRight, 1, 2), Hold(KeyUp, 1, 2)), 0, 48},
    {"short_wide_has_no_lines", 1120, 300, Then(Hold(KeyLeft, 1, 2), Hold(KeyUp, 1, 2)), 28, 0},
    {"odd_height_up", 640, 410, Hold(KeyUp, 1, 3), 0, 0},
    {"odd_height_back_to_the_end", 640, 410, Then(Hold(KeyUp, 1, 3), Hold(KeyDown, 5, 3)), 0, 16},
};

class PanTest : public PresentTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

// The zero pass is the one that starts right away: input given for it
// arrives before the loop's first reads.
void Schedule(TestHost& host, std::uint64_t start, const std::vector<Input>& script) {
  for (const Input& input : script) host.At(start + static_cast<std::uint64_t>(input.Pass), input.Action);
}

TEST_P(PanTest, MovesTheViewStripByStrip) {
  const PanCase& c = PanCases[std::get<0>(GetParam())];
  SoftScroll = std::get<1>(GetParam());
  MakePicture("pic", c.Width, c.Height);
  ShowPicture("pic");
  ASSERT_EQ(LoadResult, 0);
  // Taken once the picture is up, so that passes count from the call of PanPicture and not from
  // the load.
  std::uint64_t start = Host.Frame();
  Schedule(Host, start, c.Script);
  int last = 0;
  // The last entry of a script may not be its latest: tall_has_no_columns has passes 1, 3, 1, 2,
  // so last is 3, space comes at frame 5 and the loop must end at 6.
  for (const Input& input : c.Script) last = std::max(last, input.Pass);
  Host.At(start + last + 2, HoldKey(KeySpace));

  PanPicture();

  EXPECT_EQ(Host.Frame(), start + last + 3) << "space ends the pass it is seen in";
  EXPECT_TRUE(ViewShows(c.Column, c.Line, c.Width, c.Height));
}

INSTANTIATE_TEST_SUITE_P(BothScrolls, PanTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(PanCases))), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(PanCases[std::get<0>(info.param)].Name) +
                                  (std::get<1>(info.param) ? "_soft" : "_firmware");
                         });

struct ExitCase {
  const char* Name;
  std::vector<Input> Before;  // must not end panning
  std::function<void()> Exit;
};

using PanExitTest = PresentTest;

TEST_F(PanExitTest, BothButtonsSpaceAndReturnEndItArrowsNever) {
  // The exit comes at frame 20, well after the last Before entry at 8, so an earlier end shows up
  // in the frame count. The arrows are still down when return is pressed. The single buttons have
  // a pass with neither down between them, so they never count as both.
  const ExitCase cases[] = {
      {"both buttons", {}, SetButtons(3)},
      {"space", {}, HoldKey(KeySpace)},
      {"return", {}, HoldKey(KeyReturn)},
      {"arrows held, then return",
       {{1, HoldKey(KeyUp)}, {1, HoldKey(KeyDown)}, {1, HoldKey(KeyLeft)}, {1, HoldKey(KeyRight)}},
       HoldKey(KeyReturn)},
      {"one button at a time, then both", Then(Buttons(1, 1, 3), Buttons(2, 5, 3)), SetButtons(3)},
  };
  MakePicture("pic", 704, 496);
  for (const ExitCase& c : cases) {
    // The case before leaves its keys or buttons down; without the reset they would end this one
    // too early.
    ResetMachine();
    ShowPicture("pic");
    ASSERT_EQ(LoadResult, 0);
    std::uint64_t start = Host.Frame();
    Schedule(Host, start, c.Before);
    Host.At(start + 20, c.Exit);
    PanPicture();
    EXPECT_EQ(Host.Frame(), start + 21) << c.Name;
  }
}

// A picture that fits waits for any button or any of the six keys, no more.
TEST_F(PanExitTest, PictureThatFitsWaitsForAnyInput) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"left button", SetButtons(1)}, {"right button", SetButtons(2)}, {"up key", HoldKey(KeyUp)},
      {"down key", HoldKey(KeyDown)}, {"left key", HoldKey(KeyLeft)},  {"right key", HoldKey(KeyRight)},
      {"space", HoldKey(KeySpace)},   {"return", HoldKey(KeyReturn)},
  };
  MakePicture("pic", 640, 400);
  for (const auto& [name, press] : cases) {
    ResetMachine();
    ShowPicture("pic");
    ASSERT_EQ(LoadResult, 0);
    std::uint64_t start = Host.Frame();
    // Motion alone must neither end the wait nor move the view; ending it would give a frame
    // before start + 10.
    Host.At(start + 1, AddMotion(-50, -50));
    Host.At(start + 10, press);
    PanPicture();
    // The wait ends in the frame of the press, while the panning loop above ends one frame after
    // it.
    EXPECT_EQ(Host.Frame(), start + 10) << name;
    EXPECT_TRUE(ViewShows(0, 0, 640, 400)) << name;
  }
}

}  // namespace
