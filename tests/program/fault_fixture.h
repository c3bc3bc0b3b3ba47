// Whole-program runs over small collections made by the fault tests: item
// pictures as encoder bytes, the colour a snapshot shows in a menu cell, and
// the permission override that root has to give up to meet file permissions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "menu_fixture.h"
#include "support/program_run.h"

namespace faulttest {

// Shows page 0, snaps it with the pointer on the bar away from the buttons
// (so no cell is highlighted) and quits.
inline constexpr const char* SnapAndQuit = "wait 150\nmove 100 10\nwait 5\nsnap page.png\ntype pf5\nwait 100\n";

class FaultTest : public menutest::MenuTest {
 protected:
  // The bytes of a picture as the encoder writes it.
  std::string PictureBytes(const menutest::TestPicture& picture);
  // A solid 640x400 picture of one colour index, in the basic palette.
  std::string SolidBytes(int colour);
  // menu.pi, the list file "cats.lst" with menu items item00.. and a solid
  // picture for each: item k in colour 1 + k mod 7 (all in the run's
  // folder, or the pictures in `pictureFolder` under it).
  void MakeCollection(ProgramRun& run, int items, const std::string& pictureFolder = "");
};

// The colour of item k's thumbnail in the basic palette.
inline int ItemColour(int item) { return 1 + item % 7; }

// The basic palette entry (0..7) a snapshot shows at the middle of menu cell
// `cell` (0..19), or -1 when it shows another colour or cannot be read.
int CellColour(const std::string& snapshot, int cell);
// The background's colour at that point.
int BackgroundAtCell(int cell);

// Root passes every permission check unless it gives up the two override
// capabilities (read and search, and all access); returns false when they
// cannot be changed.
bool SetPermissionOverride(bool on);

}  // namespace faulttest
