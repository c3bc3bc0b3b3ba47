// LooksLikePiHeader: which first bytes of a file are a Pi picture's.
#include <gtest/gtest.h>

#include <string>

#include "pi/pi_decoder.h"
#include "pi/pi_sniff.h"
#include "pi/pi_test_streams.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Passing null keeps the plain 640x400 header. A change works on the fields before they become
// bytes, so a longer comment or an extension shifts what follows as it would in a real file.
Bytes HeaderWith(void (*change)(PiTestHeader&)) {
  PiTestHeader header;
  header.Width = 640;
  header.Height = 400;
  if (change != nullptr) change(header);
  Bytes bytes = PiTestHeaderBytes(header);
  bytes.insert(bytes.end(), 64, 0x55);  // the start of a code stream
  return bytes;
}

// The whole file is handed over, so holding the search to PiLargestFirstRead is the callee's part;
// the lookalike with late header bytes depends on it.
bool Sniffed(const Bytes& bytes) { return LooksLikePiHeader(bytes.data(), bytes.size()); }

TEST(Sniff, PicturesAndLookalikes) {
  struct Case {
    const char* What;
    Bytes File;
    bool Picture;
  };
  Bytes noOneA = HeaderWith(nullptr);
  // With an empty comment the 1Ah stands right after the two signature bytes, at index 2.
  noOneA.erase(noOneA.begin() + 2);  // "Pi" 00h ...: the decoder reads it, no writer writes it
  Bytes cutShort = HeaderWith(nullptr);
  // The sum is signature 2, 1Ah and 00h 2, Mode to extension length 10, Width and Height 4, then
  // the palette: 65 bytes here, 66 for a whole header.
  cutShort.resize(2 + 2 + 10 + 4 + 47);  // one palette byte short
  Bytes headerOnly = HeaderWith(nullptr);
  headerOnly.resize(2 + 2 + 10 + 4 + 48);
  Bytes pizzaWithBytesLater = Text("Pizza recipe\n" + std::string(PiLargestFirstRead, 'x'));
  Bytes later = HeaderWith(nullptr);
  // The signature is left out because the text already begins with "Pi"; read without a limit, the
  // text would be a long comment before a valid header.
  pizzaWithBytesLater.insert(pizzaWithBytesLater.end(), later.begin() + 2, later.end());
  // The two comment lengths straddle the limit: PiLargestFirstRead - 66 makes the palette end on
  // the last byte of the first read, and one more pushes its last byte out. The comment with a 00h
  // needs its length of 5 spelled out, or the string would end at "ab".
  const Case cases[] = {
      {"as the encoder writes it", HeaderWith(nullptr), true},
      {"a comment and a filler", HeaderWith([](PiTestHeader& h) { h.Comment = "hello"; h.Filler = "xyz"; }), true},
      {"the default palette", HeaderWith([](PiTestHeader& h) { h.Mode = 0x80; }), true},
      {"a position record", HeaderWith([](PiTestHeader& h) { h.Extension = PiTestPositionRecord(100, 50); }), true},
      {"the header and no stream", headerOnly, true},
      {"the largest size", HeaderWith([](PiTestHeader& h) { h.Width = 1280; h.Height = 65535; }), true},
      {"a comment that fills the first read",
       HeaderWith([](PiTestHeader& h) { h.Comment.assign(PiLargestFirstRead - 2 - 2 - 10 - 4 - 48, 'c'); }), true},
      {"a comment one byte longer",
       HeaderWith([](PiTestHeader& h) { h.Comment.assign(PiLargestFirstRead - 2 - 2 - 10 - 4 - 47, 'c'); }), false},
      {"text", Text("Pizza recipe\nTomatoes, cheese, basil.\n"), false},
      {"text with a header's bytes past the first read", pizzaWithBytesLater, false},
      {"only the signature", Text("Pi"), false},
      {"no 1Ah before the 00h", noOneA, false},
      {"a 00h inside the comment", HeaderWith([](PiTestHeader& h) { h.Comment = std::string("ab\0cd", 5); }), false},
      {"cut short in its palette", cutShort, false},
      {"planes 8", HeaderWith([](PiTestHeader& h) { h.Planes = 8; }), false},
      {"width 7", HeaderWith([](PiTestHeader& h) { h.Width = 7; }), false},
      {"width 1281", HeaderWith([](PiTestHeader& h) { h.Width = 1281; }), false},
      {"height 0", HeaderWith([](PiTestHeader& h) { h.Height = 0; }), false},
      {"pi in lower case", [] { Bytes b = HeaderWith(nullptr); b[0] = 'p'; return b; }(), false},
      {"nothing", Bytes{}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Sniffed(c.File), c.Picture) << c.What;
}

// While a header is not complete in the bytes so far, more may decide it.
TEST(Sniff, DecidedOnceTheHeaderIsComplete) {
  Bytes picture = HeaderWith(nullptr);
  std::size_t header = 2 + 2 + 10 + 4 + 48;
  Bytes planes8 = HeaderWith([](PiTestHeader& h) { h.Planes = 8; });
  // One wrong byte settles "X", while "P" may still become a signature. The last row stops after 2
  // + 2 + 10 = 14 bytes, before Width, so Planes 8 must settle the answer without the size.
  struct Case {
    const char* What;
    Bytes First;
    bool Decided;
  } cases[] = {
      {"nothing yet", Bytes{}, false},
      {"P", Text("P"), false},
      {"X", Text("X"), true},
      {"Pi", Text("Pi"), false},
      {"text so far", Text("Pizza recipe\n"), false},
      {"text as long as the first read", Text(std::string(PiLargestFirstRead, 'x')), true},
      {"a header but its last palette byte", Bytes(picture.begin(), picture.begin() + header - 1), false},
      {"a whole header", Bytes(picture.begin(), picture.begin() + header), true},
      {"Planes 8 and the fields around it", Bytes(planes8.begin(), planes8.begin() + 14), true},
  };
  for (const Case& c : cases) EXPECT_EQ(PiHeaderDecided(c.First.data(), c.First.size()), c.Decided) << c.What;
}

}  // namespace
