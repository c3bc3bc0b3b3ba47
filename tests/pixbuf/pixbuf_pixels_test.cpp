// gdk_pixbuf_new_from_file through the module gives exactly the pixels of
// pitool decode, and the header's comment, aspect and position as options.
#include <gtest/gtest.h>

#include "pi/pi_format.h"
#include "pixbuf/pixbuf_fixture.h"

namespace {

int Noise(int x, int y) { return static_cast<int>((x * 7919u + y * 104729u) * 2654435761u >> 20); }
// Flat areas, stripes and sprinkled noise: copies of every kind and colour runs.
int Scene(int x, int y) { return (x / 40 + y / 30 * 3 + (Noise(x, y) % 29 == 0 ? Noise(x, y) : 0)) % 16; }

struct PictureCase {
  const char* Name;
  int Width, Height;
  int (*Colour)(int, int);
  std::vector<std::string> Options;
  int PatchedWidth;  // the encoder makes even widths only; the header is then changed to this
};

const PictureCase Pictures[] = {
    {"odd_9x5", 10, 5, Noise, {}, 9},
    {"odd_17x13", 18, 13, Scene, {}, 17},
    {"narrow_8x401", 8, 401, Scene, {}, 0},
    {"screen_1120x750", 1120, 750, Scene, {}, 0},
    {"noise_640x400", 640, 400, Noise, {}, 0},  // more bytes than the codec's first read
    {"default_palette_64x30", 64, 30, Noise, {"--default-palette"}, 0},
    {"comment_40x22", 40, 22, Scene, {"--comment", "ピクセル画の試験 (test)", "--aspect", "--position", "100,50"}, 0},
};

// Gives the file another width; zero bytes after the stream let the decoder
// read on as far as the new width takes it without passing the file's end.
void PatchWidth(const std::string& path, int width, PitoolTest& test) {
  std::vector<std::uint8_t> bytes = test.FileBytes(path);
  PiHeader header;
  ASSERT_EQ(PiReadHeader(bytes.data(), bytes.size(), header), PiOk);
  std::size_t at = header.StreamStart - 4 - ((header.Mode & 0x80) ? 0 : 48);
  bytes[at] = static_cast<std::uint8_t>(width >> 8);
  bytes[at + 1] = static_cast<std::uint8_t>(width);
  bytes.insert(bytes.end(), 4096, 0);
  test.WriteFile(path, bytes);
}

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.Name; }

class PixbufPixelsTest : public PixbufTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PixbufPixelsTest, NewFromFileGivesThePixelsOfPitoolDecode) {
  const PictureCase& c = GetParam();
  std::string pi = MakePi(c.Name, PatternImage(c.Width, c.Height, c.Colour), c.Options);
  if (c.PatchedWidth != 0) PatchWidth(pi, c.PatchedWidth, *this);
  RgbImage expected = DecodedByPitool(pi);
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(pi.c_str(), &error);
  ASSERT_NE(pixbuf, nullptr) << error->message;
  EXPECT_EQ(gdk_pixbuf_get_colorspace(pixbuf), GDK_COLORSPACE_RGB);
  EXPECT_FALSE(gdk_pixbuf_get_has_alpha(pixbuf));
  EXPECT_EQ(gdk_pixbuf_get_bits_per_sample(pixbuf), 8);
  EXPECT_EQ(expected.Width, c.PatchedWidth != 0 ? c.PatchedWidth : c.Width);
  EXPECT_TRUE(PixelsOf(pixbuf) == expected);
  g_object_unref(pixbuf);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PixbufPixelsTest, ::testing::ValuesIn(Pictures),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PixbufTest, HeaderFieldsBecomeOptions) {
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
    std::string pi = MakePi("options" + std::to_string(n++), PatternImage(16, 8, Scene), c.Options);
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(pi.c_str(), &error);
    ASSERT_NE(pixbuf, nullptr) << error->message;
    auto option = [&](const char* key) {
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
