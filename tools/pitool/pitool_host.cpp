/*
 * Serves file calls that use DOS paths: regular files can be opened for reading, and the only file
 * that can be created is the target of the output in output_. That output's descriptor is merely
 * lent, so closing or deleting it here reports success and changes nothing.
 */
#include "pitool_host.h"

#include <cerrno>

#include "machine/dos.h"

std::uint16_t PitoolHost::FileOpen(std::string_view dosPath, FileAccess access, int& hostHandle) {
  if (access != FileAccess::Read) return DosAccessDenied;
  int fd = OpenRegularFile(HostPath(dosPath));
  if (fd < 0) return DosErrorFromErrno(errno);
  hostHandle = fd;
  return DosOk;
}

std::uint16_t PitoolHost::FileCreate(std::string_view dosPath, int& hostHandle) {
  // The output must already have been begun, with an open descriptor, before the create call
  // arrives.
  if (output_ == nullptr || output_->Fd < 0 || HostPath(dosPath) != output_->Target) return DosAccessDenied;
  hostHandle = output_->Fd;
  return DosOk;
}

std::uint16_t PitoolHost::FileClose(int hostHandle) {
  if (output_ != nullptr && hostHandle == output_->Fd) return DosOk;
  return ToolHost::FileClose(hostHandle);
}

std::uint16_t PitoolHost::FileDelete(std::string_view dosPath) {
  bool output = output_ != nullptr && HostPath(dosPath) == output_->Target;
  return output ? std::uint16_t{DosOk} : std::uint16_t{DosAccessDenied};
}

PitoolHost& ThePitoolHost() {
  static PitoolHost host;
  return host;
}
