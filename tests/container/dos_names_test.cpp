// Container names as DOS names: separators, version suffixes, names that
// would lie outside the tree, code page 932 and UTF-8, and the keys paths
// are found by.
#include <gtest/gtest.h>

#include "host/container/dos_names.h"

namespace {

TEST(DosNames, StoredNamesAsDosPaths) {
  struct Case {
    std::string stored;
    NameCoding coding;
    std::string dos, utf8;
    bool outside;
  };
  const Case cases[] = {
      {"SUB/PIC.PI", NameCoding::Utf8, "SUB\\PIC.PI", "SUB/PIC.PI", false},
      {"SUB\\PIC.PI", NameCoding::Utf8, "SUB\\PIC.PI", "SUB/PIC.PI", false},  // a DOS tool's separator
      {"./A/./B.PI", NameCoding::Utf8, "A\\B.PI", "A/B.PI", false},
      {"PXAVU.LST;1", NameCoding::Either, "PXAVU.LST", "PXAVU.LST", false},  // ISO 9660 version
      {"README.;1", NameCoding::Either, "README", "README", false},
      // Raw code page 932: 表紙 has the trail byte 5Ch, which never separates.
      {"\x95\x5C\x8E\x86.PI", NameCoding::Either, "\x95\x5C\x8E\x86.PI", "\xe8\xa1\xa8\xe7\xb4\x99.PI", false},
      {"\xB1\xC6\xD2/\xBE\xD9" "01.PI", NameCoding::Sjis, "\xB1\xC6\xD2\\\xBE\xD9" "01.PI",
       "\xef\xbd\xb1\xef\xbe\x86\xef\xbe\x92/\xef\xbd\xbe\xef\xbe\x99" "01.PI", false},
      // UTF-8, composed first: ガ decomposed is カ + U+3099.
      {"\xe3\x82\xab\xe3\x82\x99.PI", NameCoding::Either, "\x83\x4B.PI", "\xe3\x82\xac.PI", false},
      {"\xe8\xa1\xa8\xe7\xb4\x99.PI", NameCoding::Utf8, "\x95\x5C\x8E\x86.PI", "\xe8\xa1\xa8\xe7\xb4\x99.PI", false},
      {"\xf0\x9f\x98\x80.PI", NameCoding::Utf8, "", "\xf0\x9f\x98\x80.PI", false},  // no Shift-JIS form
      {"../../x.pi", NameCoding::Utf8, "..\\..\\x.pi", "../../x.pi", true},
      {"SUB/../../x.pi", NameCoding::Utf8, "SUB\\..\\..\\x.pi", "SUB/../../x.pi", true},
      {"/etc/x.pi", NameCoding::Utf8, "etc\\x.pi", "etc/x.pi", true},
      {"C:\\x.pi", NameCoding::Either, "C:\\x.pi", "C:/x.pi", true},
  };
  for (const Case& c : cases) {
    ContainerEntry entry;
    NameEntry(entry, c.stored, c.coding);
    EXPECT_EQ(entry.DosPath, c.dos) << c.stored;
    EXPECT_EQ(entry.Utf8Path, c.utf8) << c.stored;
    EXPECT_EQ(entry.Outside, c.outside) << c.stored;
  }
}

TEST(DosNames, KeysFoldAsciiCaseOnly) {
  struct Case {
    std::vector<std::string> a, b;
    bool same;
  };
  const Case cases[] = {
      {{"sub", "pic.pi"}, {"SUB", "PIC.PI"}, true},
      {{"\x95\x5C\x8E\x86.pi"}, {"\x95\x5C\x8E\x86.PI"}, true},
      {{"\x83\x41"}, {"\x83\x61"}, false},  // ア and ヂ: a trail byte never folds
      {{"\xB6"}, {"\x83\x4A"}, false},      // half-width ｶ and full-width カ stay apart
      {{"\x81\xE6"}, {"\x87\x9A"}, true},   // ∵ in its two code page 932 codes
      {{"SUB", "PIC.PI"}, {"SUBPIC.PI"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ContainerKey(c.a) == ContainerKey(c.b), c.same) << c.a.back();
}

}  // namespace
