// pitool's refusals: bad input ends with exit code 1, one line naming the
// file and the reason, and no output file; wrong usage with exit code 2.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "tools/pitool_fixture.h"

namespace {

using PitoolRefusal = PitoolTest;

// Samples for an indexed picture whose pixels all use palette entry 0. The count is width times
// height, so a 9 x 2 picture takes Zeros(18).
std::vector<std::uint8_t> Zeros(std::size_t count) { return std::vector<std::uint8_t>(count, 0); }

// A 20 x 1 RGB line of `colours` different colours.
PngImage ManyColours(int colours) {
  // Twenty pixels is an even width inside 8..1280, so a picture from here is not refused for its
  // size and the colour count alone decides.
  PngImage image{20, 1, PNG_COLOR_TYPE_RGB, 8, {}, {}};
  for (int i = 0; i < 20; ++i) {
    // Only red varies: i % colours picks the colour and 9 spreads them out. With 17 colours red
    // runs 0, 9, ... 144, then pixels 17 to 19 repeat 0, 9 and 18. More than 20 colours cannot
    // appear, as there are only 20 pixels.
    image.Samples.insert(image.Samples.end(), {static_cast<std::uint8_t>(i % colours * 9), 1, 2});
  }
  return image;
}

using Maker = std::function<void(PitoolTest&)>;  // writes the input file

// The picture is captured by value because the Maker runs long after the temporary it was built
// from is gone. A failed ASSERT inside a Maker leaves only that lambda, so the calling test
// carries on and fails on its own checks as well.
Maker Png(PngImage image) {
  return [image](PitoolTest& t) { ASSERT_TRUE(WritePngImage(t.PathOf("in.png"), image)); };
}
Maker Bytes(std::string name, std::vector<std::uint8_t> content) {
  return [name, content](PitoolTest& t) { t.WriteFile(t.PathOf(name), content); };
}
// Cases without an input file still need something to call: the loop runs Make unconditionally,
// and an empty std::function would throw.
const Maker Nothing = [](PitoolTest&) {};

// A Pi picture the decoder takes: 8 x 1 of colour 0 in a plain header.
std::vector<std::uint8_t> SmallPi() {
  // Eighteen bytes: the eighth is the number of planes, 4 here and 8 in the case that is refused
  // for it, and the last four are width 8 and height 1, high byte first.
  std::vector<std::uint8_t> file = {'P', 'i', 0x1A, 0x00, 0x00, 0x00, 0x00, 0x04, 'P',
                                    'C', '9', '8',  0x00, 0x00, 0x00, 0x08, 0x00, 0x01};
  // The palette is 16 entries of 3 bytes. resize fills only the bytes it adds, so the header stays
  // and the file grows from 18 to 66 bytes.
  file.resize(file.size() + 48, 0x70);
  for (std::uint8_t byte : {0xA3, 0x00, 0x00, 0x00, 0x00}) file.push_back(byte);  // colours 0 0, 4 pairs
  return file;
}

const std::vector<std::string> Encode = {"encode", "in.png", "out.pi"};
const std::vector<std::string> Decode = {"decode", "in.pi", "out.png"};

// Every refusal in the user's words, the same words in every command.
TEST_F(PitoolRefusal, BadInput) {
  // Message is compared as a prefix, so a text ending in a newline pins the whole line and one
  // without it leaves the rest open. An empty Output marks commands that write no file.
  struct Case {
    const char* What;
    Maker Make;
    std::vector<std::string> Args;
    std::string Message;  // the whole first part of the line
    std::string Output;   // the file that must not be left behind
  };
  // Nothing follows this header, neither palette nor pixels, so the expected message requires the
  // plane count to be judged before the missing data is noticed.
  const std::vector<std::uint8_t> planes8 = {'P', 'i', 0x1A, 0x00, 0x00, 0x00, 0x00, 0x08, 'P',
                                             'C', '9', '8',  0x00, 0x00, 0x00, 0x10, 0x00, 0x01};
  // Twenty bytes are the 18 of the fixed header and 2 of the 48 palette bytes; the expected
  // message counts the palette as part of the header.
  const std::vector<std::uint8_t> small = SmallPi(), cutHeader(small.begin(), small.begin() + 20);
  std::vector<std::uint8_t> longHeader = {'P', 'i'};
  // The length has to stay above the 57168 bytes named in the expected message, or the file would
  // end before that limit is reached.
  longHeader.resize(60000, 'x');  // no 1Ah or 00h within the decoder's first read
  const std::string noPng = "pitool: in.png: ", noPi = "pitool: in.pi: ";
  const Maker folder = [](PitoolTest& t) { std::filesystem::create_directory(t.PathOf("in.pi")); };
  // A plain open of a FIFO for reading waits for a writer, and none ever comes here, so the
  // refusal has to rest on the file's type.
  const Maker fifo = [](PitoolTest& t) { ASSERT_EQ(mkfifo(t.PathOf("in.pi").c_str(), 0644), 0); };
  // The target is relative to the link's own folder, so the link points at itself and can never be
  // resolved.
  const Maker loop = [](PitoolTest& t) { std::filesystem::create_symlink("in.pi", t.PathOf("in.pi")); };
  const std::string notRegular = "is not a regular file (a device, FIFO or socket)\n";
  // Each bad picture breaks one rule and keeps the others, so the message shows which check
  // answered. Width 9 is in range but odd; 6 and 1282 are even but lie on either side of 8..1280.
  // Index 16 exists in its palette of 17 but is above 15, while index 15 is allowed in itself but
  // missing from a palette of 15 entries.
  const Case cases[] = {
      {"odd width", Png(IndexedImage(9, 2, Zeros(18), 2)), Encode, noPng + "its width 9 is odd", "out.pi"},
      {"too narrow", Png(IndexedImage(6, 2, Zeros(12), 2)), Encode, noPng + "its width 6 is outside 8..1280",
       "out.pi"},
      {"too wide", Png(IndexedImage(1282, 1, Zeros(1282), 2)), Encode, noPng + "its width 1282 is outside",
       "out.pi"},
      {"17 colours", Png(ManyColours(17)), Encode, noPng + "it has more than 16 colours", "out.pi"},
      {"palette entry 16 used", Png(IndexedImage(8, 1, {0, 1, 16, 3, 0, 0, 0, 0}, 17)), Encode,
       noPng + "it uses palette entry 16; only entries 0..15 can be kept\n", "out.pi"},
      {"an index past the palette", Png(IndexedImage(8, 1, {0, 1, 15, 3, 0, 0, 0, 0}, 15)), Encode,
       noPng + "it uses palette entry 15 but its palette has 15 entries\n", "out.pi"},
      {"not a PNG", Bytes("in.png", {'h', 'e', 'l', 'l', 'o', '\n'}), Encode, noPng + "not a PNG file\n",
       "out.pi"},
      {"a PNG cut short", [](PitoolTest& t) {
         // A good PNG is written under another name and cut to 40 bytes. The signature takes 8 and
         // the IHDR chunk 25, so the cut falls 7 bytes into the next chunk: the file is recognised
         // as a PNG and its size is known before it ends.
         ASSERT_TRUE(WritePngImage(t.PathOf("whole.png"), IndexedImage(8, 2, Zeros(16), 2)));
         std::vector<std::uint8_t> bytes = t.FileBytes(t.PathOf("whole.png"));
         t.WriteFile(t.PathOf("in.png"), {bytes.begin(), bytes.begin() + 40});
       }, Encode, noPng + "the file ends before the PNG does\n", "out.pi"},
      {"missing PNG", Nothing, Encode, noPng + "file not found\n", "out.pi"},
      {"missing output folder", Png(ManyColours(3)), {"encode", "in.png", "none/out.pi"},
       "pitool: none/out.pi: cannot write: its folder does not exist\n", "none"},
      {"missing Pi file", Nothing, Decode, noPi + "file not found\n", "out.png"},
      {"not a Pi file", Bytes("in.pi", {'P', 'I', 0x1A, 0}), Decode, noPi + "not a Pi file", "out.png"},
      {"eight planes", Bytes("in.pi", planes8), Decode, noPi + "not a sixteen-colour picture", "out.png"},
      {"header cut short", Bytes("in.pi", cutHeader), Decode, noPi + "the file ends inside its header\n",
       "out.png"},
      {"header cut short (info)", Bytes("in.pi", cutHeader), {"info", "in.pi"},
       noPi + "the file ends inside its header\n", ""},
      {"header too long to read", Bytes("in.pi", longHeader), Decode,
       noPi + "its header is longer than the 57168 bytes the decoder reads first\n", "out.png"},
      {"a folder to decode", folder, Decode, noPi + "is a folder\n", "out.png"},
      {"a folder to encode", [](PitoolTest& t) { std::filesystem::create_directory(t.PathOf("in.png")); },
       Encode, noPng + "is a folder\n", "out.pi"},
      {"a folder to show", folder, {"info", "in.pi"}, noPi + "is a folder\n", ""},
      {"a FIFO to decode", fifo, Decode, noPi + notRegular, "out.png"},
      {"a FIFO to thumbnail", fifo, {"thumbnail", "in.pi", "out.png", "16"}, noPi + notRegular, "out.png"},
      {"a link that loops", loop, Decode, noPi + "is a symbolic link that loops\n", "out.png"},
      {"PNG folder missing", Bytes("in.pi", SmallPi()), {"decode", "in.pi", "none/out.png"},
       "pitool: none/out.png: cannot write: its folder does not exist\n", "none"},
      {"info of a missing file", Nothing, {"info", "in.pi"}, noPi + "file not found", ""},
      {"info of a PNG", Png(ManyColours(2)), {"info", "in.png"}, noPng + "not a Pi file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    c.Make(*this);
    ToolRun run = Run(c.Args);
    EXPECT_EQ(run.ExitCode, 1);
    // rfind from position 0 can match only at the very start, which makes this a test for a
    // prefix.
    EXPECT_EQ(run.Stderr.rfind(c.Message, 0), 0u) << run.Stderr;
    EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
    EXPECT_EQ(run.Stdout, "");
    // For a missing output folder the name checked is the folder itself, so creating it on the way
    // to the refusal would fail too.
    if (!c.Output.empty()) {
      EXPECT_FALSE(FileExists(PathOf(c.Output)));
    }
    // The cases share one folder, and the next Make needs both names free. remove_all also takes
    // folders, deletes a looping link without following it, and accepts a name that does not
    // exist.
    std::filesystem::remove_all(PathOf("in.png"));
    std::filesystem::remove_all(PathOf("in.pi"));
  }
}

// An output that names the input (as written, spelt otherwise, through a
// link, or by the batch's change of extension) is refused before anything
// is written: the input stays as it was.
TEST_F(PitoolRefusal, OutputThatIsTheInput) {
  struct Case {
    const char* What;
    std::string Input;
    std::vector<std::string> Args;
    std::string Output;  // the name the refusal gives
  };
  // With --outdir the output is the folder, a slash, the input's stem and the new extension.
  // Encoding in.pi into "." therefore gives ./in.pi, the input under another spelling, which a
  // comparison of the two strings would miss.
  const Case cases[] = {
      {"decode onto itself", "in.pi", {"decode", "in.pi", "in.pi"}, "in.pi"},
      {"decode onto another spelling", "in.pi", {"decode", "in.pi", "./in.pi"}, "./in.pi"},
      {"decode onto a link to it", "in.pi", {"decode", "in.pi", "link.pi"}, "link.pi"},
      {"encode onto itself", "in.png", {"encode", "in.png", "in.png"}, "in.png"},
      {"encode a PNG named .pi into its own folder", "in.pi", {"encode", "in.pi", "--outdir", "."},
       "./in.pi"},
      {"decode a Pi file named .png into its own folder", "in.png", {"decode", "in.png", "--outdir", "."},
       "./in.png"},
      {"thumbnail onto itself", "in.pi", {"thumbnail", "in.pi", "in.pi", "16"}, "in.pi"},
  };
  // Both inputs are good pictures, so a refusal can come only from the clash of names.
  ASSERT_TRUE(WritePngImage(PathOf("picture.png"), IndexedImage(8, 1, Zeros(8), 2)));
  const std::vector<std::uint8_t> png = FileBytes(PathOf("picture.png")), pi = SmallPi();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The content follows the command and not the extension: the encode case on in.pi gets PNG
    // bytes, and the decode case on in.png gets Pi bytes.
    bool isPng = c.Args[0] == "encode";
    const std::vector<std::uint8_t>& input = isPng ? png : pi;
    WriteFile(PathOf(c.Input), input);
    // Made for every case, though only one names it, and removed below because create_symlink
    // throws when the name is taken.
    std::filesystem::create_symlink(c.Input, PathOf("link.pi"));
    ToolRun run = Run(c.Args);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Stderr,
              "pitool: " + c.Output + ": is the input file itself; the output needs a name of its own\n");
    EXPECT_EQ(FileBytes(PathOf(c.Input)), input);
    std::filesystem::remove(PathOf("link.pi"));
    std::filesystem::remove(PathOf(c.Input));
  }
}

