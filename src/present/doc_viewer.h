// The text document viewer on the console's text layer.
#pragma once

#include <string_view>

#include "machine/short_string.h"

inline constexpr int DocLineCount = 301;

// Tab expansion of one document line (exposed for tests).
void ExpandTabs(ShortString<80>& line);
void ShowDocument(std::string_view fileName);
// ShowDocument, except that a file that is not there shows `notice` as a
// document of one line instead of ending the program.
void ShowDocumentOrNotice(std::string_view fileName, std::string_view notice);
