// Cursor positioning on the console's text layer.
#pragma once

// Writes ESC "[" line ";" column "H": the cursor to a 1-based line and column.
void ConsoleGoto(int column, int line);
