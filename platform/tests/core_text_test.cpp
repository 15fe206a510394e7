/*
 * Checks the text screen as memory: printed Shift-JIS bytes become character words and attributes
 * in 25 rows of 80 cells, which the tests read back raw, as host text or as a dump. Cursor,
 * current colour and view window are shared state that Print starts from, so Locate, Color and
 * ViewPrint have to come before the output they affect. Kanji take two cells, and many cases are
 * about keeping those pairs whole at edges and overwrites.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/host/dump.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace platform {
namespace {

class TextOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineCreatePrivate();
    SessionReset();
  }
  static std::string Row(int r) {
    std::string s = TextRowUtf8(r);
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // empty.
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

TEST_F(TextOutput, PowerOnScreenIsBlankWhiteAndVramLayoutIsTheHardwares) {
  EXPECT_EQ(TextCharWord(1, 1), 0x0020);
  EXPECT_EQ(TextAttr(25, 80), 0xE1);
  Locate(3, 5);
  Print("A");
  // Character word of (3,5) at (2*160 + 4*2), attribute 2000h further on.
  EXPECT_EQ(TextVramPeek(2 * 160 + 4 * 2), 'A');
  EXPECT_EQ(TextVramPeek(2 * 160 + 4 * 2 + 1), 0);
  EXPECT_EQ(TextVramPeek(0x2000 + 2 * 160 + 4 * 2), 0xE1);
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(CursorCol(), 6);
}

TEST_F(TextOutput, KanjiFillsTwoCellsWithTheHardwareWords) {
  Locate(2, 1);
  Print("亜");  // Shift-JIS 889Fh, JIS 3021h
  // The cell byte 21h goes high and the row byte 30h less 20h goes low, giving 2110h; the right
  // half adds 80h to make 2190h.
  EXPECT_EQ(TextCharWord(2, 1), 0x2110);
  EXPECT_EQ(TextCharWord(2, 2), 0x2190);
  EXPECT_EQ(CursorCol(), 3);
  EXPECT_EQ(SjisFromVramWord(0x2110), 0x889F);
  EXPECT_EQ(SjisFromVramWord(0x2190), 0x889F);
  EXPECT_EQ(SjisFromVramWord(0x0041), 0);
  // Two bytes for the kanji and one blank: plain literals here hold Shift-JIS, while the u8 ones
  // hold UTF-8.
  EXPECT_EQ(TextRowSjis(2).substr(0, 3), std::string("亜 "));
}

TEST_F(TextOutput, DeferredWrapOnTheLastCellOfTheLastRowDoesNotScroll) {
  Locate(1, 1);
  Print("top");
  Locate(25, 1);
  // The eightieth character leaves the cursor on column 80 with the wrap pending; wrapping at once
  // would scroll row 1 away.
  Print(std::string(80, 'x'));
  EXPECT_EQ(Row(1), "top");
  EXPECT_EQ(Row(25), std::string(80, 'x'));
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorCol(), 80);
  Print("y");  // only now the screen moves up
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(24), std::string(80, 'x'));
  EXPECT_EQ(Row(25), "y");
}

TEST_F(TextOutput, LineEndAfterAFullRowMovesDownOnce) {
  Locate(3, 1);
  // The pending wrap and the line end make one move, to row 4 and not 5.
  PrintLine(std::string(80, 'a'));
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorCol(), 1);
  // CR LF, a lone LF and a lone CR each end one line.
  Print("b\r\nc\nd\re");
  EXPECT_EQ(Row(4), "b");
  EXPECT_EQ(Row(5), "c");
  EXPECT_EQ(Row(6), "d");
  EXPECT_EQ(Row(7), "e");
}

TEST_F(TextOutput, KanjiThatWouldStartInColumn80WrapsFirst) {
  Locate(5, 79);
  Print("a漢");
  // Half a kanji cannot stand in column 80, so that cell stays blank.
  EXPECT_EQ(TextCharWord(5, 80), 0x0020);
  EXPECT_EQ(Row(6), U8(u8"漢"));
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorCol(), 3);
  Locate(7, 79);
  Print("漢");  // fills 79-80 exactly: wrap deferred
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorCol(), 80);
  Print("b");
  EXPECT_EQ(Row(8), "b");
}

TEST_F(TextOutput, OverwritingHalfAKanjiBlanksItsOtherHalf) {
  Locate(2, 1);
  Print("漢字");
  Locate(2, 2);
  Print("a");  // right half of 漢
  // Both words of a kanji carry its code, so a half left behind would still read as the whole
  // character.
  EXPECT_EQ(TextCharWord(2, 1), 0x0020);
  EXPECT_EQ(Row(2), U8(u8" a字"));
  Locate(2, 4);
  Print("b");  // right half of 字
  EXPECT_EQ(Row(2), U8(u8" a b"));
  Locate(3, 1);
  Print("漢字");
  Locate(3, 2);
  Print("字");  // straddles both: each loses its other half
  EXPECT_EQ(TextCharWord(3, 1), 0x0020);
  EXPECT_EQ(TextCharWord(3, 4), 0x0020);
  EXPECT_EQ(Row(3), U8(u8" 字"));
}

TEST_F(TextOutput, ScrollingStaysInsideTheViewWindow) {
  Locate(1, 1);
  Print("menu");
  Locate(10, 1);
  Print("status");
  ViewPrint(3, 5);
  EXPECT_EQ(CursorRow(), 3);
  Color(0, 4);  // the freed row takes the current colour
  PrintLine("one");
  PrintLine("two");
  PrintLine("three");
  Print("four");
  EXPECT_EQ(Row(1), "menu");
  EXPECT_EQ(Row(3), "two");
  EXPECT_EQ(Row(4), "three");
  EXPECT_EQ(Row(5), "four");
  EXPECT_EQ(Row(6), "");
  EXPECT_EQ(Row(10), "status");
  // Nothing was printed in column 80, so its reversed green can only come from the scroll.
  EXPECT_EQ(TextAttr(5, 80), kAttrVisible | kAttrReverse | kAttrGreen);
  Cls();
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(1), "menu");
  EXPECT_EQ(CursorRow(), 3);
  ViewPrintReset();
  EXPECT_THROW(ViewPrint(5, 3), BasicError);
}

TEST_F(TextOutput, ColourPairsGiveTheirAttributes) {
  // The foreground number shifted left by 5 gives the colour bits, plus 1 for visible: 6 gives C0h
  // + 1 = C1h. Black on a colour takes the background's bits and adds 4 for reverse: 5 gives A0h +
  // 5 = A5h.
  struct Case {
    int fg, bg;
    uint8_t attr;
  } const cases[] = {
      {7, 0, 0xE1},  // white
      {1, 0, 0x21},  // blue
      {2, 0, 0x41},  // red
      {4, 0, 0x81},  // green
      {6, 0, 0xC1},  // yellow
      {0, 0, 0x01},  // black on black: still visible bit
      {0, 7, 0xE5},  // reversed white
      {0, 5, 0xA5},  // reversed cyan
      {6, 3, 0xC1},  // both set: foreground wins
  };
  for (const Case& c : cases) {
    Color(c.fg, c.bg);
    EXPECT_EQ(CurrentAttr(), c.attr) << c.fg << "," << c.bg;
    Locate(1, 1);
    Print("x");
    EXPECT_EQ(TextAttr(1, 1), c.attr);
  }
}

TEST_F(TextOutput, ControlBytesAndLoneLeadBytesAreStoredAsCodes) {
  Locate(4, 1);
  Print(std::string("\x1C\x01\x07", 3));
  EXPECT_EQ(TextCharWord(4, 1), 0x001C);
  EXPECT_EQ(TextCharWord(4, 2), 0x0001);
  EXPECT_EQ(TextCharWord(4, 3), 0x0007);
  EXPECT_EQ(BeepCount(), 0u);
  Locate(5, 1);
  Print("\x95");  // a lead byte at the end: one graphic cell
  PutRawBytes("\x98\x95\x99");  // would be a kanji through Print
  EXPECT_EQ(TextRowSjis(5).substr(0, 4), "\x95\x98\x95\x99");
  EXPECT_EQ(Row(5), U8(u8"─┌─┐"));
  EXPECT_EQ(CursorCol(), 5);
  Locate(6, 1);
  Print("\xFA\x40|");  // no JIS code: a geta mark over the same two cells
  EXPECT_EQ(Row(6), U8(u8"〓|"));
}

TEST_F(TextOutput, BadPositionsRaiseIllegalFunctionCall) {
  // Each pair is one step outside rows 1 to 25 or columns 1 to 80.
  for (auto [r, c] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    try {
      Locate(r, c);
      ADD_FAILURE() << r << "," << c;
    } catch (const BasicError& e) {
      EXPECT_EQ(e.number(), kErrIllegalFunction);
    }
  }
}

TEST_F(TextOutput, WritesBumpTheTextSequenceAndBeepsCount) {
  uint32_t seq = M().session.textSeq;
  Print("a");
  EXPECT_GT(M().session.textSeq, seq);
  seq = M().session.textSeq;
  TextCellSet(1, 1, 0x41, 0xE1);
  EXPECT_GT(M().session.textSeq, seq);
  Beep();
  Beep();
  EXPECT_EQ(BeepCount(), 2u);
}

TEST_F(TextOutput, DumpShowsTextAndAttributesCellForCell) {
  Locate(1, 1);
  Color(0, 6);
  Print(" 科目 ");
  Color(2, 0);
  Print("x");
  std::string dump = TextScreenDump(true);
  std::string first = dump.substr(0, dump.find('\n'));
  EXPECT_EQ(first, U8(u8" 科目 x") + std::string(73, ' '));
  // Capitals mean reversed. The text fills 1 + 2 + 2 + 1 = 6 cells and the x one, which leaves 73
  // of 80.
  EXPECT_EQ(TextRowAttrs(1), "YYYYYYr" + std::string(73, 'w'));
  size_t lines = 0;
  for (char ch : dump) lines += ch == '\n';
  EXPECT_EQ(lines, 50u);
  EXPECT_EQ(TextCellsUtf8(1, 2, 4), U8(u8"科目"));
  // Attribute 00h lacks the visible bit, which the dump shows as a dot.
  TextCellSet(2, 1, 0x20, 0x00);
  EXPECT_EQ(TextRowAttrs(2)[0], '.');
}

}  // namespace
}  // namespace platform
