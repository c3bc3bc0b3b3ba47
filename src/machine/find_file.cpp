// The shared helpers FindFile and EnvValue, over DOS file attributes and the
// DOS environment.
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"

namespace {

constexpr std::size_t EnvNameLimit = 31;

// A name counts as found when DOS gives its attributes and it is neither a
// directory nor a volume label.
bool IsPlainFile(std::string_view path) {
  std::uint16_t attributes = 0;
  if (DosGetAttributes(path, attributes) != DosOk) return false;
  return (attributes & (AttributeDirectory | AttributeVolume)) == 0;
}

// True when the directory's last byte is a "\" of its own or a ":"; the
// second byte of a double-byte character is never a "\".
bool EndsInSeparator(std::string_view directory) {
  bool lastIsBackslash = false;
  for (std::size_t i = 0; i < directory.size(); ++i) {
    if (IsSjisLeadByte(static_cast<std::uint8_t>(directory[i])) && i + 1 < directory.size()) {
      ++i;
      lastIsBackslash = false;
    } else {
      lastIsBackslash = directory[i] == '\\' || directory[i] == ':';
    }
  }
  return lastIsBackslash;
}

// The candidate for name under one element of the directory list; an empty
// element is the root of the current drive.
String255 Candidate(std::string_view directory, std::string_view name) {
  if (directory.empty() || !EndsInSeparator(directory)) return Join({directory, "\\", name});
  return Join({directory, name});
}

}  // namespace

String255 FindFile(std::string_view name, std::string_view directories) {
  String255 candidate(name);
  if (IsPlainFile(candidate.View())) return candidate;
  // Each element ends at a ";" or at the end of the list; nothing after the
  // last ";" is no element.
  std::size_t start = 0;
  while (start < directories.size()) {
    std::size_t end = directories.find(';', start);
    if (end == std::string_view::npos) end = directories.size();
    candidate = Candidate(directories.substr(start, end - start), name);
    if (IsPlainFile(candidate.View())) return candidate;
    start = end + 1;
  }
  return String255();
}

String255 EnvValue(std::string_view name) {
  std::string key = SjisAsciiUpper(name.substr(0, EnvNameLimit)) + '=';
  for (const std::string& entry : Machine().TheHost->Environment()) {
    if (entry.compare(0, key.size(), key) == 0)
      return String255(std::string_view(entry).substr(key.size()));
  }
  return String255();
}
