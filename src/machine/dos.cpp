// DOS file services: a handle table over the host's files. Handles 0-4 are
// the standard devices; files get handles from 5 up to the table's end.
#include "machine/dos.h"

#include "machine/console.h"
#include "machine/machine.h"
#include "machine/machine_poll.h"

namespace {

// Turns the program's small handle numbers into host handles and passes file calls on to the
// attached host. Open and create check for a free slot, let the host open the file, then record
// its handle; read, write and close look that slot up again. Numbers below the first file handle
// bypass the table: output goes to the console, and the other devices succeed without doing
// anything. All calls share one table, which outlives any single call until a close or the final
// sweep frees its slots.
constexpr std::uint16_t HandleTableSize = 20;
constexpr std::uint16_t FirstFileHandle = 5;
constexpr std::uint16_t StandardOutput = 1, StandardError = 2;

struct HandleEntry {
  bool Used = false;
  int HostHandle = -1;
};
HandleEntry Handles[HandleTableSize];

// A host must be attached through MachineReset before any call that gets here, as the pointer is
// dereferenced unchecked.
Host& TheHost() { return *Machine().TheHost; }

bool IsFileHandle(std::uint16_t handle) {
  // The range test comes first, so a handle such as 20 never indexes past the table.
  return handle >= FirstFileHandle && handle < HandleTableSize && Handles[handle].Used;
}

// Puts an open host file into the first free slot; closes it again when the
// table is full.
std::uint16_t TakeHandle(int hostHandle, std::uint16_t& handle) {
  // The lowest free slot wins, so a closed handle number is soon reused; slots 5 to 19 allow 15
  // open files.
  for (std::uint16_t h = FirstFileHandle; h < HandleTableSize; ++h) {
    if (!Handles[h].Used) {
      Handles[h] = HandleEntry{true, hostHandle};
      handle = h;
      return DosOk;
    }
  }
  TheHost().FileClose(hostHandle);
  return DosTooManyOpenFiles;
}

bool HandleTableFull() {
  for (std::uint16_t h = FirstFileHandle; h < HandleTableSize; ++h) {
    if (!Handles[h].Used) return false;
  }
  return true;
}

}  // namespace

std::uint16_t DosOpen(std::string_view path, std::uint8_t access, std::uint16_t& handle) {
  // Only the low three bits choose the access: 42h gives 2, read and write, while 3 to 7 are
  // refused. The values left match FileAccess, which makes the cast below valid.
  std::uint8_t mode = access & 0x07;
  if (mode > 2) return DosInvalidAccess;
  if (HandleTableFull()) return DosTooManyOpenFiles;
  int hostHandle = -1;
  std::uint16_t error = TheHost().FileOpen(path, static_cast<FileAccess>(mode), hostHandle);
  if (error != DosOk) return error;
  return TakeHandle(hostHandle, handle);
}

std::uint16_t DosCreate(std::string_view path, std::uint16_t, std::uint16_t& handle) {
  // Tested before the host is asked, so that no file is created that could not be given a handle.
  if (HandleTableFull()) return DosTooManyOpenFiles;
  int hostHandle = -1;
  std::uint16_t error = TheHost().FileCreate(path, hostHandle);
  if (error != DosOk) return error;
  return TakeHandle(hostHandle, handle);
}

std::uint16_t DosRead(std::uint16_t handle, void* buffer, std::uint16_t count,
                      std::uint16_t& done) {
  done = 0;
  // Success with zero bytes done looks like end of file to the caller.
  if (handle < FirstFileHandle) return DosOk;  // the devices have nothing to read
  if (!IsFileHandle(handle)) return DosInvalidHandle;
  return TheHost().FileRead(Handles[handle].HostHandle, buffer, count, done);
}

std::uint16_t DosWrite(std::uint16_t handle, const void* buffer, std::uint16_t count,
                       std::uint16_t& done) {
  done = 0;
  if (handle == StandardOutput || handle == StandardError) {
    // Both are the console device, as under DOS.
    if (!ConsoleWriteBytes(std::string_view(static_cast<const char*>(buffer), count))) {
      return DosWriteFault;
    }
    done = count;
    return DosOk;
  }
  // Handles 0, 3 and 4 get this far.
  if (handle < FirstFileHandle) {
    done = count;  // the auxiliary and printer devices take everything
    return DosOk;
  }
  if (!IsFileHandle(handle)) return DosInvalidHandle;
  return TheHost().FileWrite(Handles[handle].HostHandle, buffer, count, done);
}

std::uint16_t DosClose(std::uint16_t handle) {
  if (handle < FirstFileHandle) return DosOk;
  if (!IsFileHandle(handle)) return DosInvalidHandle;
  // The slot is freed even if the host's close fails; HostHandle keeps its value for the call
  // below.
  Handles[handle].Used = false;
  return TheHost().FileClose(Handles[handle].HostHandle);
}

void DosCloseAll() {
  for (std::uint16_t h = FirstFileHandle; h < HandleTableSize; ++h) {
    if (!Handles[h].Used) continue;
    Handles[h].Used = false;
    TheHost().FileAbandon(Handles[h].HostHandle);
  }
}

std::uint16_t DosDelete(std::string_view path) { return TheHost().FileDelete(path); }

std::uint16_t DosGetAttributes(std::string_view path, std::uint16_t& attributes) {
  attributes = 0;
  return TheHost().FileAttributes(path, attributes);
}

// The program runs while the machine goes on: what it writes goes to the
// console as the program's own output would, and the host is polled in
// between. A console write that fails is the program's affair, not ours.
std::uint16_t DosExecute(std::string_view program, std::string_view tail) {
  Host& host = TheHost();
  if (std::uint16_t error = host.ProgramStart(program, tail)) return error;
  char output[4096];
  std::size_t count = 0;
  bool running = true;
  while (running) {
    running = host.ProgramOutput(output, sizeof output, count);
    if (count > 0) ConsoleWriteBytes(std::string_view(output, count));
    if (running) MachinePollHost(PollKind::ProgramRuns);
  }
  ConsoleForgetPending();
  return DosOk;
}
