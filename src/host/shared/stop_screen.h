// The screen at a stop: the pictures dimmed, as under a document, so that
// the runtime error's lines on the text layer stand out. The program is
// over and reads the palette no more.
#pragma once

void DimScreenForStop();
