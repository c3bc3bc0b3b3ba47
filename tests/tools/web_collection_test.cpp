// web_collection: what a published page takes of a collection is what the
// program would read of it, found as the program finds it, and the page's
// title comes from the list file's first comment line that is no marker.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "machine/sjis.h"
#include "tools/pitool_fixture.h"

namespace {

class WebCollection : public PitoolTest {
 protected:
  void Write(const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(PathOf(name)).parent_path());
    WriteFile(PathOf(name), std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // web_collection's lines for the folder (relative to Folder) and list file.
  std::vector<std::string> Lines(const std::string& folder, const std::string& list, int expectedExit = 0) const {
    ToolRun run = RunShell(ShellQuoted(std::string(PXAVU_BINARY_DIR) + "/web_collection") + " " +
                           ShellQuoted(PathOf(folder)) + " " + ShellQuoted(list));
    EXPECT_EQ(run.ExitCode, expectedExit) << run.Stderr;
    std::vector<std::string> lines;
    std::istringstream text(run.Stdout);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
};

// The handler's files, the opening picture with its logo, the pictures and
// documents of the items (one only in capitals), the shared pictures, the
// help and the cached page: the list file first, then in the order the
// program looks for them. Photos, subfolders, items that are not there and
// a FIFO in a picture's place are left out.
TEST_F(WebCollection, TakesWhatTheProgramReadsAndNothingElse) {
  Write("c/pxavu.lst", ";PXAVU list\r\n.txt\tless\r\ntitle\tlogo\r\n#\r\ncat\tThe cat\r\ndog\r\nbird\r\nghost\r\n");
  for (const char* name : {"c/cat.pi", "c/cat.doc", "c/cat.txt", "c/dog.doc", "c/BIRD.PI", "c/title.pi", "c/logo.pi",
                           "c/menu.pi", "c/pxa.hlp", "c/pxavu.lst0.pi", "c/photo.jpg", "c/sub/cat.pi", "c/ghost.jpg"}) {
    Write(name, "bytes");
  }
  ASSERT_EQ(mkfifo(PathOf("c/doc.pi").c_str(), 0600), 0);
  const std::vector<std::string> expected = {"c", "pxavu.lst", "menu.pi", "pxa.hlp", "title.pi", "logo.pi",
                                             "cat.pi", "cat.doc", "cat.txt", "dog.doc", "BIRD.PI", "pxavu.lst0.pi"};
  EXPECT_EQ(Lines("c", "pxavu.lst"), expected);
}

// The title, by the list file's comments.
TEST_F(WebCollection, TitleIsTheFirstCommentThatIsNoMarker) {
  struct Case {
    std::string List, Title;
  };
  const Case cases[] = {
      {";PXAVU list file made by pitool catalogue\r\n;Summer by the sea\r\n#\r\n", "Summer by the sea"},
      {";  padded \t\r\n#\r\n", "padded"},
      {";\r\n;\t\r\n;Second\r\n#\r\n", "Second"},
      {"#\r\ncat\r\n;late comment\r\n", "late comment"},
      {";PXAVU demo collection, drawn by mkdemo\r\n#\r\n", "folder"},
      {"#\r\ncat\r\n", "folder"},
      {";" + Utf8ToSjis("海辺の写真") + "\r\n#\r\n", "海辺の写真"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string folder = "t" + std::to_string(n++) + "/folder";
    Write(folder + "/pxavu.lst", c.List);
    std::vector<std::string> lines = Lines(folder, "pxavu.lst");
    ASSERT_FALSE(lines.empty()) << c.List;
    EXPECT_EQ(lines[0], c.Title) << c.List;
  }
}

TEST_F(WebCollection, AListFileThatIsNotThereIsRefused) {
  std::filesystem::create_directory(PathOf("empty"));
  EXPECT_TRUE(Lines("empty", "pxavu.lst", 1).empty());
}

}  // namespace
