// gdk_pixbuf_new_from_file through the module gives exactly the pixels of
// pitool decode, and the header's comment, aspect and position as options.
#include <gtest/gtest.h>

#include "pixbuf/pixbuf_fixture.h"
#include "tools/loader_pictures.h"

namespace {

class PixbufPixelsTest : public PixbufTest, public ::testing::WithParamInterface<LoaderPicture> {};

TEST_P(PixbufPixelsTest, NewFromFileGivesThePixelsOfPitoolDecode) {
  const LoaderPicture& c = GetParam();
  std::string pi = MakeLoaderPicture(*this, c);
  RgbImage expected = DecodedByPitool(pi);
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(pi.c_str(), &error);
  // The message is read only when the assertion fails; on success error is still null.
  ASSERT_NE(pixbuf, nullptr) << error->message;
  EXPECT_EQ(gdk_pixbuf_get_colorspace(pixbuf), GDK_COLORSPACE_RGB);
  EXPECT_FALSE(gdk_pixbuf_get_has_alpha(pixbuf));
  EXPECT_EQ(gdk_pixbuf_get_bits_per_sample(pixbuf), 8);
  // The reference picture is itself checked against the case's width, so that two equal but wrong
  // sizes do not pass.
  EXPECT_EQ(expected.Width, c.FileWidth());
  EXPECT_TRUE(PixelsOf(pixbuf) == expected);
  g_object_unref(pixbuf);
}

// Googletest builds the test names from Name, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Pictures, PixbufPixelsTest, ::testing::ValuesIn(LoaderPictures),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PixbufTest, HeaderFieldsBecomeOptions) {
  // A null Comment or Position means that the option must be absent. Aspect is compared without
  // such a check and needs a string in each row: a file made without --aspect still reports "0:0".
  struct Case {
    std::vector<std::string> Options;
    const char* Comment;
    const char* Aspect;
    const char* Position;
  } cases[] = {
      {{"--comment", "ピクセル画の試験 (test)", "--aspect", "--position", "100,50"}, "ピクセル画の試験 (test)", "2:1", "100,50"},
      {{}, nullptr, "0:0", nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The counter gives each case a file name of its own.
    std::string pi = MakePi("options" + std::to_string(n++), PatternImage(16, 8, ScenePattern), c.Options);
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(pi.c_str(), &error);
    ASSERT_NE(pixbuf, nullptr) << error->message;
    auto option = [&](const char* key) {
      // An option that is not set comes back null, which std::string cannot be built from.
      const gchar* value = gdk_pixbuf_get_option(pixbuf, key);
      return std::string(value != nullptr ? value : "(none)");
    };
    EXPECT_EQ(option("comment"), c.Comment ? c.Comment : "(none)");
    EXPECT_EQ(option("aspect"), c.Aspect);
    EXPECT_EQ(option("position"), c.Position ? c.Position : "(none)");
    g_object_unref(pixbuf);
  }
}

}  // namespace
