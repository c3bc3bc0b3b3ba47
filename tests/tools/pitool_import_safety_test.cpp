// pitool import with a stranger's files: what only an interpreter or an
// untrusted loader would read is refused unopened and nothing runs another
// program (traced with strace), hostile SVGs reach no other file, and
// pictures are read within the memory budget (the peak resident memory of
// the pitool process measured).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/pitool_fixture.h"

namespace {

constexpr long MiB = 1024;  // ru_maxrss counts KiB
// What a measured run may take beyond its budget: the budget bounds the
// pictures being read, and the estimate is made before decoding.
constexpr long Margin = 64 * MiB;
constexpr const char* Trusted = ": not opened; import reads pictures only with the loaders libvips trusts\n";

class PitoolImportSafety : public PitoolTest {
 protected:
  void Convert(const std::string& arguments) {
    ASSERT_EQ(std::system(("cd '" + Folder + "' && convert " + arguments).c_str()), 0) << arguments;
  }
  void WriteText(const std::string& name, const std::string& text) {
    WriteFile(PathOf(name), std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // Runs pitool under strace, which writes the system calls named to trace
  // (within `seconds`). The sanitizers' leak check cannot run under ptrace.
  ToolRun Traced(const std::string& calls, const std::vector<std::string>& args, int seconds = 120) {
    return RunShell("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 timeout " + std::to_string(seconds) +
                    " strace -f -qq -e trace=" + calls + " -o " + ShellQuoted(PathOf("trace")) + " " +
                    PitoolCommandLine(args));
  }
  // The lines of the trace that hold `text`.
  std::vector<std::string> TraceLines(const std::string& text) {
    std::ifstream trace(PathOf("trace"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(trace, line);)
      if (line.find(text) != std::string::npos) lines.push_back(line);
    return lines;
  }
  // Only pitool itself was started, by strace.
  void ExpectNothingExecuted() {
    std::vector<std::string> executed = TraceLines("execve(");
    ASSERT_EQ(executed.size(), 1u) << testing::PrintToString(executed);
    EXPECT_NE(executed[0].find("/pitool\""), std::string::npos) << executed[0];
  }
  void SetUp() override {
    PitoolTest::SetUp();
    ASSERT_EQ(std::system("command -v strace >/dev/null"), 0) << "strace is missing: run tools/bootstrap";
  }
};

// PostScript (also named .jpg), EPS, PDF, formats that only ImageMagick
// reads and a format whose libvips loader is not trusted: each refused in
// one line naming it, through import and catalogue --import, and no
// program is executed (ImageMagick would hand PostScript to Ghostscript
// where its policy lets it).
TEST_F(PitoolImportSafety, UntrustedFormatsAreRefusedUnopenedAndNothingRuns) {
  WriteText("photo.jpg", "%!PS-Adobe-3.0\n/Helvetica findfont 20 scalefont setfont 9 9 moveto (hi) show showpage\n");
  WriteText("page.eps", std::string("\xC5\xD0\xD3\xC6\x20\0\0\0", 8) + std::string(24, '\0') + "%!PS-Adobe-3.0 EPSF\n");
  WriteText("paper.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
  WriteText("layers.xcf", std::string("gimp xcf file\0\0\0\0\x10\0\0\0\x10\0\0\0\0", 26));
  Convert("-size 20x20 xc:red scan.pcx");
  Convert("-size 20x20 xc:red old.bmp");
  Convert("-size 20x20 xc:red grey.ppm");
  const std::pair<const char*, const char*> cases[] = {
      {"photo.jpg", "a PostScript document"},
      {"page.eps", "a PostScript document"},
      {"paper.pdf", "a PDF document"},
      {"layers.xcf", "a GIMP (XCF) picture, which only ImageMagick reads"},
      {"scan.pcx", "a PCX picture, which only ImageMagick reads"},
      {"old.bmp", "a BMP picture, which only ImageMagick reads"},
      {"grey.ppm", "a PPM, PGM or PFM picture"},
  };
  for (auto [name, format] : cases) {
    SCOPED_TRACE(name);
    ToolRun run = Traced("execve", {"import", name, "out.pi"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Stderr, std::string("pitool: ") + name + ": " + format + Trusted);
    EXPECT_FALSE(FileExists(PathOf("out.pi")));
    ExpectNothingExecuted();
  }
  ASSERT_TRUE(WritePngImage(PathOf("good.png"), IndexedImage(8, 2, std::vector<std::uint8_t>(16, 1), 2)));
  ToolRun catalogue = Traced("execve", {"catalogue", ".", "--import"});
  EXPECT_EQ(catalogue.ExitCode, 1) << "pictures were not imported";
  for (auto [name, format] : cases)
    EXPECT_NE(catalogue.Stderr.find(std::string("pitool: ./") + name + ": " + format + Trusted), std::string::npos)
        << name << "\n" << catalogue.Stderr;
  EXPECT_NE(catalogue.Stdout.find("./pxavu.lst: 1 picture\n"), std::string::npos) << catalogue.Stdout;
  ExpectNothingExecuted();
}

// SVG goes through librsvg, which reads no other file for it: neither
// absolute nor relative references, nor XInclude, nor external entities;
// entity loops and runaway nesting are refused.
TEST_F(PitoolImportSafety, HostileSvgsReachNoOtherFile) {
  WriteText("secret.txt", "SECRET\n");
  ASSERT_TRUE(WritePngImage(PathOf("secret.png"), IndexedImage(8, 2, std::vector<std::uint8_t>(16, 1), 2)));
  const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                          "xmlns:xi='http://www.w3.org/2001/XInclude' width='100' height='100'>";
  std::string bomb = "<?xml version='1.0'?>\n<!DOCTYPE svg [\n<!ENTITY e0 'lol'>\n";
  for (int i = 1; i < 10; ++i) {
    bomb += "<!ENTITY e" + std::to_string(i) + " '";
    for (int j = 0; j < 10; ++j) bomb += "&e" + std::to_string(i - 1) + ";";
    bomb += "'>\n";
  }
  bomb += "]>\n" + svg + "<text y='20'>&e9;</text></svg>\n";
  std::string deep = svg;
  for (int i = 0; i < 100000; ++i) deep += "<g>";
  deep += "<rect width='9' height='9'/>";
  for (int i = 0; i < 100000; ++i) deep += "</g>";
  deep += "</svg>";
  struct Case {
    const char* Name;
    std::string Text;
    int ExitCode;
  } cases[] = {
      {"images.svg",
       svg + "<image width='50' height='50' xlink:href='secret.png'/>"
             "<image x='50' width='50' height='50' xlink:href='/etc/passwd'/>"
             "<image y='50' width='50' height='50' href='file:///etc/hostname'/>"
             "<image x='50' y='50' width='50' height='50' href='../" +
           std::filesystem::path(Folder).filename().string() + "/secret.png'/><rect width='9' height='9'/></svg>",
       0},
      {"include.svg", svg + "<text y='20'><xi:include href='secret.txt' parse='text'/></text>"
                            "<text y='40'><xi:include href='/etc/passwd' parse='text'/></text></svg>",
       0},
      {"entity.svg",
       "<?xml version='1.0'?>\n<!DOCTYPE svg [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>\n" + svg +
           "<text y='20'>&x;</text></svg>",
       1},
      {"bomb.svg", bomb, 1},
      {"deep.svg", deep, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteText(c.Name, c.Text);
    ToolRun run = Traced("openat,open", {"import", c.Name, "out.pi"}, 30);
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Stderr;
    EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), c.ExitCode) << run.Stderr;
    for (const char* file : {"secret", "/etc/passwd", "/etc/hostname"})
      EXPECT_EQ(TraceLines(file), std::vector<std::string>{}) << file;
    EXPECT_EQ(FileExists(PathOf("out.pi")), c.ExitCode == 0);
    std::filesystem::remove(PathOf("out.pi"));
  }
}

// A picture whose decoding would not fit the budget is refused from its
// header, before any pixel is read: both files here stop after their first
// interlace pass, so that decoding them would fail in other words.
TEST_F(PitoolImportSafety, APictureOverTheBudgetIsRefusedBeforeDecoding) {
  ASSERT_TRUE(WriteStripedPng(PathOf("large.png"), 16384, 16384, 3, true, true));
  ASSERT_TRUE(WriteStripedPng(PathOf("huge.png"), 32768, 32768, 3, true, true));
  struct Case {
    const char* Name;
    std::vector<std::string> Options;
    std::string Budget;
  } cases[] = {
      {"large.png", {"--max-memory", "512M"}, "512 MiB"},
      {"large.png", {"--max-memory", "0.5G"}, ""},  // usage: no fractions
      {"huge.png", {}, "1.0 GiB"},
      {"huge.png", {"--max-memory", "2GiB"}, "2.0 GiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " " + testing::PrintToString(c.Options));
    std::vector<std::string> args = {"import", c.Name, "out.pi"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    long peak = 0;
    ToolRun run = RunMeasured(args, peak);
    if (c.Budget.empty()) {
      EXPECT_EQ(run.ExitCode, 2) << run.Stderr;
      continue;
    }
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
    EXPECT_TRUE(run.Stderr.starts_with(std::string("pitool: ") + c.Name + ": reading it would take about "))
        << run.Stderr;
    EXPECT_NE(run.Stderr.find("more than the " + c.Budget + " import may use (--max-memory): not decoded"),
              std::string::npos)
        << run.Stderr;
    EXPECT_LT(peak, 200 * MiB);
    EXPECT_FALSE(FileExists(PathOf("out.pi")));
  }
}

// A 16384x16384 interlaced PNG (decoded whole: 256 MiB) imports within the
// default budget, and eight of them at once, in a batch and through
// catalogue --import, stay within a budget that holds two at a time
// (eight at once would take 2 GiB).
TEST_F(PitoolImportSafety, LargePicturesImportWithinTheBudget) {
  std::filesystem::create_directories(PathOf("pictures"));
  std::filesystem::create_directories(PathOf("out"));
  ASSERT_TRUE(WriteStripedPng(PathOf("pictures/p0.png"), 16384, 16384, 1, true));
  std::vector<std::string> batch = {"import"};
  for (int i = 0; i < 8; ++i) {
    std::string name = "pictures/p" + std::to_string(i) + ".png";
    if (i > 0) std::filesystem::copy_file(PathOf("pictures/p0.png"), PathOf(name));
    batch.push_back(name);
  }
  long peak = 0;
  ToolRun one = RunMeasured({"import", "pictures/p0.png", "one.pi"}, peak);
  ASSERT_EQ(one.ExitCode, 0) << one.Stderr;
  EXPECT_LT(peak, 1024 * MiB + Margin);
  EXPECT_GT(peak, 256 * MiB) << "the picture is decoded whole";

  batch.insert(batch.end(), {"--outdir", "out", "--max-memory", "700M"});
  ToolRun many = RunMeasured(batch, peak);
  ASSERT_EQ(many.ExitCode, 0) << many.Stderr;
  EXPECT_LT(peak, 700 * MiB + Margin);
  EXPECT_EQ(FolderNames(PathOf("out")).size(), 8u);

  ToolRun catalogue = RunMeasured({"catalogue", "pictures", "--import", "--max-memory", "700M"}, peak);
  ASSERT_EQ(catalogue.ExitCode, 0) << catalogue.Stderr;
  EXPECT_LT(peak, 700 * MiB + Margin);
  EXPECT_NE(catalogue.Stdout.find("pictures: 8 pictures imported\n"), std::string::npos) << catalogue.Stdout;
  EXPECT_NE(catalogue.Stdout.find("pictures/pxavu.lst: 8 pictures\n"), std::string::npos) << catalogue.Stdout;
}

}  // namespace
