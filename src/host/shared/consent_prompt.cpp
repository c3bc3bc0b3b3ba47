/*
 * Builds the question as rows of text and paints it, box and buttons included, into one
 * screen-sized image. Bytes from the list file are decoded, made visible and wrapped to the box's
 * width, and one routine puts title, introduction, handler lines and warning in order. The UTF-8
 * rows and the drawing both come from that routine, so their wording agrees. The box's height
 * follows the number of rows, and the button rectangles handed back are the ones painted.
 */
#include "host/shared/consent_prompt.h"

#include "host/posix/terminal_text.h"
#include "machine/sjis.h"

namespace {

constexpr int ScreenWide = 640, ScreenTall = 400;
constexpr int BoxMargin = 8, Padding = 12;
constexpr int TextCells = (ScreenWide - 2 * (BoxMargin + Padding)) / NoticeCellWidth;  // 75
constexpr int ButtonWidth = 160, ButtonHeight = 28, ButtonGap = 48;
// Rows above the buttons: the box's height less its padding, the buttons
// and the key line under them, each with a half row's gap.
constexpr int MostRows = (ScreenTall - 2 * (BoxMargin + Padding) - ButtonHeight - NoticeLineHeight * 2) / NoticeLineHeight;
// The command column starts after two blanks, the extension and two more blanks: 2 + 12 + 2 = 16
// cells. Continued rows of a command therefore have 59 of the 75 cells left.
constexpr int ExtensionCells = 12, CommandIndent = 2 + ExtensionCells + 2;

constexpr std::uint32_t Dimmed = 0xC0000000, BoxColour = 0xF8181818, BorderColour = 0xFFA0A0A0;
constexpr std::uint32_t TitleColour = 0xFFFFE080, RunColour = 0xFF2E5A2E, DontRunColour = 0xFF5A2E2E;

const char* const Title = "Run this collection's programs?";
const char* const Warning[] = {
    "These programs run with your rights: they can read, change or delete",
    "your files. Run them only if you trust where this collection came from.",
    "Run is remembered for this list file until its handler lines change.",
};

// A byte that does not decode becomes "?" and is stepped over alone, so the loop moves on with
// every pass and ends.
std::u32string Codes(std::string_view utf8) {
  std::u32string codes;
  while (!utf8.empty()) {
    Utf8Char character = ReadUtf8Char(utf8);
    codes += character.Length > 0 ? character.Code : U'?';
    utf8.remove_prefix(character.Length > 0 ? character.Length : 1);
  }
  return codes;
}

// Shift-JIS bytes of the list file as the prompt shows them: every control
// character visible.
std::u32string Shown(std::string_view sjis) { return Codes(VisibleInLine(SjisToUtf8(sjis))); }

// Rows of at most TextCells cells; rows after the first begin with indent
// blanks.
std::vector<std::u32string> Wrapped(const std::u32string& text, int indent) {
  // Starting with one row means that empty text still gives one empty row.
  std::vector<std::u32string> rows(1);
  int cells = 0;
  for (char32_t code : text) {
    int width = NoticeTextCells(std::u32string_view(&code, 1));
    // Tested before the character is added, so a two-cell character is not split: at 74 cells it
    // would reach 76 and goes whole to the next row.
    if (cells + width > TextCells) {
      rows.emplace_back(static_cast<std::size_t>(indent), U' ');
      cells = indent;
    }
    rows.back() += code;
    cells += width;
  }
  return rows;
}

// Pads the extension by cells, not characters, since a character may take two. ".PI" takes 3
// cells, so 9 + 2 = 11 blanks follow and the command begins at cell 16; an extension wider than 12
// cells still gets two blanks after it.
std::vector<std::u32string> HandlerRows(const HandlerLine& line) {
  std::u32string extension = Shown(line.Extension);
  int cells = NoticeTextCells(extension);
  std::u32string text = U"  " + extension;
  text.append(static_cast<std::size_t>(cells < ExtensionCells ? ExtensionCells - cells : 0) + 2, U' ');
  return Wrapped(text + Shown(line.Command), CommandIndent);
}

// The title must stay alone in row 0, because the drawing picks its colour by that index.
std::vector<std::u32string> Rows(std::string_view listName, const std::vector<HandlerLine>& lines) {
  std::vector<std::u32string> rows = {Codes(Title), U""};
  for (auto& row : Wrapped(Codes(VisibleInLine(listName)) + U" names these programs (handlers) to open some of its files:", 0)) {
    rows.push_back(row);
  }
  const std::size_t after = 1 + std::size(Warning);  // a blank row, then the warning
  std::size_t shown = 0;
  for (; shown < lines.size(); ++shown) {
    std::vector<std::u32string> more = HandlerRows(lines[shown]);
    bool last = shown + 1 == lines.size();
    // Four rows are kept for the blank and the warning. The last handler line may fill the rest;
    // an earlier one must leave one more row free for the count.
    std::size_t room = MostRows - after - (last ? 0 : 1);  // a row to count what is left out
    // A handler line goes in with all its wrapped rows or not at all. The first that does not fit
    // ends the list, even if a later one is shorter, so the lines shown are an unbroken run from
    // the start.
    if (rows.size() + more.size() > room) break;
    rows.insert(rows.end(), more.begin(), more.end());
  }
  // Here shown is the index of the first line left out: stopping at 7 of 10 lines reports 3 more.
  if (shown < lines.size()) {
    rows.push_back(Codes("  ... and " + std::to_string(lines.size() - shown) +
                         " more handler lines, not shown: read the list file"));
  }
  rows.emplace_back();
  for (const char* line : Warning) rows.push_back(Codes(line));
  return rows;
}

// Overwrites pixels without blending or clipping, so the rectangle must lie inside the image.
void Fill(NoticeImage& image, int left, int top, int width, int height, std::uint32_t colour) {
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) image.Pixels[static_cast<std::size_t>(y) * image.Width + x] = colour;
  }
}

