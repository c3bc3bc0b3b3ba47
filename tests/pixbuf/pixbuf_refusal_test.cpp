// Files the codec refuses give a GdkPixbuf error with the codec's reason,
// and no size or prepared callback ever comes for them.
#include <gtest/gtest.h>

#include "pixbuf/pixbuf_fixture.h"

namespace {

// "Pi", an empty comment, the Filler's 00h, Mode, Aspect, Planes, Machine,
// no extension, Width, Height, the palette and a short stream.
std::vector<std::uint8_t> Header(std::uint8_t planes, int width, int height) {
  std::vector<std::uint8_t> bytes{'P', 'i', 0x1A, 0x00, 0x00, 0x00, 0x00, planes, 'T', 'E', 'S', 'T', 0, 0,
                                  static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width),
                                  static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height)};
  bytes.resize(bytes.size() + 48 + 64, 0x00);
  return bytes;
}

std::vector<std::uint8_t> NoFiller() {
  std::vector<std::uint8_t> bytes{'P', 'i'};
  bytes.insert(bytes.end(), 60000, 'x');
  return bytes;
}

struct RefusalCase {
  const char* Name;
  std::vector<std::uint8_t> Bytes;
  GdkPixbufError Code;
  const char* Reason;  // the codec's words
};

TEST_F(PixbufTest, RefusalsGiveTheirErrorAndNoPicture) {
  const RefusalCase cases[] = {
      {"not Pi", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, GDK_PIXBUF_ERROR_UNKNOWN_TYPE, "not a Pi file"},
      {"eight planes", Header(8, 64, 64), GDK_PIXBUF_ERROR_UNKNOWN_TYPE, "not a sixteen-colour picture"},
      {"width 7", Header(4, 7, 64), GDK_PIXBUF_ERROR_CORRUPT_IMAGE, "its size is outside"},
      {"width 1281", Header(4, 1281, 64), GDK_PIXBUF_ERROR_CORRUPT_IMAGE, "its size is outside"},
      {"height 0", Header(4, 64, 0), GDK_PIXBUF_ERROR_CORRUPT_IMAGE, "its size is outside"},
      {"header past the first read", NoFiller(), GDK_PIXBUF_ERROR_CORRUPT_IMAGE, "its header is too long"},
      {"only the signature", {'P', 'i'}, GDK_PIXBUF_ERROR_CORRUPT_IMAGE, "its header is too long"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (std::size_t piece : {c.Bytes.size(), std::size_t{1}}) {
      LoaderRun run = Feed(c.Bytes, [&] { return piece; });
      ASSERT_NE(run.Error, nullptr);
      EXPECT_TRUE(g_error_matches(run.Error, GDK_PIXBUF_ERROR, c.Code)) << run.Error->message;
      EXPECT_NE(std::string(run.Error->message).find(c.Reason), std::string::npos) << run.Error->message;
      EXPECT_TRUE(run.Events.empty());
      EXPECT_EQ(run.Pixbuf, nullptr);
    }
    // The whole-file path, for the files gdk-pixbuf takes for Pi pictures.
    if (c.Bytes[0] == 'P') {
      WriteFile(PathOf("refused.pi"), c.Bytes);
      GError* error = nullptr;
      EXPECT_EQ(gdk_pixbuf_new_from_file(PathOf("refused.pi").c_str(), &error), nullptr);
      ASSERT_NE(error, nullptr);
      EXPECT_TRUE(g_error_matches(error, GDK_PIXBUF_ERROR, c.Code)) << error->message;
      g_error_free(error);
    }
  }
}

}  // namespace
