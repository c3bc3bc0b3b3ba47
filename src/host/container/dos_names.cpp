// Container names in the DOS domain.
#include "host/container/dos_names.h"

#include <cstdint>

#include "machine/sjis.h"

namespace {

// Turns stored names into paths and paths into lookup keys. NameEntry chooses the coding, splits
// the name, cleans each component and builds the UTF-8 and Shift-JIS paths side by side.
// ContainerKey brings the components of such a path to one spelling, so that different writings of
// a name meet. In both, U+FFFD in converted text marks bytes that have no proper character.
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// "NAME.PI;1" -> "NAME.PI", "README.;1" -> "README", "X." -> "X".
std::string WithoutVersion(std::string component) {
  std::size_t semicolon = component.rfind(';');
  // Only digits after the last semicolon count as a version: "A;12" becomes "A", while "A;B" and
  // "A;" stay whole.
  if (semicolon != std::string::npos && semicolon + 1 < component.size() &&
      component.find_first_not_of("0123456789", semicolon + 1) == std::string::npos) {
    component.erase(semicolon);
  }
  if (component.size() > 1 && component.back() == '.' && component != "..") component.pop_back();
  return component;
}

// Only a bare "C:" passes; "C:NAME" in one component does not.
bool IsDriveComponent(std::string_view component) {
  return component.size() == 2 && component[1] == ':' &&
         ((component[0] >= 'A' && component[0] <= 'Z') || (component[0] >= 'a' && component[0] <= 'z'));
}

// The Shift-JIS form of a UTF-8 component, or empty when it has none.
std::string SjisForm(const std::string& utf8) {
  std::string sjis = Utf8ToSjis(utf8);
  // The way back must give the same text, so a character that the conversion lost or replaced
  // leaves the name without a form.
  return SjisToUtf8(sjis) == utf8 ? sjis : std::string();
}

std::string Joined(const std::vector<std::string>& parts, char separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

}  // namespace

bool IsWellFormedUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = static_cast<std::uint8_t>(text[i]);
    // Length from the lead byte, E3h giving 3 for example; 0 marks bytes that cannot start a
    // character, 80h to C1h and F5h upwards.
    std::size_t length = byte < 0x80 ? 1 : byte >= 0xC2 && byte <= 0xDF ? 2 : byte >= 0xE0 && byte <= 0xEF ? 3
                                          : byte >= 0xF0 && byte <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  // Overlong forms and surrogates pass here; the converter turns them into
  // U+FFFD, which names no DOS file.
  return true;
}

void NameEntry(ContainerEntry& entry, std::string_view stored, NameCoding coding) {
  // With Either, the bytes 83h 65h are taken as Shift-JIS, since 83h cannot start a UTF-8
  // character.
  bool sjis = coding == NameCoding::Sjis || (coding == NameCoding::Either && !IsWellFormedUtf8(stored));
  entry.Outside = !stored.empty() && (stored[0] == '/' || stored[0] == '\\');
  std::vector<std::string> utf8, dos;
  bool named = true;
  for (std::string& component : SplitDosPath(stored, sjis)) {
    if (component == ".") continue;
    // A drive counts only while no component has been kept, so "C:\A" is outside but "A\C:" is
    // not.
    if (component == ".." || (utf8.empty() && IsDriveComponent(component))) entry.Outside = true;
    component = WithoutVersion(std::move(component));
    if (sjis) {
      utf8.push_back(SjisToUtf8(component));
      dos.push_back(component);
    } else {
      std::string composed = NormalisedUtf8(component, false);
      utf8.push_back(composed.empty() ? component : composed);
      dos.push_back(SjisForm(utf8.back()));
    }
    // One component without a usable form empties the whole DosPath, while Utf8Path is still
    // filled for messages.
    named = named && !dos.back().empty() && utf8.back().find(Replacement) == std::string::npos;
  }
  entry.Utf8Path = Joined(utf8, '/');
  entry.DosPath = named ? Joined(dos, '\\') : std::string();
}

std::string ContainerKey(const std::vector<std::string>& components) {
  std::vector<std::string> canonical;
  for (const std::string& component : components) {
    std::string utf8 = SjisToUtf8(component);
    // Code page 932 has several codes for some characters; going through Unicode and back leaves
    // one of them. A component that does not decode keeps its own bytes.
    std::string form = utf8.find(Replacement) == std::string::npos ? Utf8ToSjis(utf8) : component;
    canonical.push_back(SjisAsciiUpper(form));
  }
  return Joined(canonical, '\\');
}
