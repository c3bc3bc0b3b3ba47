// The question a window asks before a collection's first handler runs,
// drawn over the whole 640x400 screen: the list file's handler lines as they
// stand (control characters shown as "^X", long lines wrapped), what running
// them means, and the two answers as buttons with their keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/shared/handler_consent.h"
#include "host/shared/notice_image.h"

struct PromptButton {
  int X = 0, Y = 0, Width = 0, Height = 0;  // screen pixels
  bool Contains(int x, int y) const { return x >= X && y >= Y && x < X + Width && y < Y + Height; }
};

struct ConsentPrompt {
  NoticeImage Image;  // 640x400, the screen dimmed around the box
  PromptButton Run, DontRun;
};

// The rows of text the prompt shows above its buttons, as UTF-8: listName
// (UTF-8) names the list file; the lines are the catalogue's (Shift-JIS).
// Lines that do not fit are counted in a last row.
std::vector<std::string> ConsentPromptRows(std::string_view listName, const std::vector<HandlerLine>& lines);
ConsentPrompt DrawConsentPrompt(std::string_view listName, const std::vector<HandlerLine>& lines);
