/*
 * Draws test pictures from per-pixel formulas, encodes them as Pi files and lays out the gallery
 * folders the window tests use. PictureOf turns a formula and a palette into a picture.
 * LiteralPiFile writes its header, then sends each colour through ColourLists, which picks a code,
 * to BitWriter, which packs it. The lists change with every colour written, so pixels must be
 * encoded in picture order.
 */
#include "sdl_gallery.h"

#include <filesystem>
#include <fstream>

#include "window_fixture.h"

namespace {

// Fills each byte from its top bit down. Used starts at 8, as if a byte were full, so the first
// bit appends one before Bytes.back() is touched. Putting 0b10 and then 0b01, two bits each, gives
// 0x90.
struct BitWriter {
  std::string Bytes;
  int Used = 8;  // bits used of the last byte

  void Put(unsigned value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) {
      if (Used == 8) {
        Bytes.push_back('\0');
        Used = 0;
      }
      if ((value >> bit) & 1) Bytes.back() = static_cast<char>(Bytes.back() | (0x80 >> Used));
      ++Used;
    }
  }
};

// The sixteen move-to-front colour lists, one per previous colour.
struct ColourLists {
  std::uint8_t Lists[16][16];
  ColourLists() {
    // Each list counts down from its own colour and wraps: list 3 starts 3, 2, 1, 0, 15. Adding 16
    // keeps the remainder from going negative.
    for (int p = 0; p < 16; ++p)
      for (int j = 0; j < 16; ++j) Lists[p][j] = static_cast<std::uint8_t>((p - j + 16) % 16);
  }

  // The code depends on the colour's place in the list, shorter near the front: place 1 is 11,
  // place 3 is 001, place 5 is 01001, place 9 is 011001. No code begins another, so no separators
  // are needed. A colour above 15 would run the search off the list.
  void PutColour(BitWriter& out, int previous, int colour) {
    std::uint8_t* list = Lists[previous];
    int j = 0;
    while (list[j] != colour) ++j;
    if (j < 2) out.Put(0b10 | j, 2);
    else if (j < 4) out.Put(j - 2, 3);
    else if (j < 8) out.Put(0b01000 | (j - 4), 5);
    else out.Put(0b011000 | (j - 8), 6);
    // Shifts from the found place towards the front, so no entry is overwritten before it has
    // moved.
    for (; j > 0; --j) list[j] = list[j - 1];
    list[0] = static_cast<std::uint8_t>(colour);
  }
};

// High byte first: 640 becomes 0x02 0x80.
void PutWord(std::string& bytes, int value) {
  bytes.push_back(static_cast<char>(value >> 8));
  bytes.push_back(static_cast<char>(value & 0xFF));
}

GalleryPicture PictureOf(int (*colourAt)(int x, int y), const std::uint8_t (&palette)[16][3]) {
  GalleryPicture picture;
  picture.Width = 640;
  picture.Height = 400;
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) picture.Palette[i * 3 + c] = palette[i][c];
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) picture.Pixels.push_back(static_cast<std::uint8_t>(colourAt(x, y)));
  return picture;
}

constexpr std::uint8_t Warm[16][3] = {
    {0x00, 0x00, 0x00}, {0x20, 0x00, 0x10}, {0x40, 0x10, 0x20}, {0x60, 0x20, 0x30},
    {0x80, 0x30, 0x30}, {0xA0, 0x40, 0x30}, {0xC0, 0x60, 0x30}, {0xE0, 0x80, 0x30},
    {0xF0, 0xA0, 0x40}, {0xF0, 0xC0, 0x60}, {0xF0, 0xE0, 0x80}, {0xF0, 0xF0, 0xB0},
    {0x30, 0x60, 0xF0}, {0x20, 0x90, 0x50}, {0x90, 0x90, 0x90}, {0xF0, 0xF0, 0xF0},
};

constexpr std::uint8_t Cool[16][3] = {
    {0x00, 0x00, 0x20}, {0x00, 0x10, 0x40}, {0x00, 0x20, 0x60}, {0x00, 0x30, 0x80},
    {0x00, 0x50, 0xA0}, {0x00, 0x70, 0xC0}, {0x10, 0x90, 0xE0}, {0x30, 0xB0, 0xF0},
    {0x50, 0xD0, 0xF0}, {0x70, 0xF0, 0xF0}, {0x90, 0xF0, 0xD0}, {0xB0, 0xF0, 0xB0},
    {0xD0, 0xF0, 0x90}, {0xF0, 0xF0, 0x70}, {0xF0, 0xD0, 0x50}, {0xF0, 0xF0, 0xF0},
};

