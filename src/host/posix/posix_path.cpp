// DOS paths to host paths: drive letters, both separators, Shift-JIS names
// as UTF-8, and, for a name not there as written, the case-insensitive match
// DOS users expect and the other forms an extractor may have left it in.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "host/posix/posix_host.h"
#include "machine/sjis.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.empty() ? "." : path.c_str(), &info) == 0;
}

std::string JoinPath(const std::string& base, const std::string& name) {
  if (base.empty()) return name;
  if (base.back() == '/') return base + name;
  return base + "/" + name;
}

// The entry of directory that is one of the forms of a name, the earliest
// form first and each form before itself ignoring ASCII case (the first in
// byte order when several match alike); nothing when none does.
struct DirectoryMatch {
  std::string Name;
  NameMatch Match = NameMatch::Missing;
};

DirectoryMatch MatchInDirectory(const std::string& directory, const std::vector<NameForm>& forms) {
  DirectoryMatch best;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return best;
  std::size_t bestRank = SIZE_MAX;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    for (std::size_t k = 0; k < forms.size() && 2 * k < bestRank; ++k) {
      std::size_t rank = name == forms[k].Bytes ? 2 * k : SameIgnoringAsciiCase(name, forms[k]) ? 2 * k + 1 : SIZE_MAX;
      if (rank < bestRank || (rank == bestRank && rank != SIZE_MAX && name < best.Name)) {
        bestRank = rank;
        best.Name = name;
        bool folded = rank % 2 == 1 && forms[k].Match == NameMatch::AsWritten;
        best.Match = folded ? NameMatch::ByCase : forms[k].Match;
      }
    }
  }
  closedir(dir);
  return best;
}

}  // namespace

bool HostCanName(std::string_view dosPath) {
  if (dosPath.find('\0') != std::string_view::npos) return false;
  // Code page 932 maps nothing to U+FFFD: it stands only for a byte that did
  // not convert, and such a name would reach a file of another name.
  return SjisToUtf8(dosPath).find("\xEF\xBF\xBD") == std::string::npos;
}

std::string PosixHost::HostPath(std::string_view dosPath, NameMatch* how) const {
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
  std::vector<std::string> components = SplitDosPath(rest);
  std::vector<std::string> utf8;
  for (const std::string& component : components) utf8.push_back(SjisToUtf8(component));

  std::string asWritten = base;
  for (const std::string& component : utf8) asWritten = JoinPath(asWritten, component);
  if (how != nullptr) *how = NameMatch::AsWritten;
  if (exactNames_ || Exists(asWritten)) {
    if (how != nullptr && !Exists(asWritten)) *how = NameMatch::Missing;
    return asWritten;
  }

  // Component by component, the farthest match counts for the whole path.
  NameMatch farthest = NameMatch::AsWritten;
  std::string resolved = base;
  for (std::size_t i = 0; i < components.size(); ++i) {
    std::string next = JoinPath(resolved, utf8[i]);
    if (farthest != NameMatch::Missing && Exists(next)) {
      resolved = next;
      continue;
    }
    DirectoryMatch match = farthest == NameMatch::Missing
                               ? DirectoryMatch{}
                               : MatchInDirectory(resolved, NameForms(components[i], utf8[i]));
    resolved = JoinPath(resolved, match.Match == NameMatch::Missing ? utf8[i] : match.Name);
    farthest = std::max(farthest, match.Match);
  }
  if (how != nullptr) *how = farthest;
  return resolved;
}

void PosixHost::AddFallbackFile(std::string dosName, std::string hostPath) {
  fallbacks_.emplace_back(std::move(dosName), std::move(hostPath));
}

std::string PosixHost::FallbackFor(std::string_view dosPath) const {
  for (const auto& [name, hostPath] : fallbacks_) {
    if (SjisAsciiUpper(dosPath) == SjisAsciiUpper(name)) return hostPath;
  }
  return {};
}

void PosixHost::MapDrive(char letter, std::string hostDirectory) {
  while (hostDirectory.size() > 1 && hostDirectory.back() == '/') hostDirectory.pop_back();
  drives_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = hostDirectory;
}
