// Reading headless scripts: what each line becomes, and the lines refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/headless/headless_host.h"
#include "host/headless/headless_script.h"

namespace {

// Flattens parsed steps into one string, so that a case can state its expected result as text,
// such as "down 1, up 2". Names is indexed by the numeric value of ScriptAction, so its order must
// stay that of the enum: an action added in the middle would mislabel the ones after it.
std::string Describe(const std::vector<ScriptStep>& steps) {
  static const char* const Names[] = {"wait", "move", "motion", "down", "up", "hold", "release", "type", "snap"};
  std::string text;
  for (const ScriptStep& step : steps) {
    if (!text.empty()) text += ", ";
    text += Names[static_cast<int>(step.Action)];
    // A snap step has its argument in Name, not in A, so the numeric part below is skipped for it.
    if (step.Action == ScriptAction::Snap) {
      text += " " + step.Name;
      continue;
    }
    text += " " + std::to_string(step.A);
    if (step.Action == ScriptAction::Move || step.Action == ScriptAction::Motion) text += " " + std::to_string(step.B);
  }
  return text;
}

TEST(HeadlessScript, LinesBecomeSteps) {
  struct Case {
    const char* script;
    const char* steps;
  };
  const Case cases[] = {
      {"", ""},
      {"# a comment only\n\n   \n", ""},
      {"wait 3", "wait 3"},
      {"  move 10 -5   # to the left of the screen", "move 10 -5"},
      {"motion -3 +4", "motion -3 4"},
      {"down left\nup right", "down 1, up 2"},
      {"click right", "down 2, wait 2, up 2"},
      {"hold up\nrelease down", "hold 77, release 80"},
      {"hold\tleft", "hold 79"},  // a tab separates words too
      {"press space", "hold 53, wait 2, release 53"},
      {"press return", "hold 29, wait 2, release 29"},
      {"hold 0x7f", "hold 127"},
      {"type pf1\ntype pf5\ntype 0xFF", "type 93, type 97, type 255"},
      {"snap first.png\r\nwait 1\r\n", "snap first.png, wait 1"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ParseScript(c.script, steps, error)) << c.script << ": " << error;
    EXPECT_EQ(Describe(steps), c.steps) << c.script;
  }
}

TEST(HeadlessScript, StepsRememberTheirLine) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("# start\nwait 1\n\nclick left\n", steps, error));
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].Line, 2);
  EXPECT_EQ(steps[1].Line, 4);
  EXPECT_EQ(steps[3].Line, 4);
}

TEST(HeadlessScript, RefusedLinesNameTheirLine) {
  struct Case {
    const char* script;
    const char* lineTag;
  };
  // Several cases sit just past an accepted value: 0x80 after key 0x7f, 0x100 after 0xFF, pf6
  // after pf5, and one or three numbers where move takes two.
  const Case cases[] = {
      {"wait", "line 1:"},
      {"wait -1", "line 1:"},
      {"wait 2x", "line 1:"},
      {"jump 3", "line 1:"},
      {"Wait 3", "line 1:"},
      {"move 1", "line 1:"},
      {"move 1 2 3", "line 1:"},
      {"move 1 y", "line 1:"},
      {"motion 99999 0", "line 1:"},
      {"click middle", "line 1:"},
      {"hold left\thold right", "line 1:"},
      {"hold f1", "line 1:"},
      {"hold 0x80", "line 1:"},
      {"hold 0x", "line 1:"},
      {"type pf6", "line 1:"},
      {"type 0x100", "line 1:"},
      {"snap shot.jpg", "line 1:"},
      {"snap .png", "line 1:"},
      {"snap ../shot.png", "line 1:"},
      {"wait 1\n# fine\nsnap\n", "line 3:"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseScript(c.script, steps, error)) << c.script;
    // With a start position of 0, rfind can match only at the very beginning, so a tag further
    // along in the message fails the check.
    EXPECT_EQ(error.rfind(c.lineTag, 0), 0u) << c.script << " gave: " << error;
    EXPECT_TRUE(steps.empty()) << c.script;
  }
}

TEST(HeadlessScript, HostRefusesABadScript) {
  HeadlessHost host;
  std::string error;
  // A refusal must not spoil the host, as the same one then has to accept a good script.
  EXPECT_FALSE(host.LoadScript("wait 1\nfly away\n", error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_TRUE(host.LoadScript("wait 1\n", error));
}

}  // namespace
