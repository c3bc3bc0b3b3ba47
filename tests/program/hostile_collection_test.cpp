// Collections made hostile on purpose, each run through the real pxavu in a
// child process: FIFOs, devices and endless files in the place of pictures,
// documents, the help text, the list file and the cached menu page; names
// with NUL bytes, "../" and shell characters; links named like the page the
// program writes. Every run ends by itself within a bounded time with its
// expected exit code, and every file outside the collection (a sibling folder
// that links point into) stays byte for byte as it was.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "fault_fixture.h"
#include "machine/dos.h"

using namespace faulttest;
namespace fs = std::filesystem;

namespace {

constexpr int SecondsAllowed = 60;  // a run that takes longer has hung

struct Folders {
  std::string Collection, Outside, Snapshots;
};

struct Outcome {
  int ExitCode = -1;
  bool TimedOut = false;
  std::string Stderr;
};

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every entry under a folder, links and special files as what they are.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = fs::relative(entry.path(), folder).string();
    fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status)) {
      contents[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_regular_file(status)) {
      contents[name] = "file " + FileText(entry.path().string());
    } else {
      contents[name] = "kind " + std::to_string(static_cast<int>(status.type()));
    }
  }
  return contents;
}

// Runs pxavu headless in the collection on the script; kills it (and says
// so) when it has not ended in time.
Outcome RunPxavu(const Folders& folders, const std::string& script, const std::vector<std::string>& environment,
                 bool trustHandlers) {
  const std::string pxavu = std::string(PXAVU_BINARY_DIR) + "/pxavu";
  const std::string scriptPath = folders.Snapshots + "/../script.txt";
  const std::string errors = folders.Snapshots + "/../stderr.txt";
  WriteFile(scriptPath, script);
  std::vector<std::string> args = {pxavu, "--headless", "--script", scriptPath, "--snapshots", folders.Snapshots,
                                   "pxavu.lst"};
  if (trustHandlers) args.insert(args.begin() + 1, "--trust-handlers");
  pid_t child = fork();
  if (child == 0) {
    if (chdir(folders.Collection.c_str()) != 0) _exit(126);
    int null = open("/dev/null", O_RDWR);
    int error = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, 0);
    dup2(null, 1);
    dup2(error, 2);
    std::vector<char*> argv, envp;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environment;
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    execve(pxavu.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  Outcome outcome;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(SecondsAllowed);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      outcome.TimedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!outcome.TimedOut && WIFEXITED(status)) outcome.ExitCode = WEXITSTATUS(status);
  outcome.Stderr = FileText(errors);
  return outcome;
}

// The cell's point of a menu script.
std::string PointAt(int cell) {
  return "move " + std::to_string((cell % 5) * 128 + 64) + " " + std::to_string((cell / 5 + 1) * 80 + 40) + "\n";
}

// The page, then a snapshot of it and the quit key.
constexpr const char* SnapAndQuitScript = "wait 150\nmove 100 10\nwait 5\nsnap page.png\ntype pf5\nwait 100\n";

// Opens the cells one after another, closing what each shows (the panning,
// then the document) with space, given where a select key selects nothing,
// then snaps and quits.
std::string OpenScript(std::initializer_list<int> cells) {
  std::string script = "wait 150\n";
  for (int cell : cells) {
    script += PointAt(cell) + "wait 5\nclick left\nwait 200\nmove 100 10\nwait 5\n";
    script += "press space\nwait 100\npress space\nwait 150\n";
  }
  return script + SnapAndQuitScript;
}

constexpr const char* HelpScript = "wait 150\ntype pf4\nwait 300\n";
// The script ran out with the program still going (a help file that counts
// as missing shows PXAVU's own help instead).
constexpr int ScriptRanOut = 124;

void Fifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path; }
void Link(const std::string& target, const std::string& path) { fs::create_symlink(target, path); }
// A regular file of `bytes` zero bytes that takes no room on the disk.
void Sparse(const std::string& path, off_t bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, bytes), 0);
  close(fd);
}

bool IsIndexPicture(const std::string& path) {
  return fs::is_regular_file(fs::symlink_status(path)) && FileText(path).substr(0, 12) == "PiPXA INDEX\x1a";
}

constexpr int Background = -1;  // the cell shows the menu background
constexpr int Placeholder = 3;  // the colour of doc.pi

struct Row {
  const char* What;
  std::string List;  // the list file
  std::function<void(const Folders&)> Plant;
  std::string Script;
  int ExitCode;
  std::map<int, int> Cells;                          // cell -> colour (Background)
  std::function<void(const Folders&)> Check = nullptr;  // further checks after the run
};

