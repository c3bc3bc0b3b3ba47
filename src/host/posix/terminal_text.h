// Text bound for a terminal, made harmless: a stranger's bytes (a document,
// a title, a file name) must not steer the user's terminal (its title, its
// clipboard, its screen), so every control character is shown as `cat -v`
// shows it.
#pragma once

#include <string>
#include <string_view>

// Printable UTF-8 characters, CR, LF and TAB as they are; other C0 controls
// as "^X" ("^[" for ESC), DEL as "^?", C1 controls (U+0080..U+009F) as
// "M-^X", and a byte that is no UTF-8 as "M-" and its lower seven bits.
std::string VisibleOnTerminal(std::string_view utf8);
// The same for one line of a message: CR, LF and TAB are shown too.
std::string VisibleInLine(std::string_view utf8);