// The second fill covers all but the outermost pixels of the first, which leaves a border one
// pixel wide.
void Frame(NoticeImage& image, int left, int top, int width, int height, std::uint32_t fill) {
  Fill(image, left, top, width, height, BorderColour);
  Fill(image, left + 1, top + 1, width - 2, height - 2, fill);
}

// Centres by measured width: "Run" is 3 cells or 24 pixels, so in a button 160 wide it starts 68
// pixels in.
void DrawCentred(NoticeImage& image, const PromptButton& button, int top, const char* label) {
  std::u32string text = Codes(label);
  int width = NoticeTextCells(text) * NoticeCellWidth;
  DrawNoticeText(image, button.X + (button.Width - width) / 2, top, text, NoticeTextColour);
}

// The button, and under it the keys that give the same answer.
void DrawButton(NoticeImage& image, const PromptButton& button, const char* label, const char* keys,
                std::uint32_t fill) {
  Frame(image, button.X, button.Y, button.Width, button.Height, fill);
  DrawCentred(image, button, button.Y + (button.Height - NoticeLineHeight) / 2, label);
  DrawCentred(image, button, button.Y + button.Height + NoticeLineHeight / 2, keys);
}

}  // namespace

std::vector<std::string> ConsentPromptRows(std::string_view listName, const std::vector<HandlerLine>& lines) {
  std::vector<std::string> rows;
  for (const std::u32string& row : Rows(listName, lines)) {
    std::string utf8;
    for (char32_t code : row) AppendUtf8(utf8, code);
    rows.push_back(utf8);
  }
  return rows;
}

ConsentPrompt DrawConsentPrompt(std::string_view listName, const std::vector<HandlerLine>& lines) {
  ConsentPrompt prompt;
  NoticeImage& image = prompt.Image;
  image.Width = ScreenWide;
  image.Height = ScreenTall;
  image.Pixels.assign(static_cast<std::size_t>(ScreenWide) * ScreenTall, Dimmed);

  std::vector<std::u32string> rows = Rows(listName, lines);
  // This sum must match the steps taken below and in DrawButton: the text rows, half a row, the
  // buttons, half a row and the key line. Change them together, or the contents no longer fit the
  // box.
  int inner = static_cast<int>(rows.size()) * NoticeLineHeight + NoticeLineHeight / 2 + ButtonHeight +
              NoticeLineHeight / 2 + NoticeLineHeight;
  int boxHeight = inner + 2 * Padding, boxTop = (ScreenTall - boxHeight) / 2;
  Frame(image, BoxMargin, boxTop, ScreenWide - 2 * BoxMargin, boxHeight, BoxColour);

  int left = BoxMargin + Padding, top = boxTop + Padding;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    DrawNoticeText(image, left, top, rows[i], i == 0 ? TitleColour : NoticeTextColour);
    top += NoticeLineHeight;
  }
  top += NoticeLineHeight / 2;
  // The buttons and their gap take 368 pixels, leaving 136 on each side: Run starts at 136, the
  // other at 344.
  int buttonsLeft = (ScreenWide - 2 * ButtonWidth - ButtonGap) / 2;
  prompt.Run = {buttonsLeft, top, ButtonWidth, ButtonHeight};
  prompt.DontRun = {buttonsLeft + ButtonWidth + ButtonGap, top, ButtonWidth, ButtonHeight};
  DrawButton(image, prompt.Run, "Run", "Return or Y", RunColour);
  DrawButton(image, prompt.DontRun, "Don't run", "Escape or N", DontRunColour);
  return prompt;
}