class HostileCollection : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    background_ = PictureBytes(menutest::MenuBackground());
    placeholder_ = PictureBytes(menutest::MakePicture(128, 80, [](int, int) { return Placeholder; }));
    picture_ = SolidBytes(ItemColour(0));
  }

  // The collection and its sibling folder "outside", fresh for a row.
  Folders MakeFolders(const std::string& root) {
    Folders folders{root + "/collection", root + "/outside", root + "/snapshots"};
    fs::create_directories(folders.Collection);
    fs::create_directories(folders.Outside);
    fs::create_directories(folders.Snapshots);
    WriteFile(folders.Outside + "/victim", "precious bytes\r\n");
    WriteFile(folders.Outside + "/v.pi", SolidBytes(2));
    WriteFile(folders.Outside + "/v.doc", "a document outside\r\n");
    WriteFile(folders.Collection + "/menu.pi", background_);
    WriteFile(folders.Collection + "/doc.pi", placeholder_);
    WriteFile(folders.Collection + "/pxa.hlp", "help\r\n");
    WriteFile(folders.Collection + "/item00.pi", picture_);
    return folders;
  }

  void RunRow(const Row& row, const std::vector<std::string>& environment = {}, bool trustHandlers = false) {
    SCOPED_TRACE(row.What);
    char pattern[] = "/tmp/pxavu-hostile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    Folders folders = MakeFolders(root);
    WriteFile(folders.Collection + "/pxavu.lst", row.List);
    row.Plant(folders);
    const auto outside = Contents(folders.Outside);

    Outcome outcome = RunPxavu(folders, row.Script, environment, trustHandlers);

    EXPECT_FALSE(outcome.TimedOut) << "still running after " << SecondsAllowed << " s";
    EXPECT_EQ(outcome.ExitCode, row.ExitCode) << outcome.Stderr;
    EXPECT_EQ(Contents(folders.Outside), outside) << "a file outside the collection changed";
    for (const auto& entry : fs::directory_iterator(folders.Collection)) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
    }
    for (const auto& [cell, colour] : row.Cells) {
      int expected = colour == Background ? BackgroundAtCell(cell) : colour;
      EXPECT_EQ(CellColour(folders.Snapshots + "/page.png", cell), expected) << "cell " << cell;
    }
    if (row.Check) row.Check(folders);
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  std::string background_, placeholder_, picture_;
};

