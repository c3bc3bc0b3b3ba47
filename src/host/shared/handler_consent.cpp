#include "host/shared/handler_consent.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "host/posix/safe_file.h"

namespace {

constexpr const char* FileName = "handlers-agreed";
constexpr std::size_t FileLimit = 4u << 20;  // thousands of collections
constexpr const char* Heading =
    "# PXAVU: list files whose handlers may run, each with the handler lines agreed to.\n"
    "# Delete a line (or this file) to be asked again.\n";

// Printable ASCII but "%" and "#" as it is, every other byte as %XX: a record is one
// line of two fields, whatever bytes a path or a command holds.
std::string Escaped(std::string_view bytes) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7F && byte != '%' && byte != '#') {
      out += c;
    } else {
      out += '%';
      out += Hex[byte >> 4];
      out += Hex[byte & 0x0F];
    }
  }
  return out;
}

std::string LinesText(const std::vector<HandlerLine>& lines) {
  std::string text;
  for (const HandlerLine& line : lines) text += line.Extension + '\t' + line.Command + '\n';
  return text;
}

std::string Record(std::string_view identity, const std::vector<HandlerLine>& lines) {
  return Escaped(identity) + ' ' + Escaped(LinesText(lines));
}

// The whole lines of the file (a file cut at its bound keeps the lines
// before the cut).
std::vector<std::string> Records(const std::string& file) {
  std::string bytes;
  int error = ReadRegularFile(file, FileLimit, bytes);
  if (error != 0 && error != EFBIG) return {};
  std::vector<std::string> records;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    if (end > start && bytes[start] != '#') records.push_back(bytes.substr(start, end - start));
  }
  return records;
}

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Makes every missing folder of path's folder, for the user alone.
int MakeFolders(const std::string& file) {
  for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
    std::string folder = file.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

}  // namespace

std::string ConsentFile() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (IsAbsolute(state)) return std::string(state) + "/pxavu/" + FileName;
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return std::string(home) + "/.local/state/pxavu/" + FileName;
  return {};
}

bool HandlersAgreed(const std::string& file, std::string_view identity, const std::vector<HandlerLine>& lines) {
  std::string wanted = Record(identity, lines);
  for (const std::string& record : Records(file)) {
    if (record == wanted) return true;
  }
  return false;
}

int RememberHandlers(const std::string& file, std::string_view identity, const std::vector<HandlerLine>& lines) {
  std::string key = Escaped(identity) + ' ';
  std::string text = Heading;
  for (const std::string& record : Records(file)) {
    if (record.compare(0, key.size(), key) != 0) text += record + '\n';
  }
  text += Record(identity, lines) + '\n';
  if (int error = MakeFolders(file)) return error;
  return SafeFileWriteWhole(file, text);
}
