// The POSIX host's collection drive: relative paths lead into a mounted
// container (from the list file's folder inside), which is read-only;
// writes go into the overlay, which later opens read first; a path whose
// ".." would leave the container leads nowhere; other paths stay the host's.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/container/container_volume.h"
#include "host/container/open_container.h"
#include "machine/dos.h"
#include "machine/dos_fixture.h"
#include "support/container_files.h"

namespace {

std::shared_ptr<ContainerVolume> Volume() {
  std::string bytes = MakeArchive(ArchiveKind::ZipSjis, {{"TOP.PI", "top", false, ""},
                                                          {"SUB/PIC.PI", "picture", false, ""},
                                                          {"SUB/\x95\x5C\x8E\x86.DOC", "5Ch", false, ""}});
  std::string error;
  auto container = OpenContainer(std::make_unique<MemoryStream>(bytes), {}, error);
  EXPECT_NE(container, nullptr) << error;
  return std::make_shared<ContainerVolume>(std::move(container), "TEST.ZIP");
}

std::string ReadAll(TestHost& host, std::string_view dosPath, std::uint16_t& error) {
  int handle = -1;
  std::string bytes;
  error = host.FileOpen(dosPath, FileAccess::Read, handle);
  if (error != DosOk) return bytes;
  char block[3];
  std::uint16_t done = 0;
  while (host.FileRead(handle, block, sizeof block, done) == DosOk && done > 0) bytes.append(block, done);
  host.FileClose(handle);
  return bytes;
}

TEST(PosixCollection, ContainerFilesAndFoldersFromTheListFolder) {
  ScratchDirectory scratch;
  WriteHostFile("HOST.PI", "host");
  TestHost host;
  host.Mount(CollectionMount{Volume(), {"SUB"}, ""});
  struct Case {
    std::string dos;
    std::uint16_t error, attributes;
    std::string bytes;
  };
  const Case cases[] = {
      {"PIC.PI", DosOk, 0x01, "picture"},
      {"pic.pi", DosOk, 0x01, "picture"},
      {".\\PIC.PI", DosOk, 0x01, "picture"},
      {"\x95\x5C\x8E\x86.doc", DosOk, 0x01, "5Ch"},  // 表紙.doc: its trail byte 5Ch never separates
      {"..\\TOP.PI", DosOk, 0x01, "top"},
      {"../sub/PIC.PI", DosOk, 0x01, "picture"},
      {"..\\SUB", DosOk, AttributeDirectory, ""},
      {"NONE.PI", DosFileNotFound, 0, ""},
      {"NODIR\\NONE.PI", DosPathNotFound, 0, ""},
      {"..\\..\\HOST.PI", DosPathNotFound, 0, ""},  // never out of the container
      {scratch.Path + "/HOST.PI", DosOk, 0, "host"},  // an absolute path is the host's
  };
  for (const Case& c : cases) {
    std::uint16_t attributes = 0xFFFF, error = 0;
    EXPECT_EQ(host.FileAttributes(c.dos, attributes), c.error) << c.dos;
    if (c.error == DosOk) {
      EXPECT_EQ(attributes, c.attributes) << c.dos;
    }
    if (c.attributes == AttributeDirectory) continue;
    EXPECT_EQ(ReadAll(host, c.dos, error), c.bytes) << c.dos;
    EXPECT_EQ(error, c.error) << c.dos;
  }
}

// The help file: the container's own first, the host's installed one where
// the container has none.
TEST(PosixCollection, TheContainersHelpBeforeTheInstalledOne) {
  ScratchDirectory scratch;
  WriteHostFile("installed.hlp", "installed help");
  TestHost host;
  host.AddFallbackFile("PXA.HLP", scratch.Path + "/installed.hlp");
  std::uint16_t error = 0, attributes = 0;
  host.Mount(CollectionMount{Volume(), {}, ""});
  EXPECT_EQ(ReadAll(host, "pxa.hlp", error), "installed help");
  EXPECT_EQ(host.FileAttributes("pxa.hlp", attributes), DosOk);
  std::string bytes = MakeArchive(ArchiveKind::TarSjis, {{"PXA.HLP", "the collection's help"}});
  std::string problem;
  auto withHelp = OpenContainer(std::make_unique<MemoryStream>(bytes), {}, problem);
  ASSERT_NE(withHelp, nullptr) << problem;
  host.Mount(CollectionMount{std::make_shared<ContainerVolume>(std::move(withHelp), "HELP.TAR"), {}, ""});
  EXPECT_EQ(ReadAll(host, "PXA.HLP", error), "the collection's help");
}

TEST(PosixCollection, TheContainerIsReadOnlyAndTheOverlayTakesTheWrites) {
  ScratchDirectory scratch;
  TestHost host;
  int handle = -1;
  host.Mount(CollectionMount{Volume(), {"SUB"}, ""});
  EXPECT_EQ(host.FileOpen("PIC.PI", FileAccess::ReadWrite, handle), DosAccessDenied);
  EXPECT_EQ(host.FileCreate("NEW.PI", handle), DosAccessDenied);
  EXPECT_EQ(host.FileDelete("PIC.PI"), DosAccessDenied);
  EXPECT_EQ(host.FileDelete("NONE.PI"), DosFileNotFound);

  const std::string overlay = scratch.Path + "/cache/pxavu/key";
  host.Mount(CollectionMount{Volume(), {"SUB"}, overlay});
  ASSERT_EQ(host.FileCreate("list.lst0.pi", handle), DosOk);
  std::uint16_t done = 0;
  ASSERT_EQ(host.FileWrite(handle, "page", 4, done), DosOk);
  ASSERT_EQ(host.FileClose(handle), DosOk);
  EXPECT_EQ(ReadHostFile(overlay + "/SUB/LIST.LST0.PI"), "page");
  EXPECT_EQ((std::filesystem::status(overlay).permissions() & std::filesystem::perms::all),
            std::filesystem::perms::owner_all);
  // A file of the overlay opens before the container's of the same name.
  ASSERT_EQ(host.FileCreate("pic.pi", handle), DosOk);
  ASSERT_EQ(host.FileWrite(handle, "mine", 4, done), DosOk);
  ASSERT_EQ(host.FileClose(handle), DosOk);
  std::uint16_t error = 0;
  EXPECT_EQ(ReadAll(host, "PIC.PI", error), "mine");
  EXPECT_EQ(host.FileDelete("PIC.PI"), DosOk);
  EXPECT_EQ(ReadAll(host, "PIC.PI", error), "picture");
  EXPECT_EQ(host.FileCreate("..\\..\\OUT.PI", handle), DosPathNotFound);
  EXPECT_FALSE(std::filesystem::exists(scratch.Path + "/cache/pxavu/OUT.PI"));
}

// A collection folder that cannot be written to: the page goes into the
// overlay, and is read from there.
TEST(PosixCollection, TheOverlayServesAFolderThatCannotBeWritten) {
  ScratchDirectory scratch;
  WriteHostFile("pics/cat.pi", "cat");
  WriteHostFile("pics/blocked.pi/x", "");  // a folder where the page would go
  TestHost host;
  const std::string overlay = scratch.Path + "/overlay";
  host.Mount(CollectionMount{nullptr, {}, overlay});
  int handle = -1;
  std::uint16_t done = 0, error = 0;
  ASSERT_EQ(host.FileCreate("pics\\blocked.pi", handle), DosOk);
  ASSERT_EQ(host.FileWrite(handle, "page", 4, done), DosOk);
  ASSERT_EQ(host.FileClose(handle), DosOk);
  EXPECT_EQ(ReadHostFile(overlay + "/PICS/BLOCKED.PI"), "page");
  EXPECT_EQ(ReadAll(host, "PICS\\BLOCKED.PI", error), "page");
  EXPECT_EQ(ReadAll(host, "pics\\cat.pi", error), "cat");
  // What can be written goes where it always did.
  ASSERT_EQ(host.FileCreate("pics\\new.pi", handle), DosOk);
  ASSERT_EQ(host.FileClose(handle), DosOk);
  EXPECT_TRUE(std::filesystem::exists("pics/new.pi"));
  EXPECT_FALSE(std::filesystem::exists(overlay + "/PICS/NEW.PI"));
}

}  // namespace
