// Which files are Pi pictures by their content alone, as the desktop tells
// it: Gio's content type of a file without the .pi name (with the MIME data
// installed, as file managers and gdk-pixbuf ask it), and gdk-pixbuf
// opening such files.
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <string>

#include "pixbuf/pixbuf_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string ContentType(const std::string& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE,
                                      nullptr, nullptr);
  std::string type = info != nullptr ? g_file_info_get_content_type(info) : "(none)";
  if (info != nullptr) g_object_unref(info);
  g_object_unref(file);
  return type;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The picture with more comment bytes after the signature.
Bytes WithComment(Bytes picture, std::size_t length) {
  picture.insert(picture.begin() + 2, length, 'c');
  return picture;
}

// The picture with a Filler between the comment's 1Ah and the 00h.
Bytes WithFiller(Bytes picture) {
  auto end = std::find(picture.begin(), picture.end(), 0x1A);
  picture.insert(end + 1, {'x', 'y', 'z'});
  return picture;
}

TEST_F(PixbufTest, ContentTellsPiPicturesFromText) {
  Bytes picture = FileBytes(MakePi("made", PatternImage(64, 40, [](int x, int y) { return x / 8 + y; })));
  Bytes commented = FileBytes(MakePi("commented", PatternImage(16, 8, [](int x, int) { return x; }),
                                     {"--comment", "ピクセル画 (Pi)"}));
  Bytes noOneA{'P', 'i', 0x01, 0x02, 0x00, 0x03};
  noOneA.insert(noOneA.end(), 300, 0x55);
  struct Case {
    const char* Name;
    Bytes File;
    const char* Type;  // "" for any type but image/x-pi
  } cases[] = {
      {"pizza", Text("Pizza recipe\nTomatoes, mozzarella, basil.\n"), "text/plain"},
      {"pico", Text("Pi\n" + std::string(5000, 'x') + "\n"), "text/plain"},
      {"binary", noOneA, "application/octet-stream"},
      {"picture", picture, "image/x-pi"},
      {"shift_jis_comment", commented, "image/x-pi"},
      {"default_palette", FileBytes(MakePi("plain", PatternImage(16, 8, [](int, int y) { return y; }),
                                           {"--default-palette", "--aspect"})), "image/x-pi"},
      {"filler", WithFiller(picture), "image/x-pi"},
      // File managers read 4096 bytes to tell a type: the Filler's 00h and
      // Planes must lie within them.
      {"comment_4088", WithComment(picture, 4088), "image/x-pi"},
      {"comment_4089", WithComment(picture, 4089), ""},
  };
  for (const Case& c : cases) {
    WriteFile(PathOf(c.Name), c.File);
    std::string type = ContentType(PathOf(c.Name));
    if (*c.Type != '\0') {
      EXPECT_EQ(type, c.Type) << c.Name;
    } else {
      EXPECT_NE(type, "image/x-pi") << c.Name;
    }
  }
}

TEST_F(PixbufTest, GdkPixbufOpensPicturesWithoutTheirNameAndNoText) {
  std::string pi = MakePi("named", PatternImage(24, 10, [](int x, int y) { return x ^ y; }));
  WriteFile(PathOf("unnamed"), FileBytes(pi));
  WriteFile(PathOf("pizza"), Text("Pizza recipe\n"));
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(PathOf("unnamed").c_str(), &error);
  ASSERT_NE(pixbuf, nullptr) << error->message;
  EXPECT_TRUE(PixelsOf(pixbuf) == DecodedByPitool(pi));
  g_object_unref(pixbuf);
  EXPECT_EQ(gdk_pixbuf_new_from_file(PathOf("pizza").c_str(), &error), nullptr);
  ASSERT_NE(error, nullptr);
  // No loader takes it, so no Pi refusal either.
  EXPECT_TRUE(g_error_matches(error, GDK_PIXBUF_ERROR, GDK_PIXBUF_ERROR_UNKNOWN_TYPE)) << error->message;
  EXPECT_EQ(std::string(error->message).find("Pi"), std::string::npos) << error->message;
  g_error_free(error);
}

}  // namespace
