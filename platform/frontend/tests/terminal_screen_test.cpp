#include "platform/frontend/terminal_screen.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/host/dump.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "vt.h"

using namespace platform;

namespace {

class TermScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineCreatePrivate();
    CursorShow(false);
  }
  // Renders into the terminal; fails the test on anything it does not expect.
  std::string Show(TermScreen& screen, vt::Terminal& term) {
    std::string bytes = screen.Render(M().text);
    EXPECT_TRUE(term.Feed(bytes)) << term.error();
    return bytes;
  }
  // What a fresh terminal shows after one full paint of the machine now.
  vt::Terminal Fresh(int rows = 25, int cols = 80) {
    TermScreen screen;
    screen.Resize(rows, cols);
    vt::Terminal term(rows, cols);
    Show(screen, term);
    return term;
  }
};

TEST_F(TermScreenTest, ShowsTextColoursAndWideCharacters) {
  Locate(2, 3);
  Color(6, 0);
  Print(Sj(u8"ＱＥＶ 農業簿記"));
  Locate(3, 1);
  Color(0, 2);  // reversed red
  Print("Rev");
  Color(7, 0);
  PutRawBytes("\x98\x95\x99");  // frame pieces
  TermScreen screen;
  vt::Terminal term;
  Show(screen, term);
  EXPECT_EQ(term.Row(2), U8(u8"  ＱＥＶ 農業簿記"));
  EXPECT_EQ(term.Row(2), TermRowText(M().text, 2));
  EXPECT_EQ(term.At(2, 3).fg, 3);  // machine yellow (6) is ANSI 3
  EXPECT_TRUE(term.At(2, 4).cont);
  EXPECT_EQ(term.At(3, 1).fg, 0);
  EXPECT_EQ(term.At(3, 1).bg, 1);  // red ground, black letters
  EXPECT_EQ(term.At(3, 4).ch, SjisSingleToUnicode(0x98));
  for (int c = 1; c <= 80; ++c) EXPECT_FALSE(TermIsWide(term.At(3, c).ch)) << c;
}

TEST_F(TermScreenTest, ScreenContentNeverControlsTheTerminal) {
  // Every byte value in single-byte cells, broken double-width halves, and
  // the secret attribute.
  for (int i = 0; i < 256; ++i) TextCellSet(1 + i / 80, 1 + i % 80, uint16_t(i), 0xE1);
  TextCellSet(5, 1, 0x2130, 0xE1);           // a left half alone
  TextCellSet(5, 3, 0x21B0, 0xE1);           // a right half alone
  TextCellSet(5, 80, VramWordFromSjis(0x88, 0x9F), 0xE1);  // a left half in the last column
  TextCellSet(6, 1, 'S', 0xE0);              // secret
  TextCellSet(7, 1, 0x7F30, 0xE1);           // a word that is no character
  TextCellSet(7, 2, 0x7FB0, 0xE1);
  TermScreen screen;
  vt::Terminal term;
  std::string bytes = Show(screen, term);
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = bytes[i];
    EXPECT_FALSE(b < 0x20 && b != 0x1B) << "byte " << int(b) << " at " << i;
    EXPECT_NE(b, 0x7F);
  }
  EXPECT_EQ(term.At(6, 1).ch, U' ');
  EXPECT_EQ(term.At(5, 1).ch, U'?');
  EXPECT_EQ(term.At(5, 3).ch, U' ');
}

TEST_F(TermScreenTest, SendsOnlyWhatChanged) {
  Locate(1, 1);
  Color(5, 0);
  Print(Sj(u8" ファイル  編集  表示  終了"));
  for (int r = 3; r <= 23; ++r) {
    Locate(r, 2);
    Color(r % 8, 0);
    Print(Sj(u8"科目コード 現金 普通預金 売掛金 1,234,567 ") + std::to_string(r));
  }
  TermScreen screen;
  vt::Terminal term;
  std::string full = Show(screen, term);
  EXPECT_LT(full.size(), 4096u);
  EXPECT_EQ(Show(screen, term), "");  // nothing changed, nothing sent

  CursorShow(true);
  Locate(24, 10);
  Print("A");
  std::string typed = Show(screen, term);
  EXPECT_LT(typed.size(), 64u) << typed;
  EXPECT_TRUE(term.cursorVisible());
  EXPECT_EQ(term.cursorRow(), 24);
  EXPECT_EQ(term.cursorCol(), 11);
  Locate(24, 11);
  Print(Sj(u8"漢"));
  EXPECT_LT(Show(screen, term).size(), 64u);
  EXPECT_TRUE(term.SameCells(Fresh()));
}

TEST_F(TermScreenTest, DifferencesAddUpToTheScreen) {
  // Random writes of every kind; after each render the terminal must look
  // exactly as a fresh full paint of the same machine.
  std::mt19937 rng(1234);
  const std::string pieces[] = {Sj(u8"漢字"), "ab", Sj(u8"ｱｲ"), "\x95\x96", Sj(u8"全角ＡＢ"), " ", Sj(u8"─│")};
  TermScreen screen;
  vt::Terminal term;
  Show(screen, term);
  for (int step = 0; step < 300; ++step) {
    int kind = int(rng() % 10);
    int row = 1 + int(rng() % 25), col = 1 + int(rng() % 80);
    if (kind < 6) {
      Locate(row, col);
      Color(int(rng() % 8), int(rng() % 3) == 0 ? 1 + int(rng() % 7) : 0);
      Print(pieces[rng() % std::size(pieces)]);
    } else if (kind < 8) {
      TextCellSet(row, col, uint16_t(rng() & 0xFFFF), uint8_t(rng() & 0xFF));
    } else if (kind == 8) {
      ViewPrint(1 + int(rng() % 10), 15 + int(rng() % 11));
      Locate(CursorRow(), 1);
      PrintLine(Sj(u8"行送り"));
      ViewPrintReset();
    } else {
      CursorShow(rng() % 2);
    }
    if (rng() % 3 == 0) continue;  // several changes between two pictures
    Show(screen, term);
    ASSERT_TRUE(term.SameCells(Fresh())) << "step " << step;
  }
}

TEST_F(TermScreenTest, SmallTerminalGetsNothingOutsideIt) {
  for (int r = 1; r <= 25; ++r) {
    Locate(r, 1);
    Print(std::string(39, 'x') + Sj(u8"漢") + std::string(39, 'y'));
  }
  CursorShow(true);
  Locate(20, 60);
  TermScreen screen;
  screen.Resize(10, 40);
  vt::Terminal term(10, 40);
  Show(screen, term);  // the little terminal fails on any position outside it
  EXPECT_EQ(term.Row(1), std::string(39, 'x'));  // the cut wide character shows blank
  EXPECT_FALSE(term.cursorVisible());
}

}  // namespace
