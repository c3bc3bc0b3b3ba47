// What pitool check found for each entry of a list, and the report it
// prints: one block per entry, its files in aligned columns with how each
// was found, its problems and notes below it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

struct FileFinding {
  std::string Name;    // the file looked for (Shift-JIS)
  std::string Status;  // how it was found, or "missing" (UTF-8)
  std::string Role;    // "picture", "document", "title picture", "for cat" (UTF-8)
};

struct EntryReport {
  int Number = 0;                     // the entry's place in the list, from 1
  std::string Kind;                   // "handler", "opening", "item" or "ignored"
  std::string Name, Title;            // as pxavu reads them (Shift-JIS)
  std::vector<FileFinding> Files;
  std::vector<std::string> Problems;  // what the list promises and lacks (UTF-8)
  std::vector<std::string> Notes;     // what the reading cuts (UTF-8)
};

// Prints the entries under a heading line; the closing line says whether
// every entry has what the list promises.
void PrintCheckReport(std::ostream& out, const std::string& heading, const std::vector<EntryReport>& entries);
