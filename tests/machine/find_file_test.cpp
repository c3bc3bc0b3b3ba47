// FindFile along a directory list and EnvValue over the DOS environment.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/dos.h"
#include "machine/dos_fixture.h"

namespace {

class FindFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartDosMachine(host);
    WriteHostFile("here.lst", "");
    WriteHostFile("d1/both.lst", "");
    WriteHostFile("both.lst", "");
    WriteHostFile("d2/only2.lst", "");
    WriteHostFile("d1/only2.lst/inside", "");  // a directory bearing the name
    std::filesystem::create_directory("named.lst");
    WriteHostFile("d2/named.lst", "");
    WriteHostFile("pics/cat01.pi", "");
    // "表" is 95h 5Ch in code page 932: its trail byte is the "\" byte.
    WriteHostFile("d\xe8\xa1\xa8/x.pi", "");
    // The scratch directory as seen from the host root, without the leading "/".
    fromRoot = scratch.Path.substr(1);
  }

  ScratchDirectory scratch;
  TestHost host;
  std::string fromRoot;
};

TEST_F(FindFileTest, Candidates) {
  struct Case {
    std::string name, directories, expected;
  };
  const Case cases[] = {
      {"here.lst", "", "here.lst"},
      {"here.lst", "d1;d2", "here.lst"},  // the current directory first
      {"both.lst", "d1", "both.lst"},
      {"only2.lst", "nowhere;d1;d2", "d2\\only2.lst"},  // d1's entry is a directory
      {"named.lst", "d2", "d2\\named.lst"},
      {"only2.lst", "d2\\", "d2\\only2.lst"},      // no second "\"
      {"only2.lst", "d1/;d2/", "d2/\\only2.lst"},  // "/" is no reason to leave "\" out
      {"PICS\\CAT01.PI", "", "PICS\\CAT01.PI"},    // returned as probed, found in any case
      {"cat01.pi", "PICS", "PICS\\cat01.pi"},
      {"x.pi", "d\x95\x5C", "d\x95\x5C\\x.pi"},  // the trail byte is not a "\"
      {"missing", "d1;d2;pics", ""},
      {"here.lst", ";", "here.lst"},
      {"", "d1", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindFile(c.name, c.directories).View(), c.expected)
        << "name " << c.name << " in " << c.directories;
  }
}

TEST_F(FindFileTest, EmptyElementIsTheRootOfTheCurrentDrive) {
  std::string name = fromRoot + "\\d2\\only2.lst";  // not found relative to here
  EXPECT_EQ(FindFile(name, "d1;;d2").View(), "\\" + name);
  EXPECT_EQ(FindFile(name, ";").View(), "\\" + name);
  EXPECT_EQ(FindFile(name, "d1;").View(), "");  // nothing after the last ";"
}

TEST_F(FindFileTest, DriveLetterElements) {
  host.MapDrive('q', scratch.Path + "/d2");
  EXPECT_EQ(FindFile("only2.lst", "Q:").View(), "Q:only2.lst");
  EXPECT_EQ(FindFile("only2.lst", "q:\\").View(), "q:\\only2.lst");
  EXPECT_EQ(FindFile("only2.lst", "q:\\nodir;Q:\\").View(), "Q:\\only2.lst");
}

TEST_F(FindFileTest, ResultIsCutTo255Bytes) {
  std::string directory(250, 'a');
  std::filesystem::create_directory(directory);
  WriteHostFile(directory + "/abcd", "");  // "aaa...\abcd" is 255 bytes
  WriteHostFile(directory + "/abcdefgh", "");
  EXPECT_EQ(FindFile("abcd", directory).View(), directory + "\\abcd");
  // A longer candidate is probed as its first 255 bytes.
  EXPECT_EQ(FindFile("abcdefgh", directory).View(), directory + "\\abcd");
}

TEST(EnvValueTest, Lookups) {
  TestHost host;
  StartDosMachine(host);
  std::string longName(40, 'N');
  std::string longValue(300, 'v');
  host.SetEnvironment({
      "COMSPEC=A:\\COMMAND.COM", "PXAPATH=first", "PXAPATH=second", "pxapath2=lower",
      longName.substr(0, 31) + "=cut name", "LONG=" + longValue,
      "\x95\x61"
      "A=sjis",  // a double-byte character whose trail byte is "a"
  });
  struct Case {
    std::string name, expected;
  };
  const Case cases[] = {
      {"pxapath", "first"},  // upper-cased; the first match counts
      {"PxaPath", "first"},
      {"pxapath2", ""},  // the entry is compared as it stands
      {"comspec", "A:\\COMMAND.COM"},
      {"PATH", ""},  // "PATH=" must match the entry's start
      {"COMSPEC=", ""},
      {longName, "cut name"},  // the name is cut to 31 bytes
      {"long", longValue.substr(0, 255)},
      {"\x95\x61"
       "a",
       "sjis"},  // the trail byte stays, the later "a" is upper-cased
      {"\x95\x41"
       "a",
       ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EnvValue(c.name).View(), c.expected) << c.name;
}

TEST(EnvValueTest, ProcessEnvironmentInCodePage932) {
  TestHost host;
  StartDosMachine(host);
  setenv("PXAVU_TEST_VALUE", "\xe8\xa1\xa8", 1);  // "表" in UTF-8
  EXPECT_EQ(EnvValue("pxavu_test_value").View(), "\x95\x5C");
  unsetenv("PXAVU_TEST_VALUE");
}

}  // namespace
