// The console: the sequences it interprets, wrapping, scrolling, TAB,
// double-byte characters, and the switch between text layer and host output.
#include <gtest/gtest.h>

#include <string>

#include "machine/console.h"
#include "machine/machine.h"
#include "support/test_host.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineReset(&host);
    ConsoleReset();
    ASSERT_TRUE(ConsoleWriteBytes("\x1b[1v"));
  }
  static void Write(std::string_view bytes) { ASSERT_TRUE(ConsoleWriteBytes(bytes)); }
  // Row `row` (1-based) as text: '.' for an empty cell, '#' for a double-byte half.
  static std::string Row(int row) {
    std::string text;
    for (const TextCell& cell : Console().Cells[row - 1])
      text += cell.Code == 0 ? '.' : cell.Half != 0 ? '#' : static_cast<char>(cell.Code);
    return text;
  }
  static std::string RowStart(int row, std::size_t length = 10) { return Row(row).substr(0, length); }
  static std::pair<int, int> Cursor() { return {Console().Row + 1, Console().Column + 1}; }
  // Writes "r<row>" at the start of rows 1..25.
  static void LabelRows() {
    for (int row = 1; row <= TextRows; ++row)
      Write("\x1b[" + std::to_string(row) + ";1Hr" + std::to_string(row));
  }
  TestHost host{StillClock};
};

TEST_F(ConsoleTest, CursorPositionIsOneBasedAndClamped) {
  struct Case {
    const char* Sequence;
    int Row, Column;
  };
  const Case cases[] = {
      {"\x1b[4;5H", 4, 5}, {"\x1b[H", 1, 1},         {"\x1b[30;90H", 25, 80},
      {"\x1b[0;0H", 1, 1}, {"\x1b[;7H", 1, 7},        {"\x1b[12H", 12, 1},
  };
  for (const Case& c : cases) {
    Write(c.Sequence);
    EXPECT_EQ(Cursor(), std::make_pair(c.Row, c.Column)) << c.Sequence + 1;
  }
  Write("\x1b[4;5Hab");
  EXPECT_EQ(RowStart(4, 8), "....ab..");
}

TEST_F(ConsoleTest, ColoursAndClear) {
  Write("\x1b[31mA\x1b[mB\x1b[34mC\x1b[0mD\x1b[30mE\x1b[37mF\x1b[38mG");
  const std::uint8_t expected[] = {1, 7, 4, 7, 0, 7, 7};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Console().Cells[0][i].Colour, expected[i]) << i;
  Write("\x1b[10;10Hx\x1b[2J");
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  for (int row = 1; row <= TextRows; ++row) EXPECT_EQ(Row(row), std::string(80, '.'));
}

TEST_F(ConsoleTest, UnknownEscapesAreSwallowed) {
  Write("a\x1b[5Xb\x1bZc\x1b[1Jd\x1b[?25le");
  EXPECT_EQ(RowStart(1, 6), "abcde.");
}

TEST_F(ConsoleTest, TextWrapsAfterColumnEighty) {
  Write(std::string(81, 'x'));
  EXPECT_EQ(Row(1), std::string(80, 'x'));
  EXPECT_EQ(RowStart(2, 2), "x.");
  // A full line followed by a line end gives no blank line in between.
  Write("\x1b[5;1H" + std::string(80, 'y') + "\r\nz");
  EXPECT_EQ(RowStart(6, 2), "z.");
}

TEST_F(ConsoleTest, LineEndOnRow24ScrollsRowsOneTo24Up) {
  LabelRows();
  Write("\x1b[24;1H\r\n");
  EXPECT_EQ(Cursor(), std::make_pair(24, 1));
  EXPECT_EQ(RowStart(1, 4), "r2..");
  EXPECT_EQ(RowStart(23, 4), "r24.");
  EXPECT_EQ(Row(24), std::string(80, '.'));
  EXPECT_EQ(RowStart(25, 4), "r25.");  // never scrolled
  Write("\r\n");
  EXPECT_EQ(RowStart(22, 4), "r24.");
  Write("\x1b[25;1H\r\nq");  // a line end on row 25 stays there
  EXPECT_EQ(RowStart(25, 4), "q25.");
}

TEST_F(ConsoleTest, EscEOnRowOneScrollsDownElsewhereMovesUp) {
  LabelRows();
  Write("\x1b[1;1H\x1b" "E");
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  EXPECT_EQ(Row(1), std::string(80, '.'));
  EXPECT_EQ(RowStart(2, 4), "r1..");
  EXPECT_EQ(RowStart(24, 4), "r23.");  // the old row 24 is gone
  EXPECT_EQ(RowStart(25, 4), "r25.");
  Write("\x1b[6;10H\x1b" "E");
  EXPECT_EQ(Cursor(), std::make_pair(5, 1));
}

