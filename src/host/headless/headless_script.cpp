// Reading the headless host's script: one command per line, '#' to the end
// of a line is a comment, words separated by blanks or tabs.
#include "host/headless/headless_script.h"

#include <charconv>

namespace {

struct NamedValue {
  std::string_view Name;
  int Value;
};

// Key numbers of the key matrix.
constexpr NamedValue KeyNames[] = {
    {"up", 0x4D}, {"down", 0x50}, {"left", 0x4F}, {"right", 0x51}, {"space", 0x35}, {"return", 0x1D},
};
// Key codes of the function keys and Escape, as the key buffer delivers them.
constexpr NamedValue CodeNames[] = {
    {"pf1", 0x5D}, {"pf2", 0x5E}, {"pf3", 0x5F}, {"pf4", 0x60}, {"pf5", 0x61}, {"escape", 0x01},
};
// left and right are key names too, with other values: the command decides the table, so `down
// left` is button bit 1 and `hold left` is key 0x4F.
constexpr NamedValue ButtonNames[] = {{"left", 1}, {"right", 2}};

constexpr int MaxWaitFrames = 10'000'000;
constexpr int MaxCoordinate = 32767;

// The words are views into the script text, not copies, so they are good only while that text
// lives; Add copies the one that a step keeps.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  // The cut comes before the splitting, so a '#' inside a word ends the line too: `snap a#b.png`
  // leaves `snap` and `a`, which IsSnapshotName refuses.
  std::size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  std::size_t i = 0;
  // A carriage return counts as a blank, so a line ending in CR LF leaves none on its last word.
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool ParseDecimal(std::string_view word, int low, int high, int& value) {
  const char* first = word.data();
  // std::from_chars takes a minus sign but no plus, so a plus is stepped over here.
  if (!word.empty() && word[0] == '+') ++first;
  long parsed = 0;
  auto [end, ec] = std::from_chars(first, word.data() + word.size(), parsed);
  // The number must reach the word's end, or `12x` would pass as 12; one too large for long comes
  // back as an error in ec.
  if (ec != std::errc() || end != word.data() + word.size() || first == end) return false;
  if (parsed < low || parsed > high) return false;
  value = static_cast<int>(parsed);
  return true;
}

// "0xNN": a hexadecimal byte no larger than high.
bool ParseHexByte(std::string_view word, int high, int& value) {
  if (word.size() < 3 || word.size() > 4 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X')) {
    return false;
  }
  int parsed = 0;
  auto [end, ec] = std::from_chars(word.data() + 2, word.data() + word.size(), parsed, 16);
  // `0x80` is 128: refused as a key, whose high is 0x7F, but accepted by `type`, whose high is
  // 0xFF.
  if (ec != std::errc() || end != word.data() + word.size() || parsed > high) return false;
  value = parsed;
  return true;
}

template <std::size_t N>
bool Lookup(const NamedValue (&table)[N], std::string_view word, int& value) {
  for (const NamedValue& entry : table) {
    // The comparison is exact, so `Space` is no key name. A miss leaves value alone and lets the
    // caller try the next reading.
    if (entry.Name == word) {
      value = entry.Value;
      return true;
    }
  }
  return false;
}

// A snapshot name: a plain file name ending in ".png".
bool IsSnapshotName(std::string_view word) {
  return word.size() > 4 && word.substr(word.size() - 4) == ".png" &&
         word.find('/') == std::string_view::npos;
}

// One is made for each script line; its Parse methods either append the line's steps or set Error
// and return false.
struct LineParser {
  std::vector<ScriptStep>& Steps;
  int Line;
  std::string& Error;

  bool Fail(std::string_view message, std::string_view word) {
    Error = "line " + std::to_string(Line) + ": " + std::string(message) + " \"" + std::string(word) + "\"";
    return false;
  }
  void Add(ScriptAction action, int a = 0, int b = 0, std::string_view name = {}) {
    Steps.push_back(ScriptStep{action, a, b, std::string(name), Line});
  }
  // The down, two frames, up of click and press.
  void AddHeld(ScriptAction down, ScriptAction up, int value) {
    Add(down, value);
    Add(ScriptAction::Wait, 2);
    Add(up, value);
  }
  bool Key(std::string_view word, int& key) {
    return Lookup(KeyNames, word, key) || ParseHexByte(word, 0x7F, key) || Fail("unknown key", word);
  }
  bool Button(std::string_view word, int& bit) {
    return Lookup(ButtonNames, word, bit) || Fail("unknown button", word);
  }
  bool Coordinate(std::string_view word, int& value) {
    return ParseDecimal(word, -MaxCoordinate, MaxCoordinate, value) || Fail("bad number", word);
  }

  bool Parse(const std::vector<std::string_view>& words);
  bool ParseOne(std::string_view command, std::string_view arg);
  bool ParseTwo(std::string_view command, std::string_view x, std::string_view y);
};

bool LineParser::ParseOne(std::string_view command, std::string_view arg) {
  int value = 0;
  if (command == "wait") {
    if (!ParseDecimal(arg, 0, MaxWaitFrames, value)) return Fail("bad frame count", arg);
    Add(ScriptAction::Wait, value);
  } else if (command == "down" || command == "up" || command == "click") {
    if (!Button(arg, value)) return false;
    if (command == "click") AddHeld(ScriptAction::Down, ScriptAction::Up, value);
    else Add(command == "down" ? ScriptAction::Down : ScriptAction::Up, value);
  } else if (command == "hold" || command == "release" || command == "press") {
    if (!Key(arg, value)) return false;
    if (command == "press") AddHeld(ScriptAction::Hold, ScriptAction::Release, value);
    else Add(command == "hold" ? ScriptAction::Hold : ScriptAction::Release, value);
  } else if (command == "type") {
    if (!Lookup(CodeNames, arg, value) && !ParseHexByte(arg, 0xFF, value)) return Fail("unknown key code", arg);
    Add(ScriptAction::Type, value);
  } else if (command == "snap") {
    if (!IsSnapshotName(arg)) return Fail("snapshot name must be NAME.png", arg);
    Add(ScriptAction::Snap, 0, 0, arg);
  } else {
    // A known command with the wrong number of words ends here as well: `move 5` has two words,
    // and ParseOne knows no move.
    return Fail("unknown command or wrong number of words", command);
  }
  return true;
}

bool LineParser::ParseTwo(std::string_view command, std::string_view x, std::string_view y) {
  int a = 0, b = 0;
  if (command != "move" && command != "motion") return Fail("unknown command or wrong number of words", command);
  if (!Coordinate(x, a) || !Coordinate(y, b)) return false;
  Add(command == "move" ? ScriptAction::Move : ScriptAction::Motion, a, b);
  return true;
}

bool LineParser::Parse(const std::vector<std::string_view>& words) {
  // Blank lines and lines holding only a comment come here with no words; they count as read and
  // add no step.
  if (words.empty()) return true;
  if (words.size() == 2) return ParseOne(words[0], words[1]);
  if (words.size() == 3) return ParseTwo(words[0], words[1], words[2]);
  return Fail("unknown command or wrong number of words", words[0]);
}

}  // namespace

bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
  steps.clear();
  int line = 0;
  std::size_t start = 0;
  // `<=` lets an empty text, or the place after a final newline, be read as one more empty line,
  // which adds nothing. The last line sets start to size + 1, which ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    LineParser parser{steps, line, error};
    if (!parser.Parse(SplitWords(text.substr(start, end - start)))) {
      // Steps of the earlier good lines are dropped too, so a caller never holds half a script.
      steps.clear();
      return false;
    }
    start = end + 1;
  }
  return true;
}