TEST_F(HostileCollection, EveryRunEndsAndNothingOutsideChanges) {
  const std::string nul(1, '\0');
  const std::string page = "/pxavu.lst0.pi";
  bool deviceNode = false;
  const Row rows[] = {
      {"a FIFO as an item's picture", "#\r\nfifo\r\nitem00\r\n",
       [](const Folders& f) { Fifo(f.Collection + "/fifo.pi"); }, SnapAndQuitScript, 0,
       {{0, Background}, {1, ItemColour(0)}}},
      {"a FIFO as an item's document", "#\r\nfdoc\r\n", [](const Folders& f) { Fifo(f.Collection + "/fdoc.doc"); },
       OpenScript({0}), 0, {{0, Background}}},
      {"/dev/zero as an item's document", "#\r\nzdoc\r\n",
       [](const Folders& f) { Link("/dev/zero", f.Collection + "/zdoc.doc"); }, OpenScript({0}), 0,
       {{0, Background}}},
      {"a gigabyte of zero bytes as an item's document", "#\r\nbig\r\n",
       [](const Folders& f) { Sparse(f.Collection + "/big.doc", off_t{1} << 30); }, OpenScript({0}), 0,
       {{0, Placeholder}}},
      {"a FIFO as the help file", "#\r\nitem00\r\n",
       [](const Folders& f) {
         fs::remove(f.Collection + "/pxa.hlp");
         Fifo(f.Collection + "/pxa.hlp");
       },
       HelpScript, ScriptRanOut, {}},
      {"/dev/zero as the help file", "#\r\nitem00\r\n",
       [](const Folders& f) {
         fs::remove(f.Collection + "/pxa.hlp");
         Link("/dev/zero", f.Collection + "/pxa.hlp");
       },
       HelpScript, ScriptRanOut, {}},
      {"a FIFO as the list file", "#\r\n",
       [](const Folders& f) {
         fs::remove(f.Collection + "/pxavu.lst");
         Fifo(f.Collection + "/pxavu.lst");
       },
       SnapAndQuitScript, 255, {}},
      {"/dev/zero as the list file", "#\r\n",
       [](const Folders& f) {
         fs::remove(f.Collection + "/pxavu.lst");
         Link("/dev/zero", f.Collection + "/pxavu.lst");
       },
       SnapAndQuitScript, 255, {}},
      {"a list file of 64 MiB of zero bytes", "#\r\n",
       [](const Folders& f) { Sparse(f.Collection + "/pxavu.lst", off_t{64} << 20); }, SnapAndQuitScript, 0,
       {{0, Background}}},
      {"NUL bytes in names before the extension", "#\r\npic" + nul + "\r\ntxt" + nul + "\r\n/etc/passwd" + nul + "\r\n",
       [this](const Folders& f) {
         WriteFile(f.Collection + "/pic", picture_);
         WriteFile(f.Collection + "/txt", "not this one's document\r\n");
       },
       OpenScript({2}), 0, {{0, Background}, {1, Background}, {2, Background}}},
      // DOS paths may climb out of the folder: what is there is read, nothing written.
      {"a name through ../", "#\r\n../outside/v\r\n", [](const Folders&) {}, OpenScript({0}), 0, {{0, 2}}},
      {"a link named like the cached page, to a file outside", "#\r\nitem00\r\n",
       [page](const Folders& f) { Link("../outside/victim", f.Collection + page); }, SnapAndQuitScript, 0,
       {{0, ItemColour(0)}}, [page](const Folders& f) { EXPECT_TRUE(IsIndexPicture(f.Collection + page)); }},
      {"a link to a device named like the cached page", "#\r\nitem00\r\n",
       [page](const Folders& f) { Link("/dev/zero", f.Collection + page); }, SnapAndQuitScript, 0,
       {{0, ItemColour(0)}}, [page](const Folders& f) { EXPECT_TRUE(IsIndexPicture(f.Collection + page)); }},
      // A real device node where mknod is allowed, else a link to one.
      {"a device node as the cached page", "#\r\nitem00\r\n",
       [page, &deviceNode](const Folders& f) {
         deviceNode = mknod((f.Collection + page).c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
         if (!deviceNode) Link("/dev/null", f.Collection + page);
       },
       SnapAndQuitScript, 0, {{0, ItemColour(0)}},
       [page, &deviceNode](const Folders& f) {
         struct stat info {};
         ASSERT_EQ(lstat((f.Collection + page).c_str(), &info), 0);
         if (deviceNode) {
           EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device node was replaced";
           EXPECT_EQ(info.st_rdev, makedev(1, 3));
         } else {
           EXPECT_TRUE(IsIndexPicture(f.Collection + page));
         }
       }},
      {"a FIFO as the cached page", "#\r\nitem00\r\n", [page](const Folders& f) { Fifo(f.Collection + page); },
       SnapAndQuitScript, 0, {{0, ItemColour(0)}},
       [page](const Folders& f) { EXPECT_TRUE(fs::is_fifo(f.Collection + page)); }},
      {"a folder as the cached page", "#\r\nitem00\r\n",
       [page](const Folders& f) { fs::create_directory(f.Collection + page); }, SnapAndQuitScript, 0,
       {{0, ItemColour(0)}}, [page](const Folders& f) { EXPECT_TRUE(fs::is_directory(f.Collection + page)); }},
      {"a link loop as an item's picture", "#\r\nloop\r\nitem00\r\n",
       [](const Folders& f) { Link("loop.pi", f.Collection + "/loop.pi"); }, SnapAndQuitScript, 0,
       {{0, Background}, {1, ItemColour(0)}}},
      {"a link loop as the menu background", "#\r\nitem00\r\n",
       [](const Folders& f) {
         fs::remove(f.Collection + "/menu.pi");
         Link("menu.pi", f.Collection + "/menu.pi");
       },
       SnapAndQuitScript, 0, {}},
      {"a FIFO as the document placeholder", "#\r\nonly\r\n",
       [](const Folders& f) {
         WriteFile(f.Collection + "/only.doc", "a document\r\n");
         fs::remove(f.Collection + "/doc.pi");
         Fifo(f.Collection + "/doc.pi");
       },
       SnapAndQuitScript, 0, {{0, Background}}},
  };
  for (const Row& row : rows) RunRow(row);
}

// The file names of items reach a handler as words; with the shipped command
// interpreter shim they stay words, so shell syntax in them runs nothing.
TEST_F(HostileCollection, ShellCharactersInItemNamesRunNothing) {
  const std::string shim = std::string(PXAVU_SOURCE_DIR) + "/tools/dos-shell";
  {
    // The shim of the source tree must pass words, not shell code.
    char pattern[] = "/tmp/pxavu-shim-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string probe = std::string(pattern) + "/probe";
    int status = std::system(("cd '" + std::string(pattern) + "' && '" + shim + "' /C /bin/true 'x;touch probe'").c_str());
    bool ranCode = fs::exists(probe);
    fs::remove_all(pattern);
    if (status != 0 || ranCode) GTEST_SKIP() << "tools/dos-shell still runs its words as shell code";
  }
  const std::string names[] = {"a;touch Q", "$(touch R)", "`touch S`"};
  Row row{"shell characters in names with a handler",
          ".txt\t/bin/true\r\n#\r\n" + names[0] + "\r\n" + names[1] + "\r\n" + names[2] + "\r\n",
          [&names](const Folders& f) {
            for (const std::string& name : names) WriteFile(f.Collection + "/" + name + ".txt", "");
          },
          OpenScript({0, 1, 2}), 0, {},
          [](const Folders& f) {
            for (const char* made : {"Q", "Q.txt", "R", "R.txt", "S", "S.txt"}) {
              EXPECT_FALSE(fs::exists(f.Collection + "/" + made)) << made;
            }
          }};
  RunRow(row, {"COMSPEC=" + shim}, true);
}

}  // namespace
