// The incremental path: any way of cutting the file into pieces gives the
// same pixels, rows are reported once each, top to bottom, as the bytes
// come, and a file cut short gives its decoded top and an error.
#include <gtest/gtest.h>

#include <random>

#include "pixbuf/pixbuf_fixture.h"

namespace {

int Scene(int x, int y) {
  unsigned noise = (x * 7919u + y * 104729u) * 2654435761u >> 20;
  return (x / 24 + y / 16 * 5 + (noise % 13 == 0 ? noise : 0)) % 16;
}

class PixbufIncrementalTest : public PixbufTest {
 protected:
  void SetUp() override {
    PixbufTest::SetUp();
    path_ = MakePi("scene", PatternImage(1120, 750, Scene));
    bytes_ = FileBytes(path_);
    expected_ = DecodedByPitool(path_);
  }
  std::string path_;
  std::vector<std::uint8_t> bytes_;
  RgbImage expected_;
};

// size, prepared, then updates of consecutive groups of four lines from the
// top; returns the lines they cover.
int CheckEventOrder(const LoaderRun& run, int height) {
  EXPECT_GE(run.Events.size(), 2u);
  if (run.Events.size() < 2) return 0;
  EXPECT_EQ(run.Events[0], "size");
  EXPECT_EQ(run.Events[1], "prepared");
  int next = 0;
  for (std::size_t i = 2; i < run.Events.size(); ++i) {
    int lines = std::min(4, height - next);
    EXPECT_EQ(run.Events[i], "updated " + std::to_string(next) + " " + std::to_string(lines));
    next += lines;
  }
  return next;
}

TEST_F(PixbufIncrementalTest, AnyPiecesGiveThePixelsOfOneWrite) {
  std::mt19937 random(17);
  std::uniform_int_distribution<std::size_t> size(1, 3000);
  struct Feeding {
    const char* Name;
    std::function<std::size_t()> Next;
  } feedings[] = {
      {"one write", [&] { return bytes_.size(); }},
      {"one byte at a time", [] { return std::size_t{1}; }},
      {"random pieces", [&] { return size(random); }},
  };
  for (const Feeding& feeding : feedings) {
    SCOPED_TRACE(feeding.Name);
    LoaderRun run = Feed(bytes_, feeding.Next);
    ASSERT_EQ(run.Error, nullptr) << run.Error->message;
    ASSERT_NE(run.Pixbuf, nullptr);
    EXPECT_TRUE(PixelsOf(run.Pixbuf) == expected_);
    EXPECT_EQ(CheckEventOrder(run, expected_.Height), expected_.Height);
  }
}

// Two loaders fed by turns: nothing of one load stays in the codec for the
// other to find.
TEST_F(PixbufIncrementalTest, LoadersTakingTurnsKeepToTheirOwnPictures) {
  std::string otherPath = MakePi("other", PatternImage(320, 203, [](int x, int y) { return Scene(y, x) ^ 5; }));
  std::vector<std::uint8_t> other = FileBytes(otherPath);
  const std::vector<std::uint8_t>* files[] = {&bytes_, &other};
  GdkPixbufLoader* loaders[] = {gdk_pixbuf_loader_new_with_type("pi", nullptr),
                                gdk_pixbuf_loader_new_with_type("pi", nullptr)};
  std::size_t at[] = {0, 0};
  while (at[0] < bytes_.size() || at[1] < other.size()) {
    for (int i = 0; i < 2; ++i) {
      std::size_t piece = std::min<std::size_t>(700, files[i]->size() - at[i]);
      if (piece > 0) {
        ASSERT_TRUE(gdk_pixbuf_loader_write(loaders[i], files[i]->data() + at[i], piece, nullptr));
      }
      at[i] += piece;
    }
  }
  RgbImage expected[] = {expected_, DecodedByPitool(otherPath)};
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(gdk_pixbuf_loader_close(loaders[i], nullptr));
    EXPECT_TRUE(PixelsOf(gdk_pixbuf_loader_get_pixbuf(loaders[i])) == expected[i]) << "loader " << i;
    g_object_unref(loaders[i]);
  }
}

TEST_F(PixbufIncrementalTest, RowsAppearAsTheBytesCome) {
  std::size_t half = bytes_.size() / 2;
  LoaderRun run = Feed(std::vector<std::uint8_t>(bytes_.begin(), bytes_.begin() + half), [] { return std::size_t{512}; });
  // Half the bytes decide a good part of the picture, but not all of it.
  EXPECT_GT(run.RowsUpdatedBeforeClose, expected_.Height / 5);
  EXPECT_LT(run.RowsUpdatedBeforeClose, expected_.Height);
}

TEST_F(PixbufIncrementalTest, CutFileGivesItsTopAndAnError) {
  std::vector<std::uint8_t> cut(bytes_.begin(), bytes_.begin() + bytes_.size() * 3 / 5);
  LoaderRun run = Feed(cut, [&] { return cut.size(); });
  ASSERT_NE(run.Error, nullptr);
  EXPECT_TRUE(g_error_matches(run.Error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_CORRUPT_IMAGE)) << run.Error->message;
  EXPECT_NE(std::string(run.Error->message).find("cut short"), std::string::npos) << run.Error->message;
  ASSERT_NE(run.Pixbuf, nullptr);
  int lines = CheckEventOrder(run, expected_.Height);
  EXPECT_GT(lines, 0);
  EXPECT_LT(lines, expected_.Height);
  RgbImage got = PixelsOf(run.Pixbuf);
  std::size_t top = static_cast<std::size_t>(lines) * expected_.Width * 3;
  EXPECT_TRUE(std::equal(got.Rgb.begin(), got.Rgb.begin() + top, expected_.Rgb.begin()));

  // The whole-file path keeps to GError's rule: no pixbuf with an error.
  WriteFile(PathOf("cut.pi"), cut);
  GError* error = nullptr;
  EXPECT_EQ(gdk_pixbuf_new_from_file(PathOf("cut.pi").c_str(), &error), nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(g_error_matches(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_CORRUPT_IMAGE)) << error->message;
  g_error_free(error);
}

}  // namespace
