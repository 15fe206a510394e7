#include "platform/frontend/terminal_screen.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/host/compose.h"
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
    GraphicsReset();
    DrawReset();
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

TEST(TermCapsTest, FromTheTerminfoEntryOfTheType) {
  struct Case {
    const char* type;
    bool taken;
    int colours = 0;
    bool mouse = false;
    std::string moveTo = "";  // to row 3, column 5 (0-based 2, 4)
  } cases[] = {
      {"xterm-256color", true, 256, true, "\x1b[3;5H"},
      {"screen", true, 8, true, "\x1b[3;5H"},
      {"linux", true, 8, true, "\x1b[3;5H"},
      {"vt100", true, 0, false, "\x1b[3;5H"},  // its padding is not sent
      {"dumb", false},
      {"no-such-terminal", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TermCaps caps;
    std::string error;
    ASSERT_EQ(TermCapsLoad(c.type, caps, error), c.taken) << error;
    if (!c.taken) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(caps.colours, c.colours);
    EXPECT_EQ(!caps.mouseOn.empty(), c.mouse);
    EXPECT_EQ(caps.MoveTo(2, 4), c.moveTo);
    EXPECT_EQ(caps.ecmaSgr, c.colours >= 8);
  }
}

TEST_F(TermScreenTest, SmallTerminalShowsANoticeUntilItIsLargeEnough) {
  for (int r = 1; r <= 25; ++r) {
    Locate(r, 1);
    Print(std::string(39, 'x') + Sj(u8"漢") + std::string(39, 'y'));
  }
  CursorShow(true);
  Locate(20, 60);
  TermScreen screen;
  screen.Resize(10, 60);
  vt::Terminal small(10, 60);
  Show(screen, small);  // the little terminal fails on any position outside it
  // Centred: 33 and 50 columns wide in 60, rows 5 and 6 of 10.
  EXPECT_EQ(small.Row(5), std::string(13, ' ') + U8(u8"端末を 80 x 25 以上にしてください"));
  EXPECT_EQ(small.Row(6), "     The terminal is 60 x 10; the screen needs 80 x 25.");
  EXPECT_FALSE(small.cursorVisible());
  Locate(3, 1);
  Print("the machine goes on");
  EXPECT_EQ(Show(screen, small), "") << "nothing more while it is small";

  screen.Resize(25, 80);
  vt::Terminal term;
  Show(screen, term);  // the bytes after the notice paint everything
  EXPECT_TRUE(term.SameCells(Fresh()));
  EXPECT_EQ(term.Row(3).substr(0, 19), "the machine goes on");
  EXPECT_TRUE(term.cursorVisible());
}

TEST_F(TermScreenTest, GraphicsShowAsBackgroundsAndRulesAsUnderlines) {
  LineBoxFill(0, 32, 639, 47, 9);  // a blue band over row 3
  Line(0, 95, 639, 95, 8);         // a grey rule along the bottom of row 6
  Line(0, 112, 639, 112, 11);      // a magenta rule along the top of row 8
  Locate(3, 1);
  Print("band");
  Locate(6, 1);
  Print("ruled");
  Locate(4, 1);
  Color(0, 2);
  Print("REV");  // reversed red over the band-less ground
  static GraphicsCells g;
  GraphicsCellsCompute(g);
  struct Case {
    const char* name;
    TermCaps caps;
  };
  TermCaps eight, many = eight, underlines = eight;
  many.colours = 256;
  underlines.underlineColour = "\x1b[58:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d%;m";
  const Case cases[] = {{"eight colours", eight}, {"256 colours", many}, {"underline colours", underlines}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TermScreen screen(c.caps);
    vt::Terminal term;
    EXPECT_TRUE(term.Feed(screen.Render(M().text, &g))) << term.error();
    const int blue = c.caps.colours >= 256 ? 21 : 4, grey = c.caps.colours >= 256 ? 238 : 7;
    EXPECT_EQ(term.At(3, 1).bg, blue);
    EXPECT_EQ(term.At(3, 1).fg, 7);
    EXPECT_EQ(term.At(3, 80).bg, blue);
    EXPECT_EQ(term.At(2, 1).bg, 0);
    EXPECT_TRUE(term.At(6, 1).underline) << "under text";
    EXPECT_EQ(term.At(6, 1).fg, 7);
    EXPECT_EQ(term.At(6, 1).underlineRgb, c.caps.underlineColour.empty() ? -1 : 0x444444);
    EXPECT_TRUE(term.At(6, 40).underline) << "under a blank, in the rule's colour";
    EXPECT_EQ(term.At(6, 40).fg, grey);
    EXPECT_TRUE(term.At(7, 40).underline) << "a rule along the top of a row underlines the row above";
    EXPECT_EQ(term.At(7, 40).fg, c.caps.colours >= 256 ? 201 : 5);
    EXPECT_FALSE(term.At(8, 40).underline);
    EXPECT_EQ(term.At(4, 1).bg, 1) << "reversed: the letters' colour as the ground";
    EXPECT_EQ(term.At(4, 1).fg, 0);
  }
}

TEST_F(TermScreenTest, LayoutHoldsWhateverWidthTheTerminalGivesAmbiguousCharacters) {
  // A frame of double-byte ruled lines, single-byte PC-9801 pieces, Greek and
  // arrows between text that must stay in its columns.
  Locate(2, 1);
  Print(Sj(u8"┌──┐") + "ab" + Sj(u8"αβ→") + "cd");
  Locate(3, 1);
  PutRawBytes("\x96");
  Print("x" + Sj(u8"漢"));
  PutRawBytes("\x96\x95\x95");
  Print("yz");
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "ambiguous characters wide" : "ambiguous characters narrow");
    TermScreen screen;
    vt::Terminal term(25, 80, wide);
    Show(screen, term);
    EXPECT_EQ(term.At(2, 1).ch, U'┌');
    EXPECT_EQ(term.At(2, 3).ch, U'─');
    EXPECT_EQ(term.At(2, 7).ch, U'┐');
    EXPECT_EQ(term.At(2, 9).ch, U'a');
    EXPECT_EQ(term.At(2, 10).ch, U'b');
    EXPECT_EQ(term.At(2, 11).ch, U'α');
    EXPECT_EQ(term.At(2, 13).ch, U'β');
    EXPECT_EQ(term.At(2, 15).ch, U'→');
    EXPECT_EQ(term.At(2, 17).ch, U'c');
    EXPECT_EQ(term.At(2, 18).ch, U'd');
    EXPECT_EQ(term.At(3, 2).ch, U'x');
    EXPECT_EQ(term.At(3, 3).ch, U'漢');
    EXPECT_EQ(term.At(3, 8).ch, U'y');
    EXPECT_EQ(term.At(3, 9).ch, U'z');
    if (!wide) {
      EXPECT_EQ(term.At(2, 2).ch, U' ') << "the right cell of a narrow double-byte piece is blank";
      EXPECT_EQ(term.At(3, 1).ch, SjisSingleToUnicode(0x96));
    }
    // A change beside a wide-drawn piece keeps it where it was.
    Locate(2, 9);
    Print("AB");
    Show(screen, term);
    EXPECT_EQ(term.At(2, 7).ch, U'┐');
    EXPECT_EQ(term.At(2, 9).ch, U'A');
    EXPECT_EQ(term.At(2, 11).ch, U'α');
    Locate(2, 9);
    Print("ab");
  }
}

}  // namespace