TEST_F(ConsoleTest, TabMovesToTheNextTabColumnClearingWhatItPasses) {
  struct Case {
    int From, To;
  };
  const Case cases[] = {{1, 9}, {8, 9}, {9, 17}, {75, 81}};  // 81: past the last column
  for (const Case& c : cases) {
    Write("\x1b[3;1H" + std::string(80, 'x') + "\x1b[3;" + std::to_string(c.From) + "H\t");
    EXPECT_EQ(Cursor().second, c.To) << c.From;
    EXPECT_EQ(Row(3), std::string(c.From - 1, 'x') + std::string(c.To - c.From, '.') +
                          std::string(81 - c.To, 'x'));
  }
  // The label blanking of the menu: eight TABs from column 5 clear columns 5..64.
  Write("\x1b[4;1H" + std::string(80, 'x') + "\x1b[4;5H\t\t\t\t\t\t\t\t");
  EXPECT_EQ(Row(4), std::string(4, 'x') + std::string(60, '.') + std::string(16, 'x'));
}

TEST_F(ConsoleTest, DoubleByteCharactersTakeTwoCells) {
  Write("a\x82\xa0" "b");  // a, HIRAGANA A, b
  const TextCell* row = Console().Cells[0];
  EXPECT_EQ(row[1].Code, U'\u3042');
  EXPECT_EQ(row[1].Half, 1);
  EXPECT_EQ(row[2].Code, U'\u3042');
  EXPECT_EQ(row[2].Half, 2);
  EXPECT_EQ(row[3].Code, U'b');
  // Only one cell left on the line: the character starts the next one.
  Write("\x1b[2;80H\x88\x9f");
  EXPECT_EQ(Row(2).back(), '.');
  EXPECT_EQ(RowStart(3, 3), "##.");
  // Overwriting one half removes the whole character.
  Write("\x1b[3;2Hc");
  EXPECT_EQ(RowStart(3, 3), ".c.");
}

TEST_F(ConsoleTest, LeadByteAtTheEndOfAWritePairsWithTheNext) {
  Write("\x82");
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  Write("\xa0z");
  EXPECT_EQ(RowStart(1, 4), "##z.");
  EXPECT_EQ(Console().Cells[0][0].Code, U'\u3042');
  // A lead byte that is not followed by a trail byte is dropped.
  Write("\x1b[2;1H\x82\r\x82" "\x1b[mk");
  EXPECT_EQ(RowStart(2, 2), "k.");
}

TEST_F(ConsoleTest, SingleBytesUseCodePage932) {
  Write("\\~\xb1");
  EXPECT_EQ(Console().Cells[0][0].Code, U'\\');  // not the yen sign
  EXPECT_EQ(Console().Cells[0][1].Code, U'~');
  EXPECT_EQ(Console().Cells[0][2].Code, U'\uFF71');  // half-width katakana A
}

TEST(ConsoleHostOutputTest, OutsideTheTextLayerBytesGoToTheHostAsUtf8) {
  TestHost host{StillClock};
  MachineReset(&host);
  ConsoleReset();
  const std::string notFound = "file\xe3\x81\x8c\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\r\n";
  ASSERT_TRUE(ConsoleWriteBytes("file\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\r\n"));
  EXPECT_EQ(host.Stdout, notFound);
  // Escape sequences pass through as they are; the layer takes what lies
  // between the switches; a split character joins across writes.
  ASSERT_TRUE(ConsoleWriteBytes("\x1b[2Jx\x1b[1v" "abc\x1b[0vdef\x82"));
  ASSERT_TRUE(ConsoleWriteBytes("\xa0"));
  EXPECT_EQ(host.Stdout, notFound + "\x1b[2Jxdef\xe3\x81\x82");
  EXPECT_EQ(Console().Cells[0][0].Code, U'a');
  EXPECT_EQ(Console().Cells[0][2].Code, U'c');
  EXPECT_EQ(Console().Cells[0][3].Code, 0u);
  EXPECT_FALSE(Console().TextLayerActive);
}

TEST(ConsoleHostOutputTest, AFailedHostWriteIsReported) {
  TestHost host{StillClock};
  MachineReset(&host);
  ConsoleReset();
  host.FailStdout = true;
  EXPECT_FALSE(ConsoleWriteBytes("usage"));
  EXPECT_TRUE(ConsoleWriteBytes("\x1b[1vtext on the layer"));
  EXPECT_TRUE(ConsoleWriteBytes(""));
  EXPECT_FALSE(ConsoleWriteBytes("\x1b[0vback out"));
}

}  // namespace