// Input that is refused leaves a file already at the output's name alone.
TEST_F(PitoolRefusal, RefusedInputLeavesAnExistingOutputAlone) {
  struct Case {
    const char* What;
    std::vector<std::uint8_t> Input;
    std::vector<std::string> Args;
    std::string Output;
  };
  // notPi differs from a real signature only in its capital I. The input is named "in", with no
  // extension, so only its content can give it away.
  const std::vector<std::uint8_t> notPi = {'P', 'I', 0x1A, 0}, notPng = {'h', 'i'};
  const Case cases[] = {
      {"decode of a file that is not a Pi file", notPi, {"decode", "in", "out.png"}, "out.png"},
      {"encode of a file that is not a PNG", notPng, {"encode", "in", "out.pi"}, "out.pi"},
      {"thumbnail of a file that is not a Pi file", notPi, {"thumbnail", "in", "out.png", "16"}, "out.png"},
  };
  const std::vector<std::uint8_t> kept = {'k', 'e', 'e', 'p'};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    WriteFile(PathOf("in"), c.Input);
    WriteFile(PathOf(c.Output), kept);
    EXPECT_EQ(Run(c.Args).ExitCode, 1);
    EXPECT_EQ(FileBytes(PathOf(c.Output)), kept);
  }
  // A folder where the thumbnail should go is not removed.
  WriteFile(PathOf("in"), SmallPi());
  // This input decodes, so the refusal must come from the output name. The folder is left empty on
  // purpose, since a simple remove would succeed on an empty folder and fail on a full one.
  std::filesystem::create_directory(PathOf("folder.png"));
  EXPECT_EQ(Run({"thumbnail", "in", "folder.png", "16"}).ExitCode, 1);
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("folder.png")));
}

