// The host's command line: options anywhere, the program's words in order,
// and the options refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/shared/host_options.h"

namespace {

// Gathers the return value and the separate outputs of ParseHostOptions, so that a test can check
// them from one call.
struct Parsed {
  bool ok = false, help = false, version = false;
  HostOptions options;
};

// The words are taken by value because argv points into their characters, which must stay alive
// and writable during the call. The program name goes in first: inserting after the pointers were
// taken could move the strings.
Parsed Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "pxavu");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  Parsed parsed;
  // A refusal may print a message, so stderr is captured and dropped to keep the test's output
  // readable.
  testing::internal::CaptureStderr();
  parsed.ok = ParseHostOptions(static_cast<int>(argv.size()), argv.data(), parsed.options, parsed.help,
                               parsed.version);
  testing::internal::GetCapturedStderr();
  return parsed;
}

TEST(HostOptions, DefaultsWithOnlyTheListFile) {
  Parsed p = Parse({"demo.lst"});
  ASSERT_TRUE(p.ok);
  // Compared with a fresh HostOptions rather than with numbers, so a changed default does not
  // break this test.
  HostOptions defaults;
  EXPECT_FALSE(p.options.Headless);
  EXPECT_EQ(p.options.WorkParagraphs, defaults.WorkParagraphs);
  EXPECT_EQ(p.options.SnapshotDir, defaults.SnapshotDir);
  EXPECT_EQ(p.options.ProgramArguments, std::vector<std::string>{"demo.lst"});
  EXPECT_FALSE(p.help || p.version);
}

TEST(HostOptions, EveryOptionReachesItsField) {
  // Values come both as the next word and after an equals sign, and --drive is given both ways.
  // The lower-case c must arrive as C.
  Parsed p = Parse({"--headless", "--script", "s.txt", "--snapshots=out", "--work-paragraphs", "123",
                    "--soft-scroll", "--drive", "c=/tmp/c", "--drive=D=/d", "--fail-write", "3", "--short-write",
                    "--scale", "2", "--fullscreen", "--aspect", "--integer", "--launcher", "--view", "a.pi",
                    "list.lst"});
  ASSERT_TRUE(p.ok);
  const HostOptions& o = p.options;
  EXPECT_TRUE(o.Headless);
  EXPECT_EQ(o.ScriptPath, "s.txt");
  EXPECT_EQ(o.SnapshotDir, "out");
  EXPECT_EQ(o.WorkParagraphs, 123u);
  EXPECT_TRUE(o.SoftScroll);
  // Stops the test here if the count is wrong, since the lines below index both drives.
  ASSERT_EQ(o.Drives.size(), 2u);
  EXPECT_EQ(o.Drives[0], (std::pair<char, std::string>{'C', "/tmp/c"}));
  EXPECT_EQ(o.Drives[1], (std::pair<char, std::string>{'D', "/d"}));
  EXPECT_EQ(o.FailWrite, 3);
  EXPECT_TRUE(o.ShortWrite);
  EXPECT_EQ(o.Scale, 2);
  EXPECT_TRUE(o.Fullscreen);
  EXPECT_TRUE(o.Aspect);
  EXPECT_TRUE(o.WholeScale);
  EXPECT_TRUE(o.Launcher);
  EXPECT_EQ(o.ViewPath, "a.pi");
  EXPECT_EQ(o.ProgramArguments, std::vector<std::string>{"list.lst"});
}

TEST(HostOptions, OptionsStandAnywhereAndTheOtherWordsBelongToTheProgram) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> program;
    bool headless;
    int scale;
  };
  // A scale of 0 means that none was given. The first "--" is dropped and everything after it goes
  // to the program, so the --scale at the end of the fifth row needs no value.
  const Case cases[] = {
      {{}, {}, false, 0},
      {{"--headless"}, {}, true, 0},
      {{"a.lst", "--headless", "b"}, {"a.lst", "b"}, true, 0},
      {{"pxavu.lst", "--scale", "1"}, {"pxavu.lst"}, false, 1},
      {{"--headless", "--", "--odd.lst", "--scale"}, {"--odd.lst", "--scale"}, true, 0},
      {{"a.lst", "--", "--headless"}, {"a.lst", "--headless"}, false, 0},
      {{"-x", "--headless"}, {"-x"}, true, 0},  // one dash is not an option
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.words);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.options.ProgramArguments, c.program);
    EXPECT_EQ(p.options.Headless, c.headless);
    EXPECT_EQ(p.options.Scale, c.scale);
  }
}

TEST(HostOptions, HelpAndVersion) {
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
  // An ordinary option must leave the help flag down; otherwise a flag that was set on every call
  // would pass the checks above.
  EXPECT_FALSE(Parse({"--headless"}).help);
}

TEST(HostOptions, RefusedOptions) {
  // The rows cover unknown names, missing or empty values, numbers that are malformed or out of
  // range, bad drive forms, and a value given to an option that takes none.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus", "a.lst"},
      {"--script"},                  // value missing
      {"--work-paragraphs", "many"},
      {"--work-paragraphs", "-1"},
      {"--work-paragraphs="},
      {"--scale", "17"},
      {"--scale", "0"},  // the largest that fits is the default, not a number to give
      {"--fail-write", "2x"},
      {"--drive", "C:/x"},
      {"--drive", "1=/x"},
      {"--drive", "C="},
      {"--headless=yes"},
      {"a.lst", "--bogus"},  // after the list file too
      {"--view"},
  };
  // Only the first word is printed on failure, so rows that start alike cannot be told apart by
  // the message.
  for (const auto& words : cases) EXPECT_FALSE(Parse(words).ok) << words[0];
}

}  // namespace
