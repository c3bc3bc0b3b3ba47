// A collection on a write-protected folder with an overlay folder in the
// user's cache: the menu page goes into the overlay (no failure mark on
// the console), and the next visit loads it from there.
#include <filesystem>
#include <fstream>

#include "base/data_area.h"
#include "fault_fixture.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "menu/index_picture.h"

using namespace menutest;
namespace fs = std::filesystem;

namespace {

bool ConsoleShows(char32_t code) {
  for (const auto& row : Console().Cells) {
    for (const TextCell& cell : row) {
      if (cell.Code == code) return true;
    }
  }
  return false;
}

class IndexOverlayTest : public faulttest::FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    char pattern[] = "/tmp/pxavu-overlay-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    overlay_ = std::string(pattern) + "/pxavu/key";
  }
  void TearDown() override {
    faulttest::SetPermissionOverride(true);
    TheHost.Mount(CollectionMount{});
    fs::remove_all(fs::path(overlay_).parent_path().parent_path());
    FaultTest::TearDown();
  }
  std::string overlay_;
};

TEST_F(IndexOverlayTest, APageThatCannotBeKeptBesideTheListGoesIntoTheOverlay) {
  SaveBackground();
  MakeCatalogue(2);
  SaveSolidItem(FirstMenuItem, 3);
  SaveSolidItem(FirstMenuItem + 1, 6);
  fs::permissions(Folder, fs::perms::owner_read | fs::perms::owner_exec);
  faulttest::SetPermissionOverride(false);
  std::ofstream probe(Folder + "/probe");
  if (probe) GTEST_SKIP() << "the folder cannot be made read-only here";
  TheHost.Mount(CollectionMount{nullptr, {}, overlay_});

  ConsoleWriteBytes("\x1b[1v");
  ASSERT_EQ(Run("wait 1000000\n", ShowMenuPage), -1);
  EXPECT_EQ(LoadResult, 0) << "the page was kept";
  EXPECT_FALSE(ConsoleShows(U'a')) << "the encoder's failure mark";
  EXPECT_FALSE(HostFileExists("cats.lst0.pi"));
  ASSERT_TRUE(fs::is_regular_file(overlay_ + "/CATS.LST0.PI"));
  EXPECT_EQ(fs::status(overlay_).permissions() & fs::perms::all, fs::perms::owner_all);

  // The next visit loads the page from the overlay: one planted there shows.
  faulttest::SetPermissionOverride(true);
  fs::copy_file(Folder + "/item01.pi", overlay_ + "/CATS.LST0.PI", fs::copy_options::overwrite_existing);
  ASSERT_EQ(Run("wait 1000000\n", ShowMenuPage), -1);
  EXPECT_EQ(LoadResult, 0);
  EXPECT_EQ(PagePixel(GraphicsPage, 300, 100), 6);
  EXPECT_EQ(PagePixel(GraphicsPage, 10, 300), 6);
}

}  // namespace
