// What the web host asks of the page it runs in (web_page.cpp holds the
// JavaScript side): the page's clock, sleeping until the page has run, the
// canvas, the queue of input events, notes and the end of a run.
#pragma once

#include <cstdint>
#include <string>

#include "host/shared/screen_fit.h"

// The page's clock in microseconds (performance.now()).
std::uint64_t PageMicroseconds();
// Gives the page the thread for at least `milliseconds` (ASYNCIFY). The
// page's timers count whole milliseconds.
void PageSleep(int milliseconds);
// The same, ended early by the page's next input event.
void PageSleepUntilInput(int milliseconds);
// Gives the page the thread only until it has handled what is queued (a
// message to itself: no timer and no 4 ms floor).
void PageYield();

// One frame for the canvas: 640x400 RGBA bytes, whether the pointer arrow
// is drawn in them and where its tip is; for the page's frame statistics,
// the retrace it belongs to (frames that did not change are not drawn, so
// the count may skip) and how far the machine's clock has fallen behind the
// page's (the host woke too late to show a retrace in time). The page shows
// it at its next display refresh, or at once when `Now` (a snapshot reads
// the canvas straight after).
struct PageFrame {
  const std::uint8_t* Rgba = nullptr;
  bool PointerShown = false;
  int PointerX = 0, PointerY = 0;
  std::uint64_t Retrace = 0;
  double LagSeconds = 0;
  bool Now = false;
};
void PageDraw(const PageFrame& frame);

// The screen area in device pixels and the 4:3 choice, as they are now.
struct PageArea {
  int Width = 640, Height = 400;
  bool Aspect = false;
};
PageArea PageAreaNow();
// Places the screen: its box in device pixels of the screen area, scaled in
// the two steps (the canvas holds the first step's pixels).
void PagePlaceScreen(const ScreenBox& box, const ScaleSteps& steps);

// One event of the page's input queue.
enum class PageEventKind : int {
  None = 0,
  MatrixKey = 1,   // A = key number, B = 1 down / 0 up
  CodeKey = 2,     // A = key code pushed into the key buffer
  PointerMove = 3, // A, B = position in device pixels of the screen area
  Button = 4,      // A = button bit, B = 1 down / 0 up, C, D = position (C < 0: where it is)
  Drag = 5,        // A, B = a finger's movement over a picture in device pixels
  FocusLost = 6,
  AreaSize = 7,    // the screen area or the 4:3 choice changed (PageAreaNow)
  Screenshot = 8,
  Stop = 9,        // the page starts another collection
};
struct PageEvent {
  PageEventKind Kind = PageEventKind::None;
  int A = 0, B = 0, C = 0, D = 0;
};
// The first queued event, left in the queue (Kind None when it is empty).
PageEvent PagePeekEvent();
// Takes the first queued event out of the queue.
void PageDropEvent();

// A note in the page's status line.
void PageNote(const std::string& text);
// A file the program wrote into the collection: the page keeps it in the
// browser's storage for the next visit.
void PageFileWritten(const std::string& path);
// Offers the file as a download and removes it.
void PageDownload(const std::string& path, const std::string& name);
// A snapshot of a scripted run: the canvas holds it now.
void PageSnapped(const std::string& name);
// The run ended with this exit code.
void PageProgramEnded(int code);

// What the page wants run next; waits until it has one.
enum class PageRunMode {
  Real,       // the collection in Folder on its list file Name, in real time
  Script,     // the same on the script at ScriptPath, on the virtual clock
  Container,  // the container the page opened as number Name, Folder its overlay
  View,       // the picture Name (NAME.pi) of Folder alone, as pxavu --view shows it
};
struct PageRun {
  PageRunMode Mode = PageRunMode::Real;
  std::string Folder;         // a folder of the file system
  std::string Name;
  std::string ScriptPath;
};
PageRun PageWaitForRun();
