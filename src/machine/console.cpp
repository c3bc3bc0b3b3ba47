// The console: an escape-sequence interpreter over the 80x25 text layer,
// or a pass-through to the host's standard output while the layer is off.
#include "machine/console.h"

#include <cstring>
#include <string>

#include "machine/machine.h"
#include "machine/sjis.h"

namespace {

ConsoleState TheConsole;

constexpr char Esc = 0x1B;
constexpr int LastScrollRow = TextRows - 2;  // row 24 (0-based 23); row 25 never scrolls
constexpr std::uint8_t DefaultColour = 7;

bool IsTrailByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// Clears a cell; a double-byte character loses both halves.
void ClearCell(int row, int column) {
  TextCell* line = TheConsole.Cells[row];
  if (line[column].Half == 1 && column + 1 < TextColumns) line[column + 1] = TextCell{};
  if (line[column].Half == 2 && column > 0) line[column - 1] = TextCell{};
  line[column] = TextCell{};
}

void PutCell(int row, int column, char32_t code, std::uint8_t half) {
  ClearCell(row, column);
  TheConsole.Cells[row][column] = TextCell{code, TheConsole.Colour, half};
}

void ClearRow(int row) {
  for (TextCell& cell : TheConsole.Cells[row]) cell = TextCell{};
}

void ClearScreen() {
  for (int row = 0; row < TextRows; ++row) ClearRow(row);
  TheConsole.Row = TheConsole.Column = 0;
}

// Rows 1-24 move up one; row 24 is left empty.
void ScrollUp() {
  std::memmove(TheConsole.Cells[0], TheConsole.Cells[1], sizeof(TheConsole.Cells[0]) * LastScrollRow);
  ClearRow(LastScrollRow);
}

// Rows 1-23 move down one, the old row 24 is dropped, row 1 is left empty.
void ScrollDown() {
  std::memmove(TheConsole.Cells[1], TheConsole.Cells[0], sizeof(TheConsole.Cells[0]) * LastScrollRow);
  ClearRow(0);
}

void LineFeed() {
  if (TheConsole.Row == LastScrollRow)
    ScrollUp();
  else if (TheConsole.Row < LastScrollRow)
    ++TheConsole.Row;
}

// Moves to the next line when fewer than `cells` cells are left on this one.
void MakeRoom(int cells) {
  if (TheConsole.Column + cells <= TextColumns) return;
  TheConsole.Column = 0;
  LineFeed();
}

// To the next column one more than a multiple of 8, clearing each cell passed.
void Tab() {
  int next = (TheConsole.Column / 8 + 1) * 8;
  if (next > TextColumns) next = TextColumns;
  for (; TheConsole.Column < next; ++TheConsole.Column) ClearCell(TheConsole.Row, TheConsole.Column);
}

void ReverseLine() {
  TheConsole.Column = 0;
  if (TheConsole.Row == 0)
    ScrollDown();
  else
    --TheConsole.Row;
}

char32_t SingleByteCode(std::uint8_t byte) {
  static char32_t table[256] = {};
  if (table[byte] == 0) table[byte] = SjisCharToUnicode(byte, 0);
  return table[byte];
}

void PrintSingle(std::uint8_t byte) {
  switch (byte) {
    case '\r': TheConsole.Column = 0; return;
    case '\n': LineFeed(); return;
    case '\t': Tab(); return;
    default: break;
  }
  if (byte < 0x20 || byte == 0x7F) return;
  MakeRoom(1);
  PutCell(TheConsole.Row, TheConsole.Column++, SingleByteCode(byte), 0);
}

void PrintDouble(std::uint8_t lead, std::uint8_t trail) {
  char32_t code = SjisCharToUnicode(lead, trail);
  MakeRoom(2);
  PutCell(TheConsole.Row, TheConsole.Column, code, 1);
  PutCell(TheConsole.Row, TheConsole.Column + 1, code, 2);
  TheConsole.Column += 2;
}

// The numeric parameters of a control sequence; -1 where one is left out.
int Parameters(std::string_view text, int values[], int capacity) {
  int count = 0;
  values[0] = -1;
  for (char c : text) {
    if (c == ';') {
      if (++count >= capacity) return capacity;
      values[count] = -1;
    } else if (c >= '0' && c <= '9') {
      int value = values[count] < 0 ? 0 : values[count];
      values[count] = value > 999 ? value : value * 10 + (c - '0');
    }
  }
  return count + 1;
}

int ClampTo(int value, int high) { return value < 1 ? 1 : value > high ? high : value; }

void SetColours(const int values[], int count) {
  for (int i = 0; i < count; ++i) {
    if (values[i] <= 0) TheConsole.Colour = DefaultColour;
    if (values[i] >= 30 && values[i] <= 37) TheConsole.Colour = static_cast<std::uint8_t>(values[i] - 30);
  }
}

// ESC "[" parameters final, with the text layer on.
void ControlSequence(std::string_view parameters, char final) {
  int values[4];
  int count = Parameters(parameters, values, 4);
  if (final == 'H') {
    TheConsole.Row = ClampTo(values[0], TextRows) - 1;
    TheConsole.Column = ClampTo(count > 1 ? values[1] : -1, TextColumns) - 1;
  } else if (final == 'J' && parameters == "2") {
    ClearScreen();
  } else if (final == 'm') {
    SetColours(values, count);
  }
}

// Bytes of the current write bound for the host's standard output.
struct Output {
  std::string Bytes;
  bool Ok = true;
};

void Flush(Output& output) {
  if (output.Bytes.empty()) return;
  Host* host = Machine().TheHost;
  if (host == nullptr || !host->WriteStdout(SjisToUtf8(output.Bytes))) output.Ok = false;
  output.Bytes.clear();
}

// A complete escape sequence in Pending. ESC "[1v" and ESC "[0v" switch the
// text layer in either state; other sequences act on the layer when it is
// on (unknown ones are swallowed) and pass through to the host when it is off.
void Escape(Output& output) {
  std::string_view sequence(TheConsole.Pending, static_cast<std::size_t>(TheConsole.PendingLength));
  TheConsole.PendingLength = 0;
  if (sequence == "\x1b[1v" || sequence == "\x1b[0v") {
    Flush(output);
    TheConsole.TextLayerActive = sequence[2] == '1';
  } else if (!TheConsole.TextLayerActive) {
    output.Bytes.append(sequence);
  } else if (sequence.size() == 2 && sequence[1] == 'E') {
    ReverseLine();
  } else if (sequence.size() >= 3 && sequence[1] == '[') {
    ControlSequence(sequence.substr(2, sequence.size() - 3), sequence.back());
  }
}

// Collects one byte of an escape sequence; a sequence ends with its final
// byte, a byte that cannot belong to it, or when it grows too long.
void EscapeByte(std::uint8_t byte, Output& output) {
  TheConsole.Pending[TheConsole.PendingLength++] = static_cast<char>(byte);
  int length = TheConsole.PendingLength;
  bool control = TheConsole.Pending[1] == '[';
  bool done = length == 2 ? !control : length > 2 && (byte < 0x20 || byte > 0x3F);
  if (done || length == static_cast<int>(sizeof TheConsole.Pending)) Escape(output);
}

void SingleByte(std::uint8_t byte, Output& output) {
  if (TheConsole.TextLayerActive)
    PrintSingle(byte);
  else
    output.Bytes.push_back(static_cast<char>(byte));
}

void DoubleByte(std::uint8_t lead, std::uint8_t trail, Output& output) {
  if (TheConsole.TextLayerActive) {
    PrintDouble(lead, trail);
  } else {
    output.Bytes.push_back(static_cast<char>(lead));
    output.Bytes.push_back(static_cast<char>(trail));
  }
}

// A lead byte waits for its trail byte, across writes if need be; a lead
// byte followed by a byte that cannot trail it is dropped.
void Byte(std::uint8_t byte, Output& output) {
  if (TheConsole.PendingLength > 0) return EscapeByte(byte, output);
  if (TheConsole.LeadByte != 0) {
    std::uint8_t lead = TheConsole.LeadByte;
    TheConsole.LeadByte = 0;
    if (IsTrailByte(byte)) return DoubleByte(lead, byte, output);
  }
  if (byte == Esc) return EscapeByte(byte, output);
  if (IsSjisLeadByte(byte)) {
    TheConsole.LeadByte = byte;
    return;
  }
  SingleByte(byte, output);
}

}  // namespace

ConsoleState& Console() { return TheConsole; }

void ConsoleReset() { TheConsole = ConsoleState{}; }

void ConsoleForgetPending() {
  TheConsole.PendingLength = 0;
  TheConsole.LeadByte = 0;
}

bool ConsoleWriteBytes(std::string_view bytes) {
  Output output;
  for (char c : bytes) Byte(static_cast<std::uint8_t>(c), output);
  Flush(output);
  return output.Ok;
}
