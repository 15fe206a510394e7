#include "dialog_fixture.h"

namespace dlgtest {
namespace {

using ui::BoxChar;

class WindowTest : public UiTest {};

TEST_F(WindowTest, RestackingAndClosingGiveTheScreenBackByteForByte) {
  Background();
  const std::string empty = Vram();
  Open(1, 5, 10, 12, 40, "one");
  ui::WindowPrint(1, "first window");
  Open(2, 8, 30, 16, 60, "two");
  ui::WindowPrint(1, "second window");
  const std::string twoOnTop = Vram();
  Open(3, 10, 5, 20, 70, "three");
  ui::WindowPrint(1, "third");
  ui::WindowClose(3);
  EXPECT_EQ(Vram(), twoOnTop);

  ui::WindowActivate(1);
  EXPECT_EQ(ui::WindowCurrent(), 1);
  EXPECT_EQ(Sj(5, 10, 12), "first window");
  // Window 1 now covers the start of window 2's text.
  EXPECT_EQ(Sj(8, 30, 13), std::string(11, ' ') + BoxChar(6) + " ");
  EXPECT_EQ(Attrs(8, 42, 2), "BB");  // and window 1 has the shadow
  ui::WindowActivate(2);
  EXPECT_EQ(Vram(), twoOnTop);

  ui::WindowActivate(1);
  ui::WindowClose(1);  // window 2 comes back on top with its shadow
  EXPECT_EQ(ui::WindowCurrent(), 2);
  ui::WindowClose(2);
  EXPECT_EQ(Vram(), empty);
  EXPECT_EQ(ui::WindowCurrent(), 0);
}

TEST_F(WindowTest, ClosingALowerWindowLeavesNoShadowBehind) {
  Background();
  Open(2, 14, 30, 20, 60);
  const std::string onlyTwo = Vram();
  Open(1, 5, 10, 12, 40);
  ui::WindowActivate(2);
  ui::WindowClose(1);  // not the top window
  EXPECT_EQ(ui::WindowCurrent(), 2);
  EXPECT_EQ(Vram(), onlyTwo);
}

TEST_F(WindowTest, ReopeningAnOpenHandleKeepsTheScreenSound) {
  Background();
  const std::string empty = Vram();
  Open(1, 5, 10, 12, 40);
  Open(2, 8, 30, 16, 60);
  Open(1, 6, 12, 10, 20);  // handle 1 again, now on top
  EXPECT_EQ(ui::WindowCount(), 2);
  EXPECT_EQ(ui::WindowCurrent(), 1);
  ui::WindowClose(0);
  EXPECT_EQ(Vram(), empty);
}

TEST_F(WindowTest, CloseAllClosesTopFirstAndLeavesNoCurrentWindow) {
  EXPECT_EQ(ui::WindowCurrent(), -1);
  Open(1, 5, 10, 10, 30);
  Open(2, 6, 12, 11, 32);
  Open(3, 7, 14, 12, 34);
  EXPECT_EQ(ui::WindowFreeHandle(), 4);
  ui::WindowClose(0);
  EXPECT_EQ(ui::WindowCurrent(), 0);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(ui::WindowFreeHandle(), 1);
}

TEST_F(WindowTest, OpenRefusesRectanglesOffTheScreen) {
  struct Case {
    int row1, col1, row2, col2;
    bool opens;
  } cases[] = {
      {2, 10, 10, 30, false},  // the frame would cover the menu bar
      {3, 10, 10, 80, false},  // the frame would leave the screen
      {3, 1, 10, 30, false},  {3, 10, 25, 30, false}, {3, 2, 24, 79, true},
      {10, 30, 3, 2, true},  // swapped corners are put in order
  };
  for (const Case& c : cases) {
    ui::WindowInit();
    Open(1, c.row1, c.col1, c.row2, c.col2);
    EXPECT_EQ(ui::WindowCurrent() == 1, c.opens) << c.row1 << "," << c.col1 << "," << c.row2 << "," << c.col2;
  }
}

TEST_F(WindowTest, OnlyTheTopWindowHasAShadowAndItStaysOnTheScreen) {
  // Shadow colour 16: reversed blue cells.
  Open(1, 5, 10, 10, 78);  // col2 78: a one-column right strip
  EXPECT_EQ(Attrs(6, 80, 1), "B");
  EXPECT_EQ(Attrs(12, 11, 70), std::string(70, 'B'));
  EXPECT_EQ(Attrs(12, 10, 1), "w");
  ui::WindowClose(1);
  Open(1, 5, 10, 24, 79);  // col2 79 and row2 24: no shadow at all
  EXPECT_EQ(Attrs(6, 80, 1), "W");  // the frame, reversed white, not the shadow
  ui::WindowClose(1);

  Open(1, 5, 10, 10, 30);
  EXPECT_EQ(Attrs(6, 32, 2), "BB");
  Open(2, 14, 40, 18, 60);
  EXPECT_EQ(Attrs(6, 32, 2), "ww") << "window 1 lost its shadow to the new top";
  EXPECT_EQ(Attrs(15, 62, 2), "BB");
  ui::WindowActivate(1);
  EXPECT_EQ(Attrs(6, 32, 2), "BB");
  EXPECT_EQ(Attrs(15, 62, 2), "ww");
}

TEST_F(WindowTest, TitlesAreCentredOrCutToTheWidth) {
  struct Case {
    int width;
    std::string title;
    int col;  // first cell of the title text (after its leading blank)
    std::string shown;
  } cases[] = {
      {20, "Hello", 10 + 7, "Hello"},                 // blank, title, blank from col1 + 6
      {14, "ABCDEFGHIJKLM", 11, "ABCDEFGHIJKLM"},     // the closing blank is cut
      {10, "ABCDEFGHIJKL", 11, "ABCDEFGHI"},          // blank + nine bytes
      {6, "あいう", 11, "あい"},                      // a cut kanji lead becomes a blank
  };
  for (const Case& c : cases) {
    ui::WindowInit();
    platform::Cls();
    Open(1, 5, 10, 10, 10 + c.width - 1, c.title);
    EXPECT_EQ(Sj(4, c.col - 1, 1), " ") << c.title;
    EXPECT_EQ(Sj(4, c.col, static_cast<int>(c.shown.size())), c.shown) << c.title;
  }
}

TEST_F(WindowTest, PrintModesPlaceAndWrapText) {
  struct Case {
    int mode;
    int width;
    int startCol;
    std::string text;
    std::vector<std::string> rows;  // the interior rows 1.. from column 1, width cells
    int cursorRow, cursorCol;
  } cases[] = {
      {1, 10, 1, "abc", {"abc       "}, 2, 1},
      // A double-byte character that would be cut is left out whole.
      {1, 10, 1, "abcdefghi漢", {"abcdefghi "}, 2, 1},
      {-1, 10, 3, "abc", {"  abc     "}, 1, 6},
      {-1, 10, 9, "abcdef", {"        ab"}, 1, 11},
      {2, 10, 1, "abcdefghijklm", {"abcdefghij", "klm       "}, 3, 1},
      {-2, 10, 1, "abcdefghijklm", {"abcdefghij", "klm       "}, 2, 4},
      {2, 10, 4, "abc", {"   abc    "}, 2, 4},
      // Word wrap breaks after the last blank that fits.
      {3, 10, 1, "abc defghijk", {"abc       ", "defghijk  "}, 3, 1},
      {3, 10, 1, "abcdefghijkl", {"abcdefghij", "kl        "}, 3, 1},
      {-3, 10, 1, "ab cd   efghijk", {"ab cd     ", "efghijk   "}, 2, 8},
      {4, 20, 1, "abcde", {"      abcde         "}, 2, 1},
      {4, 5, 1, "abcdefg", {"abcde"}, 2, 1},
  };
  for (const Case& c : cases) {
    ui::WindowInit();
    platform::Cls();
    Open(1, 5, 10, 9, 10 + c.width - 1);
    ui::WindowLocate(1, c.startCol);
    ui::WindowPrint(c.mode, c.text);
    for (size_t r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(Sj(5 + static_cast<int>(r), 10, c.width), c.rows[r]) << "mode " << c.mode << " " << c.text;
    const ui::WindowRecord& w = ui::WindowTable()[1];
    EXPECT_EQ(w.cursorRow, c.cursorRow) << "mode " << c.mode << " " << c.text;
    EXPECT_EQ(w.cursorCol, c.cursorCol) << "mode " << c.mode << " " << c.text;
  }
}

TEST_F(WindowTest, CentredPrintRoundsHalvesToEven) {
  Open(1, 5, 10, 9, 29);  // width 20 at col1 10: a 5-byte text from column 16
  ui::WindowPrint(4, "abcde");
  EXPECT_EQ(Sj(5, 16, 5), "abcde");
  EXPECT_EQ(Sj(5, 15, 1), " ");
  ui::WindowClose(1);
  Open(1, 5, 11, 9, 30);  // 17.5 rounds to 18
  ui::WindowPrint(4, "abcde");
  EXPECT_EQ(Sj(5, 18, 5), "abcde");
}

TEST_F(WindowTest, PrintingPastTheLastRowScrollsTheInteriorOnly) {
  Open(1, 5, 10, 7, 19);
  ui::WindowPrint(1, "one");
  ui::WindowPrint(1, "two");
  ui::WindowPrint(1, "three");
  ui::WindowPrint(1, "four");
  // Mode 1 goes to the next line after the last row too.
  EXPECT_EQ(Sj(5, 10, 5), "three");
  EXPECT_EQ(Sj(6, 10, 5), "four ");
  EXPECT_EQ(Sj(7, 10, 5), "     ");
  EXPECT_EQ(Sj(4, 9, 1), BoxChar(1));  // the frame did not move
  EXPECT_EQ(ui::WindowTable()[1].cursorRow, 3);
}

TEST_F(WindowTest, AWideCharacterInAOneColumnWindowIsDropped) {
  Open(1, 5, 10, 9, 10);
  ui::WindowPrint(2, "a漢b");
  EXPECT_EQ(Sj(5, 10, 1), "a");
  EXPECT_EQ(Sj(6, 10, 1), "b");
}

// FDh-FFh are characters of one byte: a cut after one keeps it, and a lead
// byte before a byte that cannot trail it is a character of its own.
TEST_F(WindowTest, CutsTreatBytesThatStartNoCharacterAsSingleBytes) {
  Open(1, 5, 10, 9, 12);
  ui::WindowPrint(1, "ab\xFD\x41\x42");
  EXPECT_EQ(Sj(5, 10, 3), "ab\xFD");
  ui::WindowPrint(1, "ab\x88 x");
  EXPECT_EQ(Sj(6, 10, 3), "ab\x88");
}

TEST_F(WindowTest, WindowOperationsShowThePointerAgain) {
  ui::MouseHide();  // as a program that hid it
  Open(1, 5, 10, 10, 30);
  EXPECT_NE(ui::MouseShown(), 0);
  ui::MouseHide();
  ui::WindowPrint(1, "x");
  EXPECT_NE(ui::MouseShown(), 0);
  ui::MouseHide();
  ui::WindowClose(1);
  EXPECT_NE(ui::MouseShown(), 0);
  EXPECT_EQ(platform::M().mouse.showLevel, 0) << "shown once, not stacked";
}

TEST_F(WindowTest, BorderStringsCarryFrameAndMarks) {
  std::string pc98, ascii = "+-+| |+-++-+";
  for (int n = 1; n <= 12; ++n) pc98 += BoxChar(n);
  EXPECT_EQ(ui::WindowBorderString(8), pc98 + "ST");
  EXPECT_EQ(ui::WindowBorderString(-16), ascii + "ST");
  EXPECT_EQ(ui::WindowBorderString(0), std::string(12, ' ') + "ST");
  std::string marked = pc98;
  marked[0] = BoxChar(13)[0];
  marked[1] = BoxChar(16)[0];
  marked[8] = BoxChar(14)[0];
  EXPECT_EQ(ui::WindowBorderString(-(1 + 2 + 4 + 8)), marked + "ST");
}

TEST_F(WindowTest, SeparatorBoxAndAtFollowTheFrame) {
  Open(1, 5, 10, 10, 19);
  ui::WindowSeparator(2);
  EXPECT_EQ(Sj(6, 9, 12), BoxChar(10) + std::string(10, BoxChar(11)[0]) + BoxChar(12));
  ui::WindowBox(3, 2, 5, 6);
  EXPECT_EQ(Sj(7, 11, 5), BoxChar(1) + BoxChar(2) + BoxChar(2) + BoxChar(2) + BoxChar(3));
  Open(2, 12, 40, 14, 50);
  EXPECT_EQ(ui::WindowAt(4, 9), 1);   // frame corners count
  EXPECT_EQ(ui::WindowAt(15, 51), 2);
  EXPECT_EQ(ui::WindowAt(15, 52), 0);
}

}  // namespace
}  // namespace dlgtest
