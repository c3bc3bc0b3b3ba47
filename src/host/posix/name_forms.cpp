// The forms of a DOS name on a host disk.
#include "host/posix/name_forms.h"

#include "host/container/dos_names.h"
#include "machine/sjis.h"

namespace {

// Forms are tried in order, so bytes that are already listed keep their first, closest match kind.
// A plain ASCII name ends up as a single AsWritten form.
void AddForm(std::vector<NameForm>& forms, std::string bytes, NameMatch match, bool sjis) {
  if (bytes.empty()) return;
  for (const NameForm& form : forms) {
    if (form.Bytes == bytes) return;
  }
  forms.push_back(NameForm{std::move(bytes), match, sjis});
}

// Bytes from 0x80 up pass unchanged whatever the locale, so multi-byte UTF-8 characters must match
// exactly.
char FoldAscii(unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

}  // namespace

std::vector<NameForm> NameForms(std::string_view sjis, std::string_view utf8) {
  std::vector<NameForm> forms;
  AddForm(forms, std::string(utf8), NameMatch::AsWritten, false);
  AddForm(forms, std::string(sjis), NameMatch::RawBytes, true);
  AddForm(forms, NormalisedUtf8(utf8, false), NameMatch::Normalised, false);
  AddForm(forms, NormalisedUtf8(utf8, true), NameMatch::Normalised, false);
  return forms;
}

bool SameIgnoringAsciiCase(std::string_view entry, const NameForm& form) {
  std::string_view name = form.Bytes;
  if (entry.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    auto x = static_cast<unsigned char>(entry[i]), y = static_cast<unsigned char>(name[i]);
    // A trail byte can fall in the ASCII letter range: folded, 0x83 0x41 would match 0x83 0x61, a
    // different character. The equal sizes checked above keep entry[i + 1] in range.
    if (form.Sjis && IsSjisLeadByte(y) && i + 1 < name.size()) {
      if (x != y || entry[i + 1] != name[i + 1]) return false;
      ++i;
    } else if (FoldAscii(x) != FoldAscii(y)) {
      return false;
    }
  }
  return true;
}
