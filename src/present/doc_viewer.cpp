// The text document viewer: reads a document with its tabs expanded, writes
// it over the dimmed screen and scrolls it one line at a time.
#include "present/doc_viewer.h"

#include <cstring>

#include "base/console_goto.h"
#include "base/data_area.h"
#include "base/input.h"
#include "machine/dos.h"
#include "machine/text_file.h"
#include "present/pan.h"
#include "present/picture_show.h"

namespace {

constexpr int ShownRows = 24;
constexpr std::uint16_t DimLevel = 15;
constexpr std::int16_t LeftButton = 1, RightButton = 2, BothButtons = 3;
constexpr int RepeatDelay = 15;  // frames, a quarter of a second

// What is read of a document, at most: its lines past the table are never
// shown, a line's bytes past the 80 it keeps are skipped only up to 64 KiB,
// and 1 MiB in all; the rest of the file is ignored.
constexpr TextLimits DocumentLimits{1u << 20, 64u << 10};

ShortString<80> DocLines[DocLineCount];

bool IsMissing(std::uint16_t error) { return error == DosFileNotFound || error == DosPathNotFound; }

// Reads the document into DocLines, as far as DocumentLimits go; a missing
// file is the one line `notice` when one is given.
int ReadDocument(std::string_view fileName, std::string_view notice) {
  TextFile file;
  if (std::uint16_t error = TextOpen(file, fileName, DocumentLimits)) {
    if (!notice.empty() && IsMissing(error)) {
      DocLines[0].Assign(notice);
      return 1;
    }
    IoErrorStop(error, SiteDocOpen, fileName);
  }
  int count = 0;
  for (;;) {
    bool atEnd = false;
    if (std::uint16_t error = TextAtEnd(file, atEnd)) IoErrorStop(error, SiteDocRead, fileName);
    if (atEnd || count == DocLineCount) break;
    if (std::uint16_t error = TextReadLine(file, DocLines[count])) IoErrorStop(error, SiteDocRead, fileName);
    ExpandTabs(DocLines[count]);
    ++count;
  }
  if (std::uint16_t error = TextClose(file)) IoErrorStop(error, SiteDocClose, fileName);
  return count;
}

void WriteLine(int index) { ConsoleWrite(DocLines[index].View()); }

// Waits until the press that opened the viewer is let go.
void WaitForRelease() {
  for (;;) {
    ReadPointer();
    if (PointerButtons == 0 && PollInputFlags() == 0) return;
  }
}

// After the first line of a press, waits up to RepeatDelay retraces for the
// input to change, so that a tap moves one line and only a held key or
// button goes on scrolling.
void PauseWhileUnchanged(std::int16_t buttons, std::uint16_t flags) {
  for (int frame = 0; frame < RepeatDelay; ++frame) {
    WaitVSync();
    ReadPointer();
    if (PointerButtons != buttons || PollInputFlags() != flags) return;
  }
}

// Scrolls with the buttons and the up and down keys until both buttons,
// space, return or Escape. Each step waits for the next retrace: a held key or
// button moves the text one line per frame after the first line's pause.
void ScrollDocument(int count) {
  int top = 0;
  bool held = false;  // the previous pass scrolled
  for (;;) {
    ReadPointer();
    std::uint16_t flags = PollViewerFlags();
    bool scrolled = true;
    if ((PointerButtons == LeftButton || (flags & InputDown) != 0) && top + ShownRows < count) {
      ++top;
      ConsoleGoto(1, ShownRows);
      ConsoleWrite("\r\n");
      WriteLine(top + ShownRows - 1);
    } else if ((PointerButtons == RightButton || (flags & InputUp) != 0) && top > 0) {
      --top;
      ConsoleGoto(1, 1);
      ConsoleWrite("\x1b" "E");
      WriteLine(top);
    } else {
      scrolled = false;
    }
    if (scrolled) {
      WaitVSync();
      if (!held) PauseWhileUnchanged(PointerButtons, flags);
    }
    held = scrolled;
    if (PointerButtons == BothButtons || flags > 15) return;
  }
}

}  // namespace

void ExpandTabs(ShortString<80>& line) {
  constexpr int Limit = 80;
  for (;;) {
    const void* tab = std::memchr(line.Bytes, '\t', line.Length);
    if (tab == nullptr) return;
    int p = static_cast<int>(static_cast<const char*>(tab) - line.Bytes) + 1;  // from 1
    int spaces = 1 + ((8 - p) & 7);
    char expanded[Limit];
    int length = 0;
    for (int i = 0; i < p - 1; ++i) expanded[length++] = line.Bytes[i];
    for (int i = 0; i < spaces && length < Limit; ++i) expanded[length++] = ' ';
    for (int i = p; i < line.Length && length < Limit; ++i) expanded[length++] = line.Bytes[i];
    line.Assign(std::string_view(expanded, static_cast<std::size_t>(length)));
  }
}

void ShowDocument(std::string_view fileName) { ShowDocumentOrNotice(fileName, {}); }

void ShowDocumentOrNotice(std::string_view fileName, std::string_view notice) {
  int count = ReadDocument(fileName, notice);
  if (LoadResult == 0) PanPicture();
  SetPaletteLevel(DimLevel);
  for (int row = 1; row <= ShownRows && row <= count; ++row) {
    ConsoleGoto(1, row);
    WriteLine(row - 1);
  }
  WaitForRelease();
  ScrollDocument(count);
  ClearTextScreen();
}
