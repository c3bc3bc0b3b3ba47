// The host's command line: every word starting with "--" is an option,
// wherever it stands, up to a "--" that ends them; the other words belong to
// the program, in order.
#include "host/shared/host_options.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

// Reads a whole decimal number within low to high, both included. On failure value keeps what it
// had.
bool ParseNumber(std::string_view text, long low, long high, long& value) {
  long parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The end check refuses trailing characters: "12x" stops at the "x". A number too large for long
  // is refused through ec.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  if (parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

// "X=DIR": a drive letter and the host directory it stands for.
bool ParseDrive(std::string_view text, std::pair<char, std::string>& drive) {
  // At least one character must follow the "=", so "A=" is refused.
  if (text.size() < 3 || text[1] != '=') return false;
  char letter = text[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return false;
  drive = {letter, std::string(text.substr(2))};
  return true;
}

// Returns false in every case, so a caller can report and fail in one statement.
bool Complain(std::string_view option, std::string_view problem) {
  std::fprintf(stderr, "pxavu: %.*s: %.*s (see --help)\n", static_cast<int>(option.size()), option.data(),
               static_cast<int>(problem.size()), problem.data());
  return false;
}

// An option that takes a value; sets it from the given text.
bool SetValue(std::string_view name, std::string_view value, HostOptions& options) {
  // A repeated option replaces its earlier value, except --drive, which adds an entry each time.
  // Options set before a failure stay set.
  long number = 0;
  if (name == "--script") {
    options.ScriptPath = std::string(value);
  } else if (name == "--snapshots") {
    options.SnapshotDir = std::string(value);
  } else if (name == "--work-paragraphs") {
    if (!ParseNumber(value, 0, 0xFFFFFFFFL, number)) return Complain(name, "wants a number of paragraphs");
    options.WorkParagraphs = static_cast<unsigned>(number);
  } else if (name == "--drive") {
    std::pair<char, std::string> drive;
    if (!ParseDrive(value, drive)) return Complain(name, "wants LETTER=DIRECTORY");
    options.Drives.push_back(std::move(drive));
  } else if (name == "--list") {
    options.ListInContainer = std::string(value);
  } else if (name == "--view") {
    options.ViewPath = std::string(value);
  } else if (name == "--fail-write") {
    if (!ParseNumber(value, 0, 0x7FFFFFFFL, number)) return Complain(name, "wants a number");
    options.FailWrite = number;
  } else {  // --scale
    // Reached for any name not tested above, so a name added to TakesValue needs its own branch
    // here, or its value is read as a scale.
    if (!ParseNumber(value, 1, 16, number)) return Complain(name, "wants a number from 1 to 16");
    options.Scale = static_cast<int>(number);
  }
  return true;
}

// Decides whether the parser may consume the next word, so it must list exactly the names SetValue
// handles.
bool TakesValue(std::string_view name) {
  return name == "--script" || name == "--snapshots" || name == "--work-paragraphs" || name == "--drive" ||
         name == "--fail-write" || name == "--scale" || name == "--view" || name == "--list";
}

// A flag option; false when name is none.
bool SetFlag(std::string_view name, HostOptions& options, bool& wantHelp, bool& wantVersion) {
  if (name == "--headless") options.Headless = true;
  else if (name == "--soft-scroll") options.SoftScroll = true;
  else if (name == "--short-write") options.ShortWrite = true;
  else if (name == "--fullscreen") options.Fullscreen = true;
  else if (name == "--aspect") options.Aspect = true;
  else if (name == "--integer") options.WholeScale = true;
  else if (name == "--trust-handlers") options.TrustHandlers = true;
  else if (name == "--launcher") options.Launcher = true;
  else if (name == "--help") wantHelp = true;
  else if (name == "--version") wantVersion = true;
  else return false;
  return true;
}

}  // namespace

bool ParseHostOptions(int argc, char** argv, HostOptions& options, bool& wantHelp, bool& wantVersion) {
  // Asking for help or the version does not end the parse: a bad option later on still makes it
  // fail.
  wantHelp = wantVersion = false;
  int i = 1;
  for (; i < argc; ++i) {
    std::string_view word = argv[i];
    // A single dash is not enough: "-x" and "-" go to the program.
    if (word.substr(0, 2) != "--") {
      options.ProgramArguments.emplace_back(word);
      continue;
    }
    if (word == "--") {
      ++i;
      break;
    }
    // Only the first "=" separates name and value: "--drive=b=/tmp" gives the value "b=/tmp",
    // which becomes drive B at "/tmp". Without an "=", the name is the whole word.
    std::size_t equals = word.find('=');
    std::string_view name = word.substr(0, equals);
    if (TakesValue(name)) {
      std::string_view value;
      // "--scale=2" and "--scale 2" mean the same. In the second form the next word is taken
      // whatever it looks like, so "--script --headless" names a script "--headless". A flag, in
      // contrast, is refused when it carries an "=".
      if (equals != std::string_view::npos) value = word.substr(equals + 1);
      else if (i + 1 < argc) value = argv[++i];
      else return Complain(name, "wants a value");
      if (!SetValue(name, value, options)) return false;
    } else if (equals != std::string_view::npos || !SetFlag(name, options, wantHelp, wantVersion)) {
      return Complain(word, "unknown option");
    }
  }
  // After a "--", i stands on the word behind it and the rest is passed on unexamined, dashes
  // included. Otherwise i has reached argc and nothing is added.
  options.ProgramArguments.insert(options.ProgramArguments.end(), argv + i, argv + argc);
  return true;
}
