// pitool check's report, laid out in columns as wide as their widest text.
#include "pitool_check_report.h"

#include <algorithm>
#include <ostream>

#include "machine/sjis.h"
#include "pitool_check_list.h"

namespace {

// Number and the four text columns are measured over all entries together, so that every block of
// the report lines up with the others.
struct Widths {
  std::size_t Number = 1, Kind = 0, Name = 0, Title = 0, File = 0;
};

Widths ColumnWidths(const std::vector<EntryReport>& entries) {
  Widths widths;
  for (const EntryReport& entry : entries) {
    widths.Number = std::max(widths.Number, std::to_string(entry.Number).size());
    widths.Kind = std::max(widths.Kind, entry.Kind.size());
    widths.Name = std::max(widths.Name, VisibleWidth(entry.Name));
    widths.Title = std::max(widths.Title, VisibleWidth(entry.Title));
    for (const FileFinding& file : entry.Files) widths.File = std::max(widths.File, VisibleWidth(file.Name));
  }
  return widths;
}

// The padding is counted in terminal columns of the Shift-JIS text, because the UTF-8 that Visible
// returns can have more bytes than columns. The min keeps the unsigned subtraction from wrapping
// when the text is wider than the column.
std::string Padded(std::string_view sjis, std::size_t width) {
  return Visible(sjis) + std::string(width - std::min(width, VisibleWidth(sjis)), ' ');
}

std::string FileColumn(const FileFinding& file, std::size_t width) {
  return Padded(file.Name, width) + "  " + file.Status + (file.Role.empty() ? "" : " (" + file.Role + ")");
}

void PrintEntry(std::ostream& out, const EntryReport& entry, const Widths& widths) {
  std::string number = std::to_string(entry.Number);
  // These subtractions have no such guard: widths must come from ColumnWidths over a list that
  // holds this entry.
  std::string head = std::string(widths.Number - number.size(), ' ') + number + "  " + entry.Kind +
                     std::string(widths.Kind - entry.Kind.size(), ' ') + "  " + Padded(entry.Name, widths.Name) +
                     "  " + Padded(entry.Title, widths.Title);
  // The 6 is the three two-space gaps inside head. Widths of 2, 7, 12 and 20 give 41 + 6 = 47, so
  // later files start under the first.
  std::size_t indent = widths.Number + widths.Kind + widths.Name + widths.Title + 6;
  // With no file to follow, the padding of the last columns would only be trailing blanks, so it
  // is cut.
  if (entry.Files.empty()) {
    std::string line = head;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  }
  for (std::size_t i = 0; i < entry.Files.size(); ++i) {
    out << (i == 0 ? head : std::string(indent, ' ')) << "  " << FileColumn(entry.Files[i], widths.File) << "\n";
  }
  // Problems and notes start under the Kind column.
  std::string margin(widths.Number + 2, ' ');
  for (const std::string& problem : entry.Problems) out << margin << "problem: " << problem << "\n";
  for (const std::string& note : entry.Notes) out << margin << "note: " << note << "\n";
}

}  // namespace

void PrintCheckReport(std::ostream& out, const std::string& heading, const std::vector<EntryReport>& entries) {
  out << heading << "\n\n";
  Widths widths = ColumnWidths(entries);
  int lacking = 0;
  for (const EntryReport& entry : entries) {
    PrintEntry(out, entry, widths);
    // Counts entries, not problems: an entry with three problems adds one, and notes alone add
    // nothing.
    if (!entry.Problems.empty()) ++lacking;
  }
  if (lacking == 0) {
    out << "\nEvery entry has what the list promises.\n";
  } else {
    out << "\n" << lacking << (lacking == 1 ? " entry lacks" : " entries lack")
        << " what the list promises (see \"problem\" above).\n";
  }
}
