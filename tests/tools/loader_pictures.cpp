#include "tools/loader_pictures.h"

#include "pi/pi_format.h"

namespace {

const std::string SjisComment = "ピクセル画の試験 (test)";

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

}  // namespace

int NoisePattern(int x, int y) { return static_cast<int>((x * 7919u + y * 104729u) * 2654435761u >> 20); }

int ScenePattern(int x, int y) {
  return (x / 40 + y / 30 * 3 + (NoisePattern(x, y) % 29 == 0 ? NoisePattern(x, y) : 0)) % 16;
}

void PrintTo(const LoaderPicture& picture, std::ostream* out) { *out << picture.Name; }

const std::vector<LoaderPicture> LoaderPictures = {
    {"odd_9x5", 10, 5, NoisePattern, {}, 9, ""},
    {"odd_17x13", 18, 13, ScenePattern, {}, 17, ""},
    {"narrow_8x401", 8, 401, ScenePattern, {}, 0, ""},
    {"screen_1120x750", 1120, 750, ScenePattern, {}, 0, ""},
    {"noise_640x400", 640, 400, NoisePattern, {}, 0, ""},  // more bytes than the codec's first read
    {"default_palette_64x30", 64, 30, NoisePattern, {"--default-palette"}, 0, ""},
    {"comment_40x22", 40, 22, ScenePattern, {"--comment", SjisComment, "--aspect", "--position", "100,50"}, 0,
     SjisComment},
};

std::string MakeLoaderPicture(PitoolTest& test, const LoaderPicture& picture) {
  std::string pi = test.MakePi(picture.Name, PatternImage(picture.Width, picture.Height, picture.Colour), picture.Options);
  if (picture.PatchedWidth != 0) PatchWidth(pi, picture.PatchedWidth, test);
  return pi;
}
