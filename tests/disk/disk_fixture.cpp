/*
 * Gives the disk tests their files on the host and the collection they put into images. A test
 * makes a temporary folder, writes or reads whole files in it and may run a shell command there;
 * the folder goes when the object does. Failures of the file helpers throw, while a failed command
 * only returns false.
 */
#include "disk/disk_fixture.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "host/posix/safe_file.h"

TemporaryFolder::TemporaryFolder() {
  // mkdtemp replaces the six X in place, so pattern holds the real name afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "pxavu-disk-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  Path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // The error code form of remove_all reports a failure without throwing, which a destructor must
  // not do.
  std::error_code ignored;
  std::filesystem::remove_all(Path, ignored);
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (SafeFileWriteWhole(path, view) != 0) throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::string bytes;
  if (ReadRegularFile(path, 64u << 20, bytes) != 0) throw std::runtime_error("cannot read " + path);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool RunQuietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

namespace {

// Bytes that differ from cluster to cluster, so that a cluster read from the
// wrong place shows.
std::string Pattern(std::size_t size, unsigned seed) {
  // i * 7 alone repeats every 256 bytes; i / 509 shifts it at steps that match no cluster size,
  // and seed sets the files apart.
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 509 + seed * 31) & 0xFF);
  return bytes;
}

}  // namespace

std::vector<FatImageItem> SampleCollection() {
  // Each folder stands before its contents, as WriteFatImage demands.
  return {
      {{"PXAVU.LST"}, "#\r\nCAT01\tThe first cat\r\n\x95\x5C\x8E\x86\tCover\r\nSUB\\PIC\tIn a folder\r\n\x1A", false},
      {{"CAT01.PI"}, Pattern(5000, 1), false},
      {{"\x95\x5C\x8E\x86.PI"}, Pattern(2100, 2), false},  // 表紙.PI: its second byte is 5Ch
      {{"\xE5\x5C\x94\x4C.PI"}, Pattern(700, 3), false},   // 藹猫.PI: its first byte is E5h
      {{"PXA.HLP"}, "Help text\r\n", false},
      {{"README"}, "A name without extension", false},
      {{"EMPTY.TXT"}, "", false},
      {{"SUB"}, "", true},
      {{"SUB", "PIC.PI"}, Pattern(3000, 4), false},
      {{"SUB", "DEEP"}, "", true},
      {{"SUB", "DEEP", "LAST.DOC"}, Pattern(1025, 5), false},
      {{"\xB6\xC5"}, "", true},  // ｶﾅ
      {{"\xB6\xC5", "NOTE01.TXT"}, "A note\r\n", false},
  };
}

// Compares the last component only, and the first match wins.
std::size_t ItemNamed(const std::vector<FatImageItem>& items, const std::string& name) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].Path.back() == name) return i;
  }
  throw std::logic_error("no item " + name);
}
