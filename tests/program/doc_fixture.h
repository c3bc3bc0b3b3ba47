// The document viewer's test set-up: a screen with no picture on it and
// documents of numbered lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "base/data_area.h"
#include "machine/machine.h"
#include "present/picture_show.h"
#include "present_fixture.h"

class DocTest : public PresentTest {
 protected:
  void SetUp() override {
    PresentTest::SetUp();
    LoadResult = -1;  // no picture on the screen
    SetCurrentPalette(MenuTestPalette);
    SetPaletteLevel(31);
  }
  // Numbered lines "line 000" to "line n-1".
  void WriteNumbered(const std::string& name, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += NumberedLine(i) + "\r\n";
    WriteFile(name, text);
  }
  static std::string NumberedLine(int i) {
    char line[24];
    std::snprintf(line, sizeof line, "line %03d", i);
    return line;
  }
  // The 24 rows as the viewer shows them at a frame.
  void CaptureAt(std::uint64_t frame, std::vector<std::string>& rows) {
    Host.At(frame, [&rows] {
      rows.clear();
      for (int r = 1; r <= 24; ++r) rows.push_back(RowText(r));
    });
  }
  // Rows showing numbered lines top to top + 23 (empty past the end).
  static std::vector<std::string> Numbered(int top, int count) {
    std::vector<std::string> rows;
    for (int r = 0; r < 24; ++r) rows.push_back(top + r < count ? NumberedLine(top + r) : "");
    return rows;
  }
  std::string Path(const std::string& name) { return Dir + "/" + name; }
};
