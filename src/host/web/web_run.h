// The page's program: runs collections as the page asks for them, one after
// another, each on its list file, in real time or on a script.
#pragma once

#include <string>

// Makes a list file for a folder that has none (pitool's catalogue); returns
// 0 or an exit code. Given by the page's entry (tools/web), above the hosts.
using FolderCatalogue = int (*)(const std::string& folder);

// Never returns: after each run the page may ask for another.
[[noreturn]] void RunWebPage(FolderCatalogue catalogue);
