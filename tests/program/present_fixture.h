// Shared set-up of the presentation tests: the test host with input
// scheduled by frame, a mapped work buffer, a temporary search folder and
// pictures drawn by code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/test_host.h"

// The colour of picture pixel (x, y) in every test picture: neighbours and
// pixels 16 apart in either direction all differ.
int Pattern(int x, int y);
// The colour of menu page pixel (x, y) in the tests that open items.
int MenuPattern(int x, int y);
// The palettes of the test pictures and of the menu page.
extern const std::uint8_t PicturePalette[48];
extern const std::uint8_t MenuTestPalette[48];

// Input actions for TestHost::At.
std::function<void()> HoldKey(std::uint8_t key);
std::function<void()> ReleaseKey(std::uint8_t key);
std::function<void()> SetButtons(std::uint8_t buttons);
std::function<void()> AddMotion(int dx, int dy);

class PresentTest : public ::testing::Test {
 protected:
  static constexpr std::uint16_t WorkParagraphs = 40000;

  void SetUp() override;
  void TearDown() override;
  // A fresh machine (pages black, no input) with the work buffer mapped again.
  void ResetMachine();
  // An empty text layer, written to from here on.
  static void FreshTextLayer();

  // Writes Dir/name.pi, width x height pixels of Pattern.
  void MakePicture(const std::string& name, int width, int height);
  void WriteFile(const std::string& name, const std::string& contents);
  // Fills a page's memory with colour(x, y).
  void FillPage(int page, const std::function<int(int, int)>& colour);
  // The menu page up on page 0 at full level, as after start-up: MenuPattern
  // in MenuTestPalette.
  void ShowMenuOnPageZero();
  // Does the screen show the picture with picture point (16 x column, line)
  // at its top-left corner, colour 0 wherever that lies outside the picture?
  ::testing::AssertionResult ViewShows(int column, int line, int width, int height);
  // The palette the hardware holds now, and CurrentPalette scaled to a level.
  std::vector<int> HardwarePalette();
  static std::vector<int> Scaled(const std::uint8_t palette[48], int level);
  // Text of a console row (1-based), cut after its last character.
  static std::string RowText(int row);

  TestHost Host;
  std::string Dir;  // the temporary folder, also the search path
  std::vector<std::uint8_t> Work;
};
