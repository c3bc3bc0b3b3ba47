// The installed files are found from the program's own path, never from the
// current folder or the environment.
#include "host/shared/installed_data.h"

#include <filesystem>
#include <system_error>

#include "host/posix/posix_host.h"

#ifndef PXAVU_DATA_FROM_BINDIR
#define PXAVU_DATA_FROM_BINDIR "../share/pxavu"
#endif

std::string InstalledDataFolder() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  std::filesystem::path folder = self.parent_path();
  for (const std::filesystem::path& candidate :
       {folder / "share" / "pxavu", (folder / PXAVU_DATA_FROM_BINDIR).lexically_normal()}) {
    if (std::filesystem::is_directory(candidate, error)) return candidate.string();
  }
  return {};
}

void AddInstalledFiles(PosixHost& host) {
  std::string folder = InstalledDataFolder();
  if (!folder.empty()) host.AddFallbackFile("PXA.HLP", folder + "/pxa.hlp");
}
