// DOS paths as the POSIX host maps them to host paths, and errno as DOS
// error codes.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "machine/dos.h"
#include "machine/dos_fixture.h"

namespace {

TEST(PosixPath, HostPaths) {
  ScratchDirectory scratch;
  TestHost host;
  const std::string& s = scratch.Path;
  WriteHostFile("Pics/Cat01.pi", "");
  WriteHostFile("pics2/x", "");
  WriteHostFile("PICS2/X", "");
  WriteHostFile("\xe8\xa1\xa8\xe7\xa4\xba/a.doc", "");  // "表示" in UTF-8
  host.MapDrive('b', s + "/pics2/");
  struct Case {
    std::string dos, host;
  };
  const Case cases[] = {
      {"Pics\\Cat01.pi", "Pics/Cat01.pi"},    // as written
      {"PICS\\CAT01.PI", "Pics/Cat01.pi"},    // matched ignoring case
      {"pics/cat01.PI", "Pics/Cat01.pi"},     // "/" separates as well
      {"pics\\\\cat01.pi", "Pics/Cat01.pi"},  // doubled separators
      {"pics\\new.pi", "Pics/new.pi"},        // a new name keeps its case
      {"nodir\\CAT01.PI", "nodir/CAT01.PI"},
      {"Pics2\\x", "PICS2/X"},  // several matches: the first in byte order
      {"pics2\\x", "pics2/x"},
      {"\x95\x5C\x8E\xA6\\A.DOC", "\xe8\xa1\xa8\xe7\xa4\xba/a.doc"},  // trail byte 5Ch
      {"B:x", s + "/pics2/x"},                                        // a mapped drive
      {"b:\\X", s + "/pics2/x"},
      {"b:", s + "/pics2"},
      {"C:\\etc\\hostname", "/etc/hostname"},        // an unmapped drive is the host root
      {"\\" + s.substr(1) + "\\PICS", s + "/Pics"},  // "\" starts at the root
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(host.HostPath(c.dos), c.host) << c.dos;
}

TEST(PosixPath, ErrnoAsDosErrors) {
  struct Case {
    int error;
    std::uint16_t dos;
  };
  const Case cases[] = {
      {ENOENT, DosFileNotFound},     {ENOTDIR, DosPathNotFound}, {EMFILE, DosTooManyOpenFiles},
      {ENFILE, DosTooManyOpenFiles}, {EACCES, DosAccessDenied},  {EPERM, DosAccessDenied},
      {EROFS, DosAccessDenied},      {EISDIR, DosAccessDenied},  {EBADF, DosInvalidHandle},
      {ENOSPC, DosDiskFull},         {EIO, DosGeneralFailure},   {ENOMEM, DosNotEnoughMemory},
  };
  for (const Case& c : cases) EXPECT_EQ(DosErrorFromErrno(c.error), c.dos) << c.error;
}

}  // namespace
