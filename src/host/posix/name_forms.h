// The forms under which a DOS name may lie on a host disk, whatever the tool
// that put it there did with it: its UTF-8 form, its raw Shift-JIS bytes, and
// the composed and decomposed Unicode forms of its UTF-8 (folders copied from
// a Mac hold decomposed names). Each form is also matched ignoring ASCII case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How a name was found, from the closest match to the farthest (a name
// inside a container is matched in the DOS domain alone).
enum class NameMatch : std::uint8_t { AsWritten, ByCase, RawBytes, Normalised, InContainer, Missing };

// One form of a name, and how a match of it is counted.
struct NameForm {
  std::string Bytes;
  NameMatch Match;    // for this form itself, or for it ignoring ASCII case
  bool Sjis = false;  // the bytes are Shift-JIS: a trail byte is never folded
};

// The distinct forms of a name component, raw Shift-JIS bytes and their
// UTF-8, in the order they are tried.
std::vector<NameForm> NameForms(std::string_view sjis, std::string_view utf8);
// True when entry is form ignoring ASCII case (only single-byte characters
// fold when the form is Shift-JIS).
bool SameIgnoringAsciiCase(std::string_view entry, const NameForm& form);
