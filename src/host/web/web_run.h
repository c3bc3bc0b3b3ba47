// The page's program: runs collections as the page asks for them, one after
// another, each on its list file, in real time or on a script.
#pragma once

// Never returns: after each run the page may ask for another.
[[noreturn]] void RunWebPage();
