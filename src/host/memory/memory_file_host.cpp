// The memory host's one file: opened for reading only, read from the front.
#include "host/memory/memory_file_host.h"

#include <cstring>

#include "machine/dos.h"

namespace {
constexpr int TheFile = 0;
}

std::uint16_t MemoryFileHost::FileOpen(std::string_view, FileAccess access, int& hostHandle) {
  if (access != FileAccess::Read) return DosAccessDenied;
  // There is one position for the one file, so a second open is refused until FileClose; it would
  // rewind the first reader.
  if (open_) return DosTooManyOpenFiles;
  open_ = true;
  position_ = 0;
  hostHandle = TheFile;
  return DosOk;
}

std::uint16_t MemoryFileHost::FileCreate(std::string_view, int&) { return DosAccessDenied; }

std::uint16_t MemoryFileHost::FileRead(int hostHandle, void* buffer, std::uint16_t count, std::uint16_t& done) {
  done = 0;
  if (!open_ || hostHandle != TheFile) return DosInvalidHandle;
  // position_ grows only by what was read, so it never passes size_ and this cannot wrap.
  std::size_t left = size_ - position_;
  // Fits 16 bits because count does: 10 bytes left and a count of 100 give 10, and the next read
  // gives 0 with DosOk, the end of the file.
  done = static_cast<std::uint16_t>(count < left ? count : left);
  if (done > 0) std::memcpy(buffer, bytes_ + position_, done);
  position_ += done;
  return DosOk;
}

std::uint16_t MemoryFileHost::FileWrite(int, const void*, std::uint16_t, std::uint16_t& done) {
  done = 0;
  return DosAccessDenied;
}

std::uint16_t MemoryFileHost::FileClose(int hostHandle) {
  if (!open_ || hostHandle != TheFile) return DosInvalidHandle;
  // position_ stays as it is; the next FileOpen sets it to 0.
  open_ = false;
  return DosOk;
}

std::uint16_t MemoryFileHost::FileAttributes(std::string_view, std::uint16_t&) { return DosFileNotFound; }
std::uint16_t MemoryFileHost::FileDelete(std::string_view) { return DosAccessDenied; }
std::uint16_t MemoryFileHost::ProgramStart(std::string_view, std::string_view) { return DosFileNotFound; }

bool MemoryFileHost::ProgramOutput(char*, std::size_t, std::size_t& count) {
  count = 0;
  return false;
}
