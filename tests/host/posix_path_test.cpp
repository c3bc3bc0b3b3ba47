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

// Names as extractors leave them: lower case, raw Shift-JIS bytes, the
// decomposed form a Mac writes; the first form that exists wins, and each
// found path says how it was found.
TEST(PosixPath, NamesInEveryForm) {
  ScratchDirectory scratch;
  TestHost host;
  WriteHostFile("note01.txt", "");
  WriteHostFile("\x95\x5C\x8E\x86.PI", "");                  // 表紙.PI as raw bytes (trail byte 5Ch)
  WriteHostFile("\xB1\xC6\xD2/\xBE\xD9" "01.pi", "");       // ｱﾆﾒ/ｾﾙ01.pi as raw bytes
  WriteHostFile("\xe3\x82\xab\xe3\x82\x99.PI", "");        // ガ.PI decomposed: カ + U+3099
  WriteHostFile("\xe3\x82\xab.PI", "");                    // full-width カ.PI
  WriteHostFile("\x83\x41.pi", "");                        // ア.pi raw: its trail byte is "A"
  WriteHostFile("both/\x8d\xf7.PI", "");                   // 桜.PI as raw bytes
  WriteHostFile("both/\xe6\xa1\x9c.pi", "");               // and as UTF-8 in lower case
  struct Case {
    std::string dos, host;
    NameMatch how;
  };
  const Case cases[] = {
      {"NOTE01.TXT", "note01.txt", NameMatch::ByCase},
      {"\x95\x5C\x8E\x86.PI", "\x95\x5C\x8E\x86.PI", NameMatch::RawBytes},
      {"\x95\x5C\x8E\x86.pi", "\x95\x5C\x8E\x86.PI", NameMatch::RawBytes},  // raw bytes, ASCII case folded
      {"\xB1\xC6\xD2\\\xBE\xD9" "01.PI", "\xB1\xC6\xD2/\xBE\xD9" "01.pi", NameMatch::RawBytes},
      {"\x83\x4B.PI", "\xe3\x82\xab\xe3\x82\x99.PI", NameMatch::Normalised},  // ガ.PI
      {"\x83\x4A.pi", "\xe3\x82\xab.PI", NameMatch::ByCase},                  // カ.pi
      {"\xB6.PI", "\xef\xbd\xb6.PI", NameMatch::Missing},  // half-width ｶ is not カ
      {"\x83\x61.PI", "\xe3\x83\x82.PI", NameMatch::Missing},  // ヂ: a trail byte never folds to "A"
      {"BOTH\\\x8d\xf7.PI", "both/\xe6\xa1\x9c.pi", NameMatch::ByCase},  // UTF-8 before raw bytes
      {"NODIR\\NOTE01.TXT", "NODIR/NOTE01.TXT", NameMatch::Missing},
  };
  for (const Case& c : cases) {
    NameMatch how = NameMatch::AsWritten;
    EXPECT_EQ(host.HostPath(c.dos, &how), c.host) << c.dos;
    EXPECT_EQ(how, c.how) << c.dos;
  }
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