TEST_F(PitoolRefusal, WrongUsage) {
  // a.png is a good input, but a.pi is never made: the decode and info cases must be refused for
  // their arguments before the file is looked for, or the exit code would be 1 and not 2.
  ASSERT_TRUE(WritePngImage(PathOf("a.png"), IndexedImage(8, 1, Zeros(8), 1)));
  // The first case is pitool with no arguments at all. The comment holding 1Ah is refused because
  // that byte ends the comment in a Pi header.
  const std::vector<std::string> cases[] = {
      {},
      {"frobnicate"},
      {"decode", "a.pi"},
      {"decode", "a.pi", "b.png", "c.png"},
      {"decode", "a.pi", "b.png", "--aspect"},
      {"encode", "a.png"},
      {"encode", "a.png", "b.pi", "--bogus"},
      {"encode", "a.png", "b.pi", "--position", "1"},
      {"encode", "a.png", "b.pi", "--position", "-1,2"},
      {"encode", "a.png", "b.pi", "--position", "1,40000"},
      {"encode", "a.png", "b.pi", "--position", "1,2x"},
      {"encode", "a.png", "b.pi", "--comment"},
      {"encode", "a.png", "b.pi", "--comment", std::string(256, 'x')},
      {"encode", "a.png", "b.pi", "--comment", "a\x1A"},
      {"encode", "a.png", "b.pi", "--comment", "\xF0\x9F\x98\x80"},  // no such character in code page 932
      {"info"},
      {"info", "a.pi", "b.pi"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    ToolRun run = Run(args);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Stderr.rfind("pitool: ", 0), 0u) << run.Stderr;
    EXPECT_NE(run.Stderr.find("--help"), std::string::npos);
    EXPECT_FALSE(FileExists(PathOf("b.pi")));
  }
}

