// The in-process run of the whole program for tests; see program_run.h.
#include "support/program_run.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/data_area.h"
#include "machine/console.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {

// Makes dir the current directory for the life of the guard.
struct CurrentDirectoryGuard {
  fs::path Previous;
  // True only if the old directory was read and the move succeeded, so the destructor goes back
  // only from a move that took place.
  bool Changed = false;
  explicit CurrentDirectoryGuard(const std::string& dir) {
    std::error_code error;
    Previous = fs::current_path(error);
    Changed = !error && chdir(dir.c_str()) == 0;
  }
  ~CurrentDirectoryGuard() {
    if (Changed && chdir(Previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << Previous;
  }
};

std::string MakeTemporaryFolder() {
  // mkdtemp overwrites the six X's in place, so this must be a writable string; afterwards it
  // holds the real path.
  std::string pattern = (fs::temp_directory_path() / "pxavu-run-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder";
    return {};
  }
  return pattern;
}

// name must be relative: joining with an absolute path would drop the folder and reach outside it.
fs::path InFolder(const ProgramRun& run, std::string_view name) { return fs::path(run.Folder) / fs::path(name); }

std::unique_ptr<HeadlessHost> MakeHost(const ProgramRun& run) {
  auto host = std::make_unique<HeadlessHost>();
  host->SetEnvironment(run.Environment);
  for (const auto& [letter, directory] : run.Drives) host->MapDrive(letter, directory);
  host->FailWrite(run.FailWrite, run.ShortWrite);
  host->TrustHandlers(run.TrustHandlers);
  host->SetSnapshotDir(run.Folder + "/snapshots");
  host->CaptureStdout(true);
  return host;
}

}  // namespace

ProgramRun::ProgramRun() : Folder(MakeTemporaryFolder()) {}

ProgramRun::~ProgramRun() {
  // Another ProgramRun may have attached its own host since, so the pointer is cleared only if it
  // is still ours. This body runs before the members are destroyed, so the machine lets go before
  // Host is freed.
  if (Host && Machine().TheHost == Host.get()) Machine().TheHost = nullptr;
  std::error_code ignored;
  if (!Folder.empty()) fs::remove_all(Folder, ignored);
}

void WriteCollectionFile(ProgramRun& run, std::string_view name, std::string_view bytes) {
  fs::path path = InFolder(run, name);
  std::error_code ignored;
  // A failure here needs no report of its own, since the stream below then cannot open and the
  // check after the write fails the test.
  fs::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

void MakeCollectionDirectory(ProgramRun& run, std::string_view name) {
  std::error_code error;
  fs::create_directories(InFolder(run, name), error);
  if (error) ADD_FAILURE() << "cannot make " << InFolder(run, name) << ": " << error.message();
}

std::string ReadCollectionFile(const ProgramRun& run, std::string_view name) {
  std::ifstream in(InFolder(run, name), std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

bool CollectionFileExists(const ProgramRun& run, std::string_view name) {
  // With an error code given, a path that cannot be examined counts as missing instead of
  // throwing.
  std::error_code ignored;
  return fs::exists(InFolder(run, name), ignored);
}

int RunProgram(ProgramRun& run, std::string_view commandTail) {
  std::unique_ptr<HeadlessHost> host = MakeHost(run);
  std::string error;
  // The script is parsed before the machine is touched, so a bad one leaves the previous run's
  // host attached and its output and snapshots in run; only ExitCode changes.
  if (!host->LoadScript(run.Script, error)) {
    ADD_FAILURE() << "script: " << error;
    return run.ExitCode = -1;
  }
  // Attach the new host before the old one goes, so the machine never
  // points at a host that is gone.
  MachineReset(host.get(), run.SoftScroll ? SoftScrollSystemByte : DefaultSystemByte);
  run.Host = std::move(host);
  ResetDataArea();
  ConsoleReset();
  // Starts from fresh options so that nothing set for or by an earlier run in this process carries
  // over; the test's choices go in after that.
  TheStartupOptions = StartupOptions{};
  TheStartupOptions.WorkParagraphs = run.WorkParagraphs;
  TheStartupOptions.BeforeMachineSetUp = run.BeforeMachineSetUp;
  {
    CurrentDirectoryGuard guard(run.Folder);
    if (!guard.Changed) ADD_FAILURE() << "cannot enter " << run.Folder;
    try {
      // The exit code arrives as a ProgramExit exception, which unwinds the program's stack back
      // to here instead of ending the test process.
      ProgramEntry(commandTail);
    } catch (const ProgramExit& exit) {
      run.ExitCode = exit.Code;
    }
    DosCloseAll();  // a run cut short by the script leaves its files open
  }
  // Read through run.Host, because the local host was moved from above and is now null.
  run.Stdout = run.Host->CapturedStdout();
  run.StdoutSjis = Utf8ToSjis(run.Stdout);
  run.Snapshots = run.Host->SnapshotsWritten();
  return run.ExitCode;
}

bool ReadSnapshot(const std::string& path, std::vector<std::uint8_t>& rgb, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  // The size macro uses the format as well as the dimensions, so the format is set first: a
  // 640x400 picture takes 640 * 400 * 3 = 768000 bytes.
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 means rows packed without padding, so pixel (x, y) starts at (y * width + x)
  // * 3.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}
