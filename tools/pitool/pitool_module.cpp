// Opening the import module. It is looked for beside pitool (the build tree)
// and where it is installed relative to pitool's own folder, never in the
// working folder or a path from the environment: its code runs as pitool.
#include "pitool_module.h"

#include <dlfcn.h>

#include <filesystem>

#include "pitool_session.h"

namespace {

constexpr char ModuleName[] = "pitool-import.so";

std::vector<std::filesystem::path> ModuleCandidates() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  std::filesystem::path folder = self.parent_path();
  return {folder / ModuleName, (folder / PITOOL_INSTALLED_MODULE_DIR / ModuleName).lexically_normal()};
}

// The module's entry point `name`, or nullptr with the reason.
void* ModuleEntry(const char* name, std::string& reason) {
  for (const std::filesystem::path& candidate : ModuleCandidates()) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error)) continue;
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* failure = dlerror();
      reason = "cannot open " + candidate.string() + ": " + (failure != nullptr ? failure : "unknown error");
      return nullptr;
    }
    void* entry = dlsym(module, name);
    if (entry == nullptr) reason = candidate.string() + " has no " + name;
    return entry;
  }
  reason = std::string("not installed: ") + ModuleName + " is neither beside pitool nor in " +
           PITOOL_INSTALLED_MODULE_DIR;
  return nullptr;
}

// Calls the module's entry point `name` with the argument; a refusal when
// the module cannot give it.
template <typename Argument>
int CallModule(const char* name, const Argument& argument) {
  std::string reason;
  auto entry = reinterpret_cast<int (*)(const Argument&)>(ModuleEntry(name, reason));
  return entry != nullptr ? entry(argument) : Refuse("import", reason);
}

}  // namespace

int RunImport(const std::vector<std::string>& args) { return CallModule(ImportCommandEntry, args); }

int ImportFolder(const FolderImport& request) { return CallModule(ImportFolderEntry, request); }
