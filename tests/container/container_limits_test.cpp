// Hostile containers: files that unpack past the limit, too many entries,
// names that would lie outside the tree, links, a cut archive; and the
// cache that never holds more than its bound.
#include <gtest/gtest.h>

#include <fstream>

#include "host/container/container_volume.h"
#include "host/container/open_container.h"
#include "machine/sjis.h"
#include "support/container_files.h"

namespace {

// Opens bytes from memory and wraps the container in a volume, or returns null with the reason in
// error. The limits go in twice, once for opening and once for the volume's own reading. The label
// is HOSTILE.ZIP whatever the archive kind, so notes begin with that name.
std::unique_ptr<ContainerVolume> OpenVolume(std::string bytes, std::string& error, const ContainerLimits& limits) {
  auto container = OpenContainer(std::make_unique<MemoryStream>(std::move(bytes)), limits, error);
  if (container == nullptr) return nullptr;
  return std::make_unique<ContainerVolume>(std::move(container), "HOSTILE.ZIP", limits);
}

// A fixture that cannot be opened gives an empty string, not an exception, so callers must check
// what they got.
std::string FixtureBytes(const std::string& name) {
  std::ifstream in(std::string(PXAVU_SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One entry of 8 MiB stands against a limit of 1 MiB. It must vanish from lookup and leave a
// single note, while the small entry after it stays reachable.
TEST(ContainerLimits, FileLargerThanTheLimitIsLeftOutWithOneNote) {
  ContainerLimits limits;
  limits.MaxFileBytes = 1u << 20;
  std::string error;
  auto volume = OpenVolume(MakeArchive(ArchiveKind::ZipSjis, {{"BOMB.PI", std::string(8u << 20, '\0')},
                                                                {"CAT.PI", "cat"}}),
                           error, limits);
  ASSERT_NE(volume, nullptr) << error;
  EXPECT_EQ(volume->FindFile({"BOMB.PI"}), nullptr);
  // Asserted and not just expected, because the next check reads the first note.
  ASSERT_EQ(volume->Notes().size(), 1u);
  EXPECT_EQ(volume->Notes()[0],
            "HOSTILE.ZIP: BOMB.PI: 8 MiB unpacked, more than the 1 MiB a file may have; left out");
  EXPECT_NE(volume->FindFile({"CAT.PI"}), nullptr);
}

// Whatever size an entry states, unpacking stops at the limit.
TEST(ContainerLimits, UnpackingStopsAtTheLimit) {
  std::string error;
  auto container = OpenContainer(
      std::make_unique<MemoryStream>(MakeArchive(ArchiveKind::SevenZip, {{"BIG.PI", std::string(300000, 'x')}})),
      {}, error);
  ASSERT_NE(container, nullptr) << error;
  std::string bytes;
  // A refused read must leave bytes empty, so that no caller takes the first 100000 bytes for the
  // file.
  EXPECT_FALSE(container->ReadFile(container->Entries().at(0), 100000, bytes, error));
  EXPECT_EQ(error, "larger than 100000 bytes unpacked");
  EXPECT_TRUE(bytes.empty());
  // The same entry is read again after the refusal, now with a limit equal to its size: 300000
  // bytes are allowed at 300000, so the limit itself still passes.
  EXPECT_TRUE(container->ReadFile(container->Entries().at(0), 300000, bytes, error)) << error;
  EXPECT_EQ(bytes.size(), 300000u);
}

// Twelve members against a limit of ten refuse the archive as a whole; no volume with the first
// ten comes back.
TEST(ContainerLimits, TooManyEntriesIsOneRefusal) {
  std::vector<ContainerMember> members;
  for (int i = 0; i < 12; ++i) members.push_back({"F" + std::to_string(i) + ".PI", "x"});
  ContainerLimits limits;
  limits.MaxEntries = 10;
  std::string error;
  EXPECT_EQ(OpenVolume(MakeArchive(ArchiveKind::TarSjis, members), error, limits), nullptr);
  EXPECT_EQ(error, "holds more than 10 entries");
}

TEST(ContainerLimits, NamesOutsideTheTreeAndLinksAreNoFiles) {
  std::string error;
  auto volume = OpenVolume(MakeArchive(ArchiveKind::TarSjis, {{"../../X.PI", "up"},
                                                                {"/ROOT.PI", "root"},
                                                                {"LINK.PI", "", false, "/etc/passwd"},
                                                                {"SUB/../../Y.PI", "up"},
                                                                {"OK.PI", "ok"}}),
                           error, {});
  ASSERT_NE(volume, nullptr) << error;
  ASSERT_EQ(volume->Files().size(), 1u);
  EXPECT_EQ(volume->Files()[0]->DosPath, "OK.PI");
  // Each entry left out is looked up by its bare last name, as if the leading parts had been
  // dropped, and the first one also by its literal path with both parent steps.
  for (std::vector<std::string> path : std::vector<std::vector<std::string>>{
           {"X.PI"}, {"..", "..", "X.PI"}, {"ROOT.PI"}, {"LINK.PI"}, {"Y.PI"}}) {
    EXPECT_EQ(volume->FindFile(path), nullptr) << path.back();
  }
}

// An archive cut short keeps the entries before the cut; the cut one and
// those after are no files; nothing hangs or reads past the end.
TEST(ContainerLimits, CutLzhKeepsWhatCameBefore) {
  std::string whole = FixtureBytes("LEVEL2.LZH");
  // Catches a missing fixture, whose size of 0 would make the subtraction of 20 below wrap around.
  ASSERT_GT(whole.size(), 10000u);
  for (std::size_t cut : {whole.size() / 2, whole.size() - 20, std::size_t{30}}) {
    std::string error;
    auto volume = OpenVolume(whole.substr(0, cut), error, {});
    // Both outcomes are allowed for a cut: a refusal that gives a reason, or a volume that carries
    // at least one note.
    if (volume == nullptr) {
      EXPECT_FALSE(error.empty()) << cut;
      continue;
    }
    EXPECT_FALSE(volume->Notes().empty()) << cut;
    std::vector<const ContainerEntry*> files = volume->Files();
    EXPECT_LT(files.size(), 20u) << cut;
    for (const ContainerEntry* entry : files) {
      auto bytes = volume->Read(*entry, error);
      // Every file still listed must unpack to its full stated size, so an entry that lost its
      // tail may not be listed.
      ASSERT_NE(bytes, nullptr) << cut << " " << entry->Utf8Path << ": " << error;
      EXPECT_EQ(bytes->size(), entry->Size) << cut << " " << entry->Utf8Path;
    }
  }
}

TEST(ContainerLimits, CacheStaysWithinItsBound) {
  ContainerLimits limits;
  limits.CacheBytes = 5000;
  std::string error;
  auto volume = OpenVolume(FixtureBytes("LH6.LZH"), error, limits);
  ASSERT_NE(volume, nullptr) << error;
  // The second round asks again for files the first may have kept or dropped. The bound is checked
  // after each read, when the cache can have grown, and every read must succeed even if the file
  // does not stay cached.
  for (int round = 0; round < 2; ++round) {
    for (const ContainerEntry* entry : volume->Files()) {
      ASSERT_NE(volume->Read(*entry, error), nullptr) << error;
      EXPECT_LE(volume->CachedBytes(), limits.CacheBytes);
    }
  }
}

}  // namespace
