// pitool works on host files: names are taken exactly as written.
#include <gtest/gtest.h>

#include "tools/pitool_fixture.h"

namespace {

using PitoolNames = PitoolTest;

TEST_F(PitoolNames, ANameThatDiffersOnlyInCaseIsANewFile) {
  ASSERT_TRUE(WritePngImage(PathOf("in.png"), IndexedImage(8, 2, std::vector<std::uint8_t>(16, 1), 2)));
  WriteFile(PathOf("out.pi"), {'k', 'e', 'e', 'p'});
  ASSERT_EQ(Run({"encode", PathOf("in.png"), PathOf("OUT.pi")}).ExitCode, 0);
  EXPECT_EQ(FileBytes(PathOf("out.pi")), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
  EXPECT_TRUE(FileExists(PathOf("OUT.pi")));
  EXPECT_EQ(Run({"info", PathOf("IN.png")}).ExitCode, 1) << "no case-insensitive match for a missing name";
}

}  // namespace