TEST_F(PitoolRefusal, HelpAndVersion) {
  ToolRun help = Run({"--help"});
  EXPECT_EQ(help.ExitCode, 0);
  for (const char* synopsis :
       {"decode IN.pi OUT.png", "info IN.pi",
        "encode IN.png OUT.pi [--comment TEXT] [--default-palette] [--aspect] [--position X,Y]"}) {
    EXPECT_NE(help.Stdout.find(synopsis), std::string::npos) << synopsis;
  }
  // Every command's own usage, wherever --help stands.
  const std::vector<std::string> commands[] = {{"decode", "--help"},    {"encode", "--help"},
                                               {"info", "--help"},      {"thumbnail", "--help"},
                                               {"import", "--help"},    {"catalogue", "--help"},
                                               {"import", "x.png", "--help"}};
  for (const auto& args : commands) {
    SCOPED_TRACE(testing::PrintToString(args));
    ToolRun command = Run(args);
    EXPECT_EQ(command.ExitCode, 0) << command.Stderr;
    EXPECT_EQ(command.Stderr, "");
    // args[0] is the command even where --help comes last; x.png does not exist, so help has to
    // win before any input is opened.
    EXPECT_TRUE(command.Stdout.starts_with("usage: pitool " + args[0] + " ")) << command.Stdout;
    // Searching from position 1 skips the opening words of decode's own usage, so the same check
    // serves decode and the other commands.
    EXPECT_EQ(command.Stdout.find("usage: pitool decode", 1), std::string::npos) << "another command's usage";
  }
  ToolRun version = Run({"--version"});
  EXPECT_EQ(version.ExitCode, 0);
  EXPECT_EQ(version.Stdout.rfind("pitool ", 0), 0u);
  EXPECT_EQ(version.Stdout.back(), '\n');
}

