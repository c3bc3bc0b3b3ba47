// The user's agreement to a collection's handlers, remembered per list file
// for exactly the handler lines agreed to, in one file of the user's state:
// $XDG_STATE_HOME/pxavu/handlers-agreed (~/.local/state/pxavu/ when
// XDG_STATE_HOME is unset). Each line of it is one list file's identity and
// its handler lines, every byte outside printable ASCII written as %XX.
// Deleting the file (or a line of it) forgets the agreement.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A handler line as the catalogue holds it: the extension with its dot and
// the command, Shift-JIS bytes.
struct HandlerLine {
  std::string Extension, Command;
  bool operator==(const HandlerLine&) const = default;
};

// The file of the agreements, or empty when there is no place for it
// (neither an absolute XDG_STATE_HOME nor HOME).
std::string ConsentFile();
// True when the file records the user's agreement to exactly these lines
// for the list file named by identity (a folder collection's canonical host
// path, or what a container says its list file is).
bool HandlersAgreed(const std::string& file, std::string_view identity, const std::vector<HandlerLine>& lines);
// Records the agreement, in place of an earlier one for the same identity;
// the file is written safely, its folders made for the user alone. Returns
// 0 or an errno value.
int RememberHandlers(const std::string& file, std::string_view identity, const std::vector<HandlerLine>& lines);
