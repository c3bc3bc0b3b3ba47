// Program entry: the command line, the list file search, the work buffer and
// the machine set-up (base/shut_down undoes it).
#include "shell/startup.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/data_area.h"
#include "base/input.h"
#include "base/shut_down.h"
#include "catalogue/catalogue.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sjis.h"
#include "menu/index_picture.h"
#include "present/pan.h"
#include "present/picture_show.h"
#include "shell/menu_loop.h"
#include "shell/missing_pictures.h"

namespace {

// "PXAVU ver 0.21", a blank and the issuer's notice; then the usage.
constexpr std::string_view UsageLines =
    "PXAVU ver 0.21 (C) the PXAVU project\r\n"
    "usage:PXAVU <listfile>\r\n";
// "fileがありません" in Shift-JIS.
constexpr std::string_view NotFoundLine =
    "file\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\r\n";

constexpr std::uint16_t KeyboardProgramMode = 0x4300;

// The memory lent to the codec. It outlives a run so that tests can still
// look at the machine's far memory after the program has ended.
std::vector<std::uint8_t> WorkMemory;

bool IsSeparator(char byte) { return static_cast<std::uint8_t>(byte) <= 0x20; }

// The first word of the command tail; words are separated by runs of bytes
// 00h-20h and there is no quoting.
std::string_view FirstParameter(std::string_view tail) {
  std::size_t start = 0;
  while (start < tail.size() && IsSeparator(tail[start])) ++start;
  std::size_t end = start;
  while (end < tail.size() && !IsSeparator(tail[end])) ++end;
  return tail.substr(start, end - start);
}

// All memory the host grants becomes the codec's work buffer, once per run.
void SizeWorkBuffer() {
  unsigned paragraphs = TheStartupOptions.WorkParagraphs;
  if (paragraphs > MaxWorkParagraphs) paragraphs = MaxWorkParagraphs;
  WorkMemory.assign(static_cast<std::size_t>(paragraphs) * 16, 0);
  MapMemory(WorkBufferSegment, WorkMemory.data(), static_cast<std::uint32_t>(WorkMemory.size()));
  WorkBuffer = WorkBufferSegment;
  WorkBufferParagraphs = static_cast<std::uint16_t>(paragraphs);
}

void ReadSystemInformation() {
  std::uint8_t block[SystemInfoBlockSize] = {};
  SystemInformation(block);
  SoftScroll = (block[0] & 0xF7) == 0x51;
}

// Pointer, console, keyboard and graphics, with the palette at black.
void SetUpMachine() {
  ReadSystemInformation();
  MouseStart();
  ConsoleWrite("\x1b[1v");
  KeyboardSetMode(KeyboardProgramMode);
  std::memset(CurrentPalette, 0, sizeof CurrentPalette);
  GraphicsStart();
  GraphicsQueryF8();  // its answer is not needed: F901h is always issued
  GraphicsF901();
  SetPaletteLevel(0);
  MenuPage = 0;
  GraphicsPage = 1;
}

// Each opening picture with fades, and its title picture drawn over it
// without a fade.
void ShowOpeningPictures() {
  for (std::int16_t i = HandlerCount; i <= FirstMenuItem - 1; ++i) {
    ShowPicture(ItemNames[i].View());
    if (!ItemTitles[i].Empty()) LoadPicture(ItemTitles[i].View());
  }
}

// The list path is kept to its first 20 bytes, as the program always did;
// say so on the host's standard error, since the open will then fail.
void WarnPathCut(std::string_view found) {
  Host* host = Machine().TheHost;
  if (host == nullptr) return;
  host->WriteStderr("pxavu: the list file's path " + SjisToUtf8(found) +
                    " is longer than 20 bytes and is cut; run pxavu from the list file's folder\n");
}

}  // namespace

void ProgramEntry(std::string_view commandTail) {
  std::string_view listName = FirstParameter(commandTail);
  if (listName.empty()) {
    ConsoleWrite(UsageLines);
    DosExit(0);
  }
  SearchPath.Assign(EnvValue("pxapath").View());
  String255 found = FindFile(listName, SearchPath.View());
  ListPath.Assign(found.View());
  if (found.Length > ListPath.Capacity()) WarnPathCut(found.View());
  if (ListPath.Empty()) {
    ConsoleWrite(NotFoundLine);
    DosExit(255);
  }
  SizeWorkBuffer();
  ParseListFile(ListPath.View());
  WarnMissingPictures();
  if (TheStartupOptions.BeforeMachineSetUp != nullptr) TheStartupOptions.BeforeMachineSetUp();
  SetUpMachine();

  ShowOpeningPictures();
  ShowMenuPage();
  ShowPointer();
  MenuLoop();
}

void PictureViewEntry(std::string_view name) {
  SizeWorkBuffer();
  if (TheStartupOptions.BeforeMachineSetUp != nullptr) TheStartupOptions.BeforeMachineSetUp();
  SetUpMachine();
  ShowPicture(name);
  if (LoadResult != 0) ShutDown(1);
  PanPicture();
  FadeOut();
  ShutDown();
}
