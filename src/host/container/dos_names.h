// Names from anywhere as the DOS names the program matches: a container's
// entry names (UTF-8, or Shift-JIS bytes as DOS tools stored them) turned
// into Shift-JIS paths, the key a path is found by inside a container, and
// the Unicode normal forms of UTF-8 names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/container/container.h"

// How a container stores its names: UTF-8, the Shift-JIS bytes of code page
// 932, or either (UTF-8 when the bytes are well-formed UTF-8).
enum class NameCoding { Utf8, Sjis, Either };

// Sets the entry's Utf8Path, DosPath and Outside from its stored name. Both
// separators split, "." components go, a version suffix (";1") and a
// trailing "." are dropped from each component.
void NameEntry(ContainerEntry& entry, std::string_view stored, NameCoding coding);
// The key by which a path inside a container (its Shift-JIS components) is
// found: each component in one canonical code page 932 form with a-z
// upper-cased, joined by "\".
std::string ContainerKey(const std::vector<std::string>& components);
// The composed (NFC) or decomposed (NFD) form of UTF-8 text; empty when the
// text is no UTF-8 (unicode_forms.cpp; the browser build's is the page's).
std::string NormalisedUtf8(std::string_view utf8, bool decomposed);
bool IsWellFormedUtf8(std::string_view text);
