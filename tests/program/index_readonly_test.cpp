// A collection on a write-protected folder: the menu page is composed and
// shown each time, since it cannot be kept.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>

#include "base/data_area.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "menu/index_picture.h"
#include "menu_fixture.h"

using namespace menutest;

namespace {

// Root writes into any folder; without the override capability it is held
// to the folder's permissions like anyone else. Returns false when the
// capability cannot be changed.
bool SetPermissionOverride(bool on) {
  // Version 3 of the capability interface takes two 32-bit data blocks, hence the array; pid 0
  // means the calling thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  if (on) {
    // Only a permitted capability can be raised, so without it nothing changes and the call can
    // still return true.
    data[0].effective |= data[0].permitted & (1u << CAP_DAC_OVERRIDE);
  } else {
    // The permitted set stays as it is, which lets TearDown raise the capability again.
    data[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
  }
  return syscall(SYS_capset, &header, data) == 0;
}

bool CanCreateIn(const std::string& folder) {
  std::string probe = folder + "/probe";
  int fd = open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

bool ConsoleShows(char32_t code) {
  for (const auto& row : Console().Cells) {
    for (const TextCell& cell : row) {
      if (cell.Code == code) return true;
    }
  }
  return false;
}

class IndexReadOnlyTest : public MenuTest {
 protected:
  // Runs after a skip or a failed assertion too, so the lowered capability does not carry over
  // into later tests.
  void TearDown() override {
    SetPermissionOverride(true);
    MenuTest::TearDown();
  }
};

TEST_F(IndexReadOnlyTest, ThePageIsShownButNotKeptAndIsComposedAgainNextTime) {
  SaveBackground();
  MakeCatalogue(2);
  SaveSolidItem(FirstMenuItem, 3);
  SaveSolidItem(FirstMenuItem + 1, 6);
  // The fixture files must be written before this; owner_exec stays so that names in the folder
  // can still be opened.
  std::filesystem::permissions(Folder,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                   std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  SetPermissionOverride(false);
  if (CanCreateIn(Folder)) GTEST_SKIP() << "the folder cannot be made read-only here";

  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    ConsoleReset();
    ConsoleWriteBytes("\x1b[1v");
    // Colour 12 on the page not shown means the 3 and 6 expected below must be drawn by this
    // visit.
    FillPage(GraphicsPage ^ 1, [](int, int) { return 12; });

    ASSERT_EQ(Run("wait 1000000\n", ShowMenuPage), -1);

    EXPECT_NE(LoadResult, 0);
    EXPECT_TRUE(ConsoleShows(U'a'));
    EXPECT_FALSE(HostFileExists("cats.lst0.pi"));
    EXPECT_EQ(Machine().DisplayPage, GraphicsPage);
    // Cells are 128 by 80 and start at y = 80: x = 10 falls in cell 0, 200 in cell 1, and 300 in
    // cell 2, which has no item.
    EXPECT_EQ(PagePixel(GraphicsPage, 10, 100), 3);
    EXPECT_EQ(PagePixel(GraphicsPage, 200, 100), 6);
    EXPECT_EQ(PagePixel(GraphicsPage, 300, 100), BackgroundColour(300, 100));
  }
}

}  // namespace
