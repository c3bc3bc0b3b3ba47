// What the user is told when a menu page has to be composed without its
// background picture.
#pragma once

// When the list file was named with a folder and "menu.pi" is found neither
// in the current folder nor along PXAPATH, says once per run on the host's
// standard error how to run the program so that the collection is found.
void NoteMissingBackground();