// Background draws with entries 1, 7, 8 and 9 only, two blues and two greys.
constexpr std::uint8_t Plain[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x70}, {0x70, 0x00, 0x00}, {0x70, 0x00, 0x70},
    {0x00, 0x70, 0x00}, {0x00, 0x70, 0x70}, {0x70, 0x70, 0x00}, {0x70, 0x70, 0x70},
    {0x30, 0x30, 0x30}, {0x00, 0x00, 0xF0}, {0xF0, 0x00, 0x00}, {0xF0, 0x00, 0xF0},
    {0x00, 0xF0, 0x00}, {0x00, 0xF0, 0xF0}, {0xF0, 0xF0, 0x00}, {0xF0, 0xF0, 0xF0},
};

// Bands 24 pixels wide that move two pixels left on each line: (24, 0) and (22, 1) are both colour
// 1.
int Stripes(int x, int y) { return ((x + 2 * y) / 24) % 16; }

// No term is negative on the screen, so the result stays within 0 to 15; the centre gives 0 + 4 =
// 4.
int Rings(int x, int y) {
  int dx = x - 320, dy = y - 200;
  return ((dx * dx + dy * dy) / 900 + (x / 80)) % 16;
}

// A grey header with a lighter label strip, and a checked floor below.
int Background(int x, int y) {
  if (y < 80) return (y >= 56 && y < 76 && x >= 32 && x < 400) ? 7 : 8;
  return ((x / 16 + y / 16) % 2 == 0) ? 1 : 9;
}

// Binary mode keeps the picture bytes and the \r\n line ends as given on any platform. The folder
// must already exist.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace

std::string LiteralPiFile(const GalleryPicture& picture) {
  std::string bytes = "Pi";
  bytes += '\x1A';
  bytes += '\0';
  // The explicit length is needed because a plain C string would end at the first zero byte.
  bytes += std::string("\x00\x00\x00\x04", 4);  // mode, aspect, planes
  bytes += "TEST";
  PutWord(bytes, 0);  // no extension
  PutWord(bytes, picture.Width);
  PutWord(bytes, picture.Height);
  bytes.append(reinterpret_cast<const char*>(picture.Palette), 48);

  BitWriter out;
  ColourLists lists;
  const std::vector<std::uint8_t>& pixels = picture.Pixels;
  lists.PutColour(out, 0, pixels[0]);
  lists.PutColour(out, pixels[0], pixels[1]);
  out.Put(0b01, 2);  // the first pair: one line up, where the opening pair lies
  out.Put(0, 1);     // one pair
  out.Put(0b01, 2);  // the same position again: a colour run
  for (std::size_t i = 2; i < pixels.size(); i += 2) {
    lists.PutColour(out, pixels[i - 1], pixels[i]);
    lists.PutColour(out, pixels[i], pixels[i + 1]);
    // A 1 bit says another pair follows in the run; the last pair gets 0.
    out.Put(i + 2 < pixels.size() ? 1 : 0, 1);
  }
  out.Put(0, 32);
  // A partly filled last byte holds at most seven bits, all from the 32 zeros just put, so
  // dropping it loses no pixel data.
  if (out.Used != 8) out.Bytes.pop_back();
  return bytes + out.Bytes;
}

GalleryPicture BackgroundPicture() { return PictureOf(Background, Plain); }
GalleryPicture StripesPicture() { return PictureOf(Stripes, Warm); }
GalleryPicture RingsPicture() { return PictureOf(Rings, Cool); }

void WriteGallery(const std::string& folder) {
  // The names before the tabs match the .pi files written below, so rename them together.
  WriteFile(folder + "/gallery.lst", "; two pictures\r\n#\r\nstripes\tWarm stripes\r\nrings\tCool rings\r\n");
  WriteFile(folder + "/menu.pi", LiteralPiFile(BackgroundPicture()));
  WriteFile(folder + "/stripes.pi", LiteralPiFile(StripesPicture()));
  WriteFile(folder + "/rings.pi", LiteralPiFile(RingsPicture()));
  // "Help" and its Japanese word in Shift-JIS, so the text layer shows
  // single- and double-byte glyphs.
  WriteFile(folder + "/pxa.hlp",
            "Help \x83\x77\x83\x8B\x83\x76\r\n\r\nF1 F2 pages, F3 slideshow, F5 quit.\r\n");
}

// The command changes folder first, so a relative pxavu path is looked up from root/headless, and
// the snapshots and output files land there.
int SnapGalleryHeadless(const std::string& pxavu, const std::string& root, const std::string& script) {
  const std::string headless = root + "/headless", window = root + "/window";
  std::filesystem::create_directories(headless);
  std::filesystem::create_directories(window);
  WriteGallery(headless);
  WriteGallery(window);
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // host starts.
  std::ofstream(root + "/script.txt") << script;
  return Shell("cd '" + headless + "' && '" + pxavu + "' --headless --script ../script.txt --snapshots . " +
               "gallery.lst >stdout.txt 2>stderr.txt");
}
