// The first bytes of the archives libarchive reads.
#include "host/container/archive_signature.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Far enough to see an ISO 9660 volume descriptor (at 8001h).
constexpr std::size_t HeadBytes = 0x8006;

// A row matches when Length bytes at Offset equal Bytes. Offset + Length must stay within
// HeadBytes or the row can never match: "CD001" ends at 0x8001 + 5 = 0x8006, the last byte read.
struct Magic {
  std::size_t Offset;
  const char* Bytes;
  std::size_t Length;
  const char* Kind;
  bool LocalCodePageNames;
};

// LZH headers are recognised apart: "-lh5-" and its kin at offset 2.
constexpr Magic Magics[] = {
    {0, "PK\x03\x04", 4, "ZIP archive", true},
    {0, "7z\xBC\xAF\x27\x1C", 6, "7z archive", false},
    {0, "MSCF", 4, "CAB archive", true},
    {0, "Rar!", 4, "RAR archive", true},
    {0, "\x1F\x8B", 2, "tar archive", false},
    {0, "\xFD" "7zXZ", 5, "tar archive", false},
    {0, "BZh", 3, "tar archive", false},
    {257, "ustar", 5, "tar archive", false},
    {0x8001, "CD001", 5, "ISO 9660 image", false},
};

// Index 6 is the highest looked at, hence the minimum of 7 bytes. The character at index 5 is
// free, so "-lh5-", "-lzs-" and "-pm2-" all pass.
bool IsLzhHeader(const std::vector<unsigned char>& head) {
  if (head.size() < 7 || head[2] != '-' || head[6] != '-') return false;
  return (head[3] == 'l' && (head[4] == 'h' || head[4] == 'z')) || (head[3] == 'p' && head[4] == 'm');
}

}  // namespace

ArchiveSignature ArchiveSignatureOf(ByteStream& stream) {
  std::vector<unsigned char> head(HeadBytes);
  long got = stream.ReadAt(0, head.data(), head.size());
  // Also catches the -1 of a failed read, before the cast to an unsigned size below.
  if (got < 8) return {};
  // Without the cut, the zero filling of a short file would be compared as if it had been read.
  head.resize(static_cast<std::size_t>(got));
  if (IsLzhHeader(head)) return {"LZH archive", true};
  for (const Magic& magic : Magics) {
    if (head.size() >= magic.Offset + magic.Length &&
        std::memcmp(head.data() + magic.Offset, magic.Bytes, magic.Length) == 0) {
      return {magic.Kind, magic.LocalCodePageNames};
    }
  }
  return {};
}
