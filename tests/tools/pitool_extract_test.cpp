// pitool extract: a container's files under the UTF-8 names pxavu matches,
// and one line for each entry that would land outside the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "machine/sjis.h"
#include "support/container_files.h"
#include "tools/pitool_fixture.h"

namespace fs = std::filesystem;

namespace {

using PitoolExtract = PitoolTest;

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file,
// so all the bytes are there when pitool starts.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Packs the same members as three kinds of container in turn, so what is extracted must not depend
// on the kind.
TEST_F(PitoolExtract, WritesTheFilesUnderTheNamesPxavuMatches) {
  const std::vector<ContainerMember> members = FixtureCollection();
  for (ArchiveKind kind : {ArchiveKind::ZipSjis, ArchiveKind::IsoSjis, ArchiveKind::SevenZip}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string bytes = MakeArchive(kind, members);
    WriteBytes(PathOf("GALLERY"), bytes);
    // Without this, files left by the previous kind could stand in for ones that this kind failed
    // to write.
    fs::remove_all(PathOf("out"));
    ToolRun run = Run({"extract", "GALLERY", "out"});
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(run.Stderr, "");
    // The 20 is the number of members in FixtureCollection, so adding one there means changing it
    // here.
    EXPECT_EQ(run.Stdout, "20 files written into out\n");
    std::vector<ContainerMember> written = FolderMembers(PathOf("out"));
    std::vector<ContainerMember> files;
    for (const ContainerMember& member : written) {
      // FolderMembers returns folders too; they are dropped so that the count below compares files
      // with files.
      if (!member.Folder) files.push_back(member);
    }
    // With equal counts, and each member found by its name below, no extra file can have been
    // written as long as the names are distinct.
    ASSERT_EQ(files.size(), members.size());
    for (const ContainerMember& member : members) {
      auto found = std::find_if(files.begin(), files.end(), [&](const ContainerMember& m) { return m.Name == member.Name; });
      ASSERT_NE(found, files.end()) << SjisToUtf8(member.Name);
      EXPECT_EQ(found->Bytes, member.Bytes) << SjisToUtf8(member.Name);
    }
    EXPECT_EQ(FileBytes(PathOf("GALLERY")), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
}

TEST_F(PitoolExtract, EntriesThatWouldLandOutsideAreRefused) {
  fs::create_directories(PathOf("outside"));
  fs::create_directories(PathOf("out"));
  fs::create_directory_symlink(PathOf("outside"), PathOf("out/IN"));
  // SUB/../../Y.PI steps into SUB, back to out and then one above it, so looking for a leading ..
  // alone would miss it. IN/Z.PI has a plain name and leaves out only through the link made above.
  // OK.PI comes last, to show that the refusals do not stop the run.
  WriteBytes(PathOf("HOSTILE.TAR"), MakeArchive(ArchiveKind::TarSjis, {{"../../X.PI", "up", false, ""},
                                                                       {"/ROOT.PI", "root", false, ""},
                                                                       {"C:\\DRIVE.PI", "drive", false, ""},
                                                                       {"LINK.PI", "", false, "/etc/passwd"},
                                                                       {"SUB/../../Y.PI", "up", false, ""},
                                                                       {"IN/Z.PI", "through a link", false, ""},
                                                                       {"OK.PI", "ok", false, ""}}));
  ToolRun run = Run({"extract", "HOSTILE.TAR", "out"});
  EXPECT_EQ(run.ExitCode, 1);
  // The lines come in archive order, with names as pitool reads them: /ROOT.PI has lost its
  // leading slash and the backslash of C:\DRIVE.PI is turned.
  EXPECT_EQ(run.Stderr,
            "pitool: HOSTILE.TAR: ../../X.PI: would land outside out; left out\n"
            "pitool: HOSTILE.TAR: ROOT.PI: would land outside out; left out\n"
            "pitool: HOSTILE.TAR: C:/DRIVE.PI: would land outside out; left out\n"
            "pitool: HOSTILE.TAR: LINK.PI: is a link; left out\n"
            "pitool: HOSTILE.TAR: SUB/../../Y.PI: would land outside out; left out\n"
            "pitool: HOSTILE.TAR: IN/Z.PI: a link or file of out is in its way\n");
  EXPECT_EQ(FolderNames(PathOf("out")), (std::vector<std::string>{"IN", "OK.PI"}));
  EXPECT_TRUE(FolderNames(PathOf("outside")).empty());
  // Y.PI would land here, one level above out.
  EXPECT_EQ(FolderNames(Folder), (std::vector<std::string>{"HOSTILE.TAR", "out", "outside"}));
}

TEST_F(PitoolExtract, WhatIsNoContainerIsRefused) {
  WriteBytes(PathOf("pxavu.lst"), "#\r\nCAT\r\n");
  ToolRun run = Run({"extract", "pxavu.lst", "out"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Stderr, "pitool: pxavu.lst: is no archive or disk image pitool reads\n");
  // The input is refused before the output folder is made.
  EXPECT_FALSE(FileExists(PathOf("out")));
}

}  // namespace
