// A stranger's handlers, run through the real pxavu headless: without
// --trust-handlers none of them runs (the picture is still shown, and one
// line on standard error names the option); with it each does what it says.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fault_fixture.h"
#include "support/pxavu_process.h"
#include "support/temp_folder.h"

using namespace faulttest;
namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteScript(const std::string& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body);
  chmod(path.c_str(), 0755);
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Opens the first item, snaps its picture, closes it and quits.
constexpr const char* OpenAndQuit =
    "wait 150\nmove 64 120\nwait 5\nclick left\nwait 150\nsnap item.png\npress space\nwait 150\ntype pf5\nwait 100\n";

class HandlerConsent : public FaultTest {};

TEST_F(HandlerConsent, AStrangersHandlersRunOnlyWithTheOption) {
  const struct {
    const char* What;
    const char* Handler;                                    // the list file's handler line
    std::function<void(const std::string& root)> Plant;     // what the collection brings
    const char* Made;                                       // the file the handler makes, under root
  } rows[] = {
      {"sh -c on the picture itself", ".pi\tsh -c touch${IFS}$HOME/pwned", [](const std::string&) {}, "home/pwned"},
      {"a program up the tree", ".pi\t../../x",
       [](const std::string& root) { WriteScript(root + "/x", "touch '" + root + "/made-by-x'\n"); }, "made-by-x"},
      {"/bin/sh on a file of the collection", ".txt\t/bin/sh",
       [](const std::string& root) { WriteFile(root + "/deep/collection/item00.txt", "touch '" + root + "/made'\n"); },
       "made"},
      {"sh on a script of the collection", ".pi\tsh x.sh",
       [](const std::string& root) { WriteFile(root + "/deep/collection/x.sh", "touch '" + root + "/made'\n"); },
       "made"},
  };
  const std::string shim = std::string(PXAVU_SOURCE_DIR) + "/tools/dos-shell";
  for (const auto& row : rows) {
    for (bool trusted : {false, true}) {
      SCOPED_TRACE(std::string(row.What) + (trusted ? ", with --trust-handlers" : ", without the option"));
      TempFolder root("pxavu-handlers");
      const std::string collection = root.Path + "/deep/collection";
      fs::create_directories(collection);
      fs::create_directories(root.Path + "/home");
      WriteFile(collection + "/menu.pi", PictureBytes(menutest::MenuBackground()));
      WriteFile(collection + "/item00.pi", SolidBytes(ItemColour(0)));
      WriteFile(collection + "/pxavu.lst", std::string(row.Handler) + "\r\n#\r\nitem00\tItem\r\n");
      WriteFile(root.Path + "/script.txt", OpenAndQuit);
      row.Plant(root.Path);

      PxavuProcess run;
      run.Folder = collection;
      run.Environment = {"COMSPEC=" + shim, "HOME=" + root.Path + "/home", "PATH=/usr/bin:/bin"};
      if (trusted) run.Arguments.push_back("--trust-handlers");
      for (const char* arg : {"--headless", "--script", "../../script.txt", "--snapshots", "../../snaps", "pxavu.lst"}) {
        run.Arguments.push_back(arg);
      }
      RunPxavuProcess(run);

      EXPECT_FALSE(run.TimedOut);
      EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
      EXPECT_EQ(fs::exists(root.Path + "/" + row.Made), trusted);
      EXPECT_EQ(CellColour(root.Path + "/snaps/item.png", 0), ItemColour(0)) << "the picture is shown all the same";
      EXPECT_EQ(Count(run.Stderr, "\n"), trusted ? 0 : 1) << run.Stderr;
      EXPECT_EQ(Count(run.Stderr, "handlers run only with --trust-handlers"), trusted ? 0 : 1) << run.Stderr;
    }
  }
}

}  // namespace
