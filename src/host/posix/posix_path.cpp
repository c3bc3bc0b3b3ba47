// DOS paths to host paths: drive letters, both separators, Shift-JIS names
// as UTF-8, and the case-insensitive match DOS users expect.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "host/posix/posix_host.h"
#include "machine/sjis.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The components of a DOS path (Shift-JIS bytes): a trail byte 5Ch never
// separates, and empty components (doubled separators) are dropped.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> components;
  std::string current;
  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (IsSjisLeadByte(static_cast<std::uint8_t>(c)) && i + 1 < path.size()) {
      current += c;
      current += path[++i];
    } else if (IsSeparator(c)) {
      if (!current.empty()) components.push_back(SjisToUtf8(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) components.push_back(SjisToUtf8(current));
  return components;
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.empty() ? "." : path.c_str(), &info) == 0;
}

std::string JoinPath(const std::string& base, const std::string& name) {
  if (base.empty()) return name;
  if (base.back() == '/') return base + name;
  return base + "/" + name;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x < 0x80 && y < 0x80 && std::tolower(x) != std::tolower(y)) return false;
    if ((x >= 0x80 || y >= 0x80) && x != y) return false;
  }
  return true;
}

// The entry of directory that matches name ignoring ASCII case (the first in
// byte order when several do), or name itself when none does.
std::string MatchInDirectory(const std::string& directory, const std::string& name) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return name;
  std::vector<std::string> matches;
  while (dirent* entry = readdir(dir)) {
    if (SameIgnoringAsciiCase(entry->d_name, name)) matches.emplace_back(entry->d_name);
  }
  closedir(dir);
  if (matches.empty()) return name;
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

bool HostCanName(std::string_view dosPath) {
  if (dosPath.find('\0') != std::string_view::npos) return false;
  // Code page 932 maps nothing to U+FFFD: it stands only for a byte that did
  // not convert, and such a name would reach a file of another name.
  return SjisToUtf8(dosPath).find("\xEF\xBF\xBD") == std::string::npos;
}

std::string PosixHost::HostPath(std::string_view dosPath) const {
  // The root the path hangs from: a mapped drive, the host root, or (for a
  // relative path without a drive) the current directory.
  std::string base;
  std::string_view rest = dosPath;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    auto mapped = drives_.find(letter);
    base = mapped != drives_.end() ? mapped->second : "/";
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    base = "/";
  }
  std::vector<std::string> components = SplitComponents(rest);

  std::string asWritten = base;
  for (const std::string& component : components) asWritten = JoinPath(asWritten, component);
  if (exactNames_ || Exists(asWritten)) return asWritten;

  std::string resolved = base;
  for (const std::string& component : components) {
    std::string next = JoinPath(resolved, component);
    resolved = Exists(next) ? next : JoinPath(resolved, MatchInDirectory(resolved, component));
  }
  return resolved;
}

void PosixHost::AddFallbackFile(std::string dosName, std::string hostPath) {
  fallbacks_.emplace_back(std::move(dosName), std::move(hostPath));
}

std::string PosixHost::FallbackFor(std::string_view dosPath) const {
  for (const auto& [name, hostPath] : fallbacks_) {
    if (SameIgnoringAsciiCase(dosPath, name)) return hostPath;
  }
  return {};
}

void PosixHost::MapDrive(char letter, std::string hostDirectory) {
  while (hostDirectory.size() > 1 && hostDirectory.back() == '/') hostDirectory.pop_back();
  drives_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = hostDirectory;
}