// Control bytes in file names and comments reach no terminal as they are:
// messages and info show them as cat -v does, on every output.
TEST_F(PitoolRefusal, ControlBytesAreShownVisibly) {
  ASSERT_TRUE(WritePngImage(PathOf("in.png"), IndexedImage(8, 1, Zeros(8), 1)));
  // The comment is stored with its control bytes; they are made visible only when shown. Its 16
  // bytes appear as 20 characters, since four of them take two each, but info still reports 16.
  ASSERT_EQ(Run({"encode", "in.png", "titled.pi", "--comment", "x\x1B]0;title\x07\x1B[2J\x7F"}).ExitCode, 0);
  // 9Bh is shown as M- followed by the form of 9Bh - 80h = 1Bh, which is ^[. Bare or as the UTF-8
  // pair C2 9B, it gives the same text, while the kana passes whole although its later bytes are
  // also above 7Fh. The literals are split after \x9B because a hex escape would take in the 2
  // that follows.
  struct Case {
    std::vector<std::string> Args;
    std::string Shown;  // in standard output or error
  } cases[] = {
      {{"info", "titled.pi"}, "comment: \"x^[]0;title^G^[[2J^?\" (16 bytes)\n"},
      {{"decode", "\x1B]52;c;aGk=\x07.pi", "out.png"}, "pitool: ^[]52;c;aGk=^G.pi: file not found\n"},
      {{"decode", "tab\tand\nline.pi", "out.png"}, "pitool: tab^Iand^Jline.pi: file not found\n"},
      {{"decode", "c1\xC2\x9B" "2J.pi", "out.png"}, "pitool: c1M-^[2J.pi: file not found\n"},
      {{"decode", "bare\x9B" "2J.pi", "out.png"}, "pitool: bareM-^[2J.pi: file not found\n"},
      {{"decode", "kana\xE3\x81\x82.pi", "out.png"}, "pitool: kana\xE3\x81\x82.pi: file not found\n"},
      {{"\x1B[2J"}, "pitool: unknown command '^[[2J'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Args));
    ToolRun run = Run(c.Args);
    // info answers on standard output and the refusals on standard error; joining them lets one
    // check cover both.
    std::string output = run.Stdout + run.Stderr;
    EXPECT_NE(output.find(c.Shown), std::string::npos) << output;
    // Newline is absent from this set because each message ends with one; the ^J in the expected
    // text covers the newline inside a name.
    EXPECT_EQ(output.find_first_of("\x1B\x07\x7F\t\x9B"), std::string::npos) << output;
  }
}

}  // namespace
