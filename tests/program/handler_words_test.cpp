// File names reach a handler as words, never as shell code: items whose
// names hold ";", "$(...)" or backquotes, opened through the shipped command
// interpreter, hand the handler their file names as they are and run
// nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/program_run.h"

namespace {

TEST(HandlerWordsTest, ShellCharactersInANameRunNothing) {
  struct Item {
    std::string Name;
    std::string Words;  // what the handler gets after its own name, one word a line
  };
  const Item items[] = {
      {"a;touch Q;", "a;touch\nQ;.txt\n"},
      {"$(touch Q)", "$(touch\nQ).txt\n"},
      {"`touch Q`", "`touch\nQ`.txt\n"},
  };
  ProgramRun run;
  std::string list = ".txt\t./record\r\n#\r\n", script = "wait 100\n", expected;
  for (std::size_t i = 0; i < std::size(items); ++i) {
    list += items[i].Name + "\titem\r\n";
    WriteCollectionFile(run, items[i].Name + ".txt", "");
    script += "move " + std::to_string(64 + 128 * i) + " 120\nwait 3\nclick left\nwait 60\n";
    expected += items[i].Words + "--\n";
  }
  WriteCollectionFile(run, "words.lst", list);
  WriteCollectionFile(run, "record", "#!/bin/sh\nprintf '%s\\n' \"$@\" -- >> log\n");
  ASSERT_EQ(chmod((run.Folder + "/record").c_str(), 0755), 0);
  run.Environment = {std::string("COMSPEC=") + PXAVU_SOURCE_DIR + "/tools/dos-shell"};
  run.TrustHandlers = true;
  run.Script = script + "type pf5\nwait 20\n";

  ASSERT_EQ(RunProgram(run, "words.lst"), 0);
  EXPECT_EQ(ReadCollectionFile(run, "log"), expected) << "every handler ran, with the name's words as they are";
  for (const auto& entry : std::filesystem::directory_iterator(run.Folder)) {
    EXPECT_NE(entry.path().filename().string()[0], 'Q') << entry.path() << " was made by a name";
  }
}

// The handled file reaches its handler as the file found on disk: by its
// real name when the list writes it in another case, and never as an
// option.
TEST(HandlerWordsTest, TheHandlerGetsTheFileOnDiskAndNoOption) {
  struct Item {
    std::string Listed, OnDisk, Handed;
  };
  const Item items[] = {
      {"NOTE01", "note01.TXT", "note01.TXT"},
      {"--version", "--version.TXT", "./--version.TXT"},
      {"-rf", "-RF.txt", "./-RF.txt"},
  };
  ProgramRun run;
  std::string list = ".TXT\t./record\r\n#\r\n", script = "wait 100\n", expected;
  for (std::size_t i = 0; i < std::size(items); ++i) {
    list += items[i].Listed + "\titem\r\n";
    WriteCollectionFile(run, items[i].OnDisk, "");
    script += "move " + std::to_string(64 + 128 * i) + " 120\nwait 3\nclick left\nwait 60\n";
    expected += items[i].Handed + "\n--\n";
  }
  WriteCollectionFile(run, "names.lst", list);
  WriteCollectionFile(run, "record", "#!/bin/sh\nprintf '%s\\n' \"$@\" -- >> log\n");
  ASSERT_EQ(chmod((run.Folder + "/record").c_str(), 0755), 0);
  run.Environment = {std::string("COMSPEC=") + PXAVU_SOURCE_DIR + "/tools/dos-shell"};
  run.TrustHandlers = true;
  run.Script = script + "type pf5\nwait 20\n";

  ASSERT_EQ(RunProgram(run, "names.lst"), 0);
  EXPECT_EQ(ReadCollectionFile(run, "log"), expected);
  for (const Item& item : items) EXPECT_TRUE(CollectionFileExists(run, item.OnDisk)) << item.OnDisk;
}

}  // namespace
