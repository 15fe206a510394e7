#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fep.h"
#include "platform/host/dump.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "ui/screen.h"

namespace {

using platform::Sj;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::MachineCreatePrivate();
    ui::ScreenModuleReset();
  }

  // The Shift-JIS bytes of row r from column c on, n cells.
  static std::string Cells(int r, int c, int n) {
    std::string s;
    for (int col = c; col < c + n; ++col) {
      const uint16_t w = platform::TextCharWord(r, col);
      if ((w >> 8) == 0) {
        s += static_cast<char>(w & 0xFF);
      } else if ((w & 0x80) == 0) {
        const uint16_t sj = platform::SjisFromVramWord(w);
        s += static_cast<char>(sj >> 8);
        s += static_cast<char>(sj & 0xFF);
      } else {
        s += "]";  // right half: shows where it stands
      }
    }
    return s;
  }

  static void PutAt(int r, int c, const std::string& sjis) {
    platform::Locate(r, c);
    platform::Print(sjis);
  }

  static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
};

TEST_F(ScreenTest, BoxCharTableHoldsTheFramePiecesInOrder) {
  ui::ScreenConstantsInit();
  const std::string all = ui::BoxChar(0);
  ASSERT_EQ(all.size(), 32u);
  EXPECT_EQ(Bytes(all.substr(0, 12)), (std::vector<uint8_t>{0x98, 0x95, 0x99, 0x96, 0x20, 0x96, 0x9A, 0x95,
                                                               0x9B, 0x93, 0x95, 0x92}));
  EXPECT_EQ(ui::BoxChar(15), "*");
  EXPECT_EQ(ui::BoxChar(17), "\x1E");
  EXPECT_EQ(all.substr(20), "+-+| |+-++-+");
  EXPECT_EQ(ui::BoxChar(33), "");
}

TEST_F(ScreenTest, TextColorSetMapsPairsByTheColourFlags) {
  struct Case {
    int flags, f, b, fg, bg;
  };
  const Case cases[] = {
      {1, 14, 12, 0, 6},  // reversed yellow
      {1, 2, 3, 0, 3},    // reversed magenta
      {1, 8, 12, 0, 0},
      {1, 7, 0, 7, 0},
      {1, 9, 0, 0, 1},    // bright foreground: reversed in f - 8
      {1, 5, 4, 0, 4},
      {0, 12, 3, 3, 0},   // without flag bit 1 a bright foreground on a background swaps
      {0, 15, 0, 0, 7},
      {2, 5, 3, 5, 3},    // flag bit 2: as given
  };
  for (const Case& c : cases) {
    ui::Screen().colorFlags = c.flags;
    ui::TextColorSet(c.f, c.b);
    EXPECT_EQ(platform::ColorFg(), c.fg) << "flags " << c.flags << " (" << c.f << "," << c.b << ")";
    EXPECT_EQ(platform::ColorBg(), c.bg) << "flags " << c.flags << " (" << c.f << "," << c.b << ")";
  }
}

TEST_F(ScreenTest, VramRectColorWritesTheAttributeOfEveryCell) {
  struct Case {
    int colour;
    uint8_t attr;
  };
  const Case cases[] = {{0, 0x01}, {1, 0x21}, {2, 0x81}, {4, 0x41}, {7, 0xE1},
                        {8, 0x05}, {16, 0x25}, {7 * 16, 0xE5}, {6 * 16, 0xC5}};
  for (const Case& c : cases) {
    ui::VramRectColor(3, 5, 4, 7, c.colour);
    for (int r = 3; r <= 4; ++r)
      for (int col = 5; col <= 7; ++col) EXPECT_EQ(platform::TextAttr(r, col), c.attr) << "colour " << c.colour;
    EXPECT_EQ(platform::TextAttr(3, 8), 0xE1);  // outside untouched
  }
}

TEST_F(ScreenTest, SavedRectangleOfOneCellIsTenBytes) {
  PutAt(5, 10, "A");
  const uint8_t attr = platform::TextAttr(5, 10);
  std::string buf;
  ui::BoxSave(5, 10, 5, 10, buf);
  EXPECT_EQ(Bytes(buf), (std::vector<uint8_t>{0, 0, 0, 0, 'A', attr, ' ', ' ', ' ', ' '}));
}

TEST_F(ScreenTest, SavedRectangleFormatWithKanjiCutAtBothEdges) {
  // "漢" in columns 10-11, "字" in 14-15; the rectangle is columns 11 to 14.
  PutAt(5, 10, Sj(u8"漢ab字"));
  platform::Color(0, 2);  // second row reversed red
  PutAt(6, 11, "wxyz");
  std::string buf;
  ui::BoxSave(5, 11, 6, 14, buf);
  ASSERT_EQ(buf.size(), static_cast<size_t>((2 * 4 + 4) * 2 + 4));
  const uint16_t kan = platform::VramWordFromSjis(0x8A, 0xBF);  // 漢
  const uint16_t ji = platform::VramWordFromSjis(0x8E, 0x9A);   // 字
  const uint8_t a5 = platform::TextAttr(5, 11), a6 = platform::TextAttr(6, 11);
  ASSERT_EQ(a5 & 1, 1);
  const std::vector<uint8_t> expected = {
      3, 1,
      // row 5: lead slot holds the cut kanji's first pair, its second pair the first cell
      uint8_t(kan & 0xFF), uint8_t(a5 & 0xFE), uint8_t(kan >> 8), 0, 'a', a5, 'b', a5,
      uint8_t(ji & 0xFF), uint8_t(a5 & 0xFE), uint8_t(ji >> 8), 0,  // last cell's pair, then the trail slot
      // row 6: nothing cut
      0, 0, 'w', a6, 'x', a6, 'y', a6, 'z', a6, ' ', ' ',
      ' ', ' '};
  EXPECT_EQ(Bytes(buf), expected);
}

TEST_F(ScreenTest, RestoreBringsCutKanjiBackWhole) {
  struct Case {
    const char8_t* text;
    int textCol, c1, c2;  // rectangle on row 5
    int restoreCol;       // on row 12
    const char8_t* shown;  // row 12 from restoreCol - 1, 6 cells
  };
  const Case cases[] = {
      {u8"漢ab", 10, 11, 13, 31, u8"漢]ab  "},     // right half in the first column: one column left
      {u8"ab漢", 10, 10, 12, 31, u8" ab漢] "},     // left half in the last column: one column right
      {u8"a漢b", 10, 10, 13, 31, u8" a漢]b "},     // whole kanji inside
      {u8"漢字", 10, 11, 12, 31, u8"漢]字]  "},     // both edges cut
  };
  for (const Case& c : cases) {
    platform::MachineCreatePrivate();
    PutAt(5, c.textCol, Sj(c.text));
    std::string buf;
    ui::BoxSave(5, c.c1, 5, c.c2, buf);
    ui::BoxRestore(12, c.restoreCol, buf);
    std::string shown = platform::Sj(c.shown);
    EXPECT_EQ(Cells(12, c.restoreCol - 1, 6), shown) << reinterpret_cast<const char*>(c.text);
  }
}

TEST_F(ScreenTest, RestoreOverTheHalfOfAKanjiRemovesItsOtherHalf) {
  PutAt(5, 1, "abc");
  std::string buf;
  ui::BoxSave(5, 1, 5, 3, buf);
  PutAt(8, 9, Sj(u8"漢字"));  // 9-10, 11-12
  ui::BoxRestore(8, 10, buf);    // lands on the right half of 漢 and the left half of 字
  EXPECT_EQ(Cells(8, 9, 4), " abc");
  EXPECT_EQ(Cells(8, 13, 1), " ");
}

TEST_F(ScreenTest, SaveAndRestoreGiveBackTheScreenByteForByte) {
  platform::Color(0, 4);
  PutAt(3, 5, Sj(u8"ＱＥＶ 農業簿記"));
  platform::Color(6, 0);
  PutAt(4, 5, Sj(u8"x漢y"));
  platform::Color(0, 0);  // a kanji in black: its pair's attribute byte is zero
  PutAt(4, 9, Sj(u8"字z"));
  ASSERT_EQ(platform::TextAttr(4, 9), 0x01);
  std::vector<uint8_t> before;
  for (uint32_t off = 0; off < 0x4000; ++off) before.push_back(platform::TextVramPeek(off));
  std::string buf;
  ui::BoxSave(3, 5, 4, 20, buf);
  platform::Color(7, 0);
  platform::Cls();
  ui::BoxRestore(3, 5, buf);
  for (uint32_t off = 0; off < 0x4000; ++off) {
    const uint32_t cell = (off & 0x1FFF) / 2;
    if (cell / 80 < 2 || cell / 80 > 3 || cell % 80 < 4 || cell % 80 > 19) continue;
    if (off & 1 && off >= 0x2000) continue;  // unused attribute byte
    ASSERT_EQ(platform::TextVramPeek(off), before[off]) << "offset " << off;
  }
}

TEST_F(ScreenTest, RectangleRoutinesRefuseCellsOffTheScreen) {
  PutAt(5, 5, "abc");
  std::string buf = "untouched";
  ui::BoxSave(0, 5, 5, 7, buf);
  ui::BoxSave(5, 5, 5, 81, buf);
  EXPECT_EQ(buf, "untouched");
  ui::BoxBlank(5, 5, 26, 7);
  EXPECT_EQ(Cells(5, 5, 3), "abc");
  ui::BoxSave(5, 5, 5, 7, buf);
  ui::BoxRestore(26, 1, buf);
  ui::BoxRestore(1, 0, buf);
  ui::BoxBlank(5, 5, 5, 7);
  EXPECT_EQ(Cells(5, 5, 3), "   ");
}

TEST_F(ScreenTest, BoxDrawFramesOnlyBoxesOfThreeByThreeBelowRowOne) {
  ui::BoxDraw(1, 1, 4, 10, 7, 0, "", 1);
  ui::BoxDraw(5, 1, 6, 10, 7, 0, "", 1);
  ui::BoxDraw(5, 1, 8, 2, 7, 0, "", 1);
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(Cells(r, 1, 10), std::string(10, ' ')) << r;

  PutAt(11, 3, "zzz");
  ui::BoxDraw(10, 2, 12, 6, 7, 0, "", -1);
  EXPECT_EQ(Bytes(Cells(10, 2, 5)), (std::vector<uint8_t>{0x98, 0x95, 0x95, 0x95, 0x99}));
  EXPECT_EQ(Bytes(Cells(11, 2, 5)), (std::vector<uint8_t>{0x96, ' ', ' ', ' ', 0x96}));
  EXPECT_EQ(Bytes(Cells(12, 2, 5)), (std::vector<uint8_t>{0x9A, 0x95, 0x95, 0x95, 0x9B}));
  EXPECT_EQ(platform::CursorRow(), 11);
  EXPECT_EQ(platform::CursorCol(), 3);

  // Without fill the inside stays; an ASCII border string is taken as given.
  PutAt(15, 3, "zzz");
  ui::BoxDraw(14, 2, 16, 6, 7, 0, ui::BoxChar(0).substr(20, 9), 0);
  EXPECT_EQ(Cells(14, 2, 5), "+---+");
  EXPECT_EQ(Cells(15, 2, 5), "|zzz|");
  EXPECT_EQ(Cells(16, 2, 5), "+---+");
}

TEST_F(ScreenTest, RawTextPutWritesSingleByteCodes) {
  PutAt(5, 9, Sj(u8"漢"));  // 9-10
  platform::Color(0, 5);
  platform::Locate(5, 10);
  ui::RawTextPut("\x98\x95\x99");
  EXPECT_EQ(Bytes(Cells(5, 9, 4)), (std::vector<uint8_t>{' ', 0x98, 0x95, 0x99}));
  for (int c = 10; c <= 12; ++c) EXPECT_EQ(platform::TextAttr(5, c), platform::CurrentAttr());
  EXPECT_EQ(platform::CursorCol(), 13);
}

// Near column 80 the codes are clipped: nothing wraps onto the next row, and
// at row 25 nothing scrolls the screen over the menu bar.
TEST_F(ScreenTest, RawTextPutClipsAtColumn80) {
  struct Case {
    const char* name;
    int row, col;
  } const cases[] = {{"row 24", 24, 78}, {"row 25", 25, 78}, {"last cell", 25, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::MachineCreatePrivate();
    ui::ScreenModuleReset();
    PutAt(1, 1, "MENU");
    PutAt(c.row, 1, "left");
    if (c.row < 25) PutAt(c.row + 1, 1, "below");
    platform::Locate(c.row, c.col);
    ui::RawTextPut("\x98\x95\x95\x95\x99");
    const int n = 80 - c.col + 1;
    EXPECT_EQ(Bytes(Cells(c.row, c.col, n)), Bytes(std::string("\x98\x95\x95", size_t(n))));
    EXPECT_EQ(Cells(1, 1, 4), "MENU");
    EXPECT_EQ(Cells(c.row, 1, 4), "left");
    if (c.row < 25) {
      EXPECT_EQ(Cells(c.row + 1, 1, 5), "below");
    }
    EXPECT_EQ(platform::CursorRow(), c.row);
  }
}

TEST_F(ScreenTest, BoxScrollMovesLinesAndColoursTheFreedOnes) {
  for (int r = 3; r <= 6; ++r)
    PutAt(r, 1, std::string(1, char('a' + r - 3)) + std::string(3, char('A' + r - 3)) + ".");
  ui::BoxScroll(6, 2, 3, 4, 1, 1);  // corners swapped: the same rectangle
  EXPECT_EQ(Cells(3, 1, 5), "aBBB.");
  EXPECT_EQ(Cells(4, 1, 5), "bCCC.");
  EXPECT_EQ(Cells(5, 1, 5), "cDDD.");
  EXPECT_EQ(Cells(6, 1, 5), "d   .");
  EXPECT_EQ(platform::TextAttr(6, 2), 0x25);
  EXPECT_EQ(platform::TextAttr(6, 5), 0xE1);

  ui::BoxScroll(3, 2, 6, 4, -2, 0);
  EXPECT_EQ(Cells(3, 1, 5), "a   .");
  EXPECT_EQ(Cells(4, 1, 5), "b   .");
  EXPECT_EQ(Cells(5, 1, 5), "cBBB.");
  EXPECT_EQ(Cells(6, 1, 5), "dCCC.");
  EXPECT_EQ(platform::TextAttr(3, 3), 0x01);

  ui::BoxScroll(1, 2, 6, 4, 0, 2);  // row 1 is the menu bar's
  EXPECT_EQ(Cells(5, 1, 5), "cBBB.");
  ui::BoxScroll(3, 2, 6, 4, 9, 2);  // more lines than the height: all freed
  for (int r = 3; r <= 6; ++r) EXPECT_EQ(Cells(r, 2, 3), "   ");
}

TEST_F(ScreenTest, ShiftKeyTestMasks) {
  struct Case {
    uint8_t bits;
    std::vector<int> down;  // n that read -1
  };
  const Case cases[] = {
      {platform::kShiftShift, {0, 1}},
      {platform::kShiftCtrl, {2}},
      {platform::kShiftGrph, {3}},
      {platform::kShiftKana, {4, 8}},
      {platform::kShiftCaps, {6}},
      {0x1F, {0, 1, 2, 3, 4, 6, 8}},  // every key the BIOS reports
  };
  for (const Case& c : cases) {
    platform::ShiftSet(0xFF, false);
    platform::ShiftSet(c.bits, true);
    for (int n = 0; n < 16; ++n) {
      const bool down = std::find(c.down.begin(), c.down.end(), n) != c.down.end();
      EXPECT_EQ(ui::ShiftKeyTest(n), down ? -1 : 0) << "bits " << int(c.bits) << " n " << n;
    }
    EXPECT_EQ(ui::ShiftKeyTest(16 + 3), ui::ShiftKeyTest(3));
  }
}

TEST_F(ScreenTest, KeyLetterReadMapsKeyPositions) {
  EXPECT_EQ(ui::KeyLetterRead(), 0);
  struct Case {
    uint8_t scan;
    int letter;
  };
  const Case cases[] = {{0x10, 'Q'}, {0x19, 'P'}, {0x1C, 0}, {0x1D, 'A'}, {0x25, 'L'}, {0x29, 'Z'},
                        {0x2F, 'M'}, {0x01, 0},   {0x40, '-'}, {0x41, 0}, {0x42, '7'}, {0x4E, '0'},
                        {0x4D, '='}, {0x62, 0}};
  for (const Case& c : cases) {
    platform::KeyPush(c.scan, 'x');
    EXPECT_EQ(ui::KeyLetterRead(), c.letter) << std::hex << int(c.scan);
    EXPECT_FALSE(platform::KeyWaiting());
  }
  platform::KeyPush(0x10, 'q');
  EXPECT_EQ(ui::AltLetter(), "Q");
  EXPECT_EQ(ui::AltLetter(), "");
}

TEST_F(ScreenTest, SjisByteClassWalksFromTheStart) {
  const std::string t = "ab" + Sj(u8"漢") + "\xB1";  // letters, kanji, half-width katakana
  EXPECT_EQ(ui::SjisByteClass(t, 0), 0);
  EXPECT_EQ(ui::SjisByteClass(t, 2), -1);
  EXPECT_EQ(ui::SjisByteClass(t, 3), 1);
  EXPECT_EQ(ui::SjisByteClass(t, 4), 2);
  EXPECT_EQ(ui::SjisByteClass(t, 5), -1);
  EXPECT_EQ(ui::SjisByteClass(t, 6), 0);
  EXPECT_EQ(ui::SjisByteClass("ab" + Sj(u8"漢"), 5), 0);
  // A trail byte that looks like a lead byte is still a trail byte.
  const std::string t2 = Sj(u8"ア") + "\x81";  // 83 41, then a lone lead byte
  EXPECT_EQ(ui::SjisByteClass("\x83\x81" "a", 2), 2);
  EXPECT_EQ(ui::SjisByteClass(t2, 3), 1);
}

TEST_F(ScreenTest, DeviceExistsOpensAndCloses) {
  EXPECT_EQ(ui::DeviceExists("MS$KANJI"), -1);
  EXPECT_EQ(ui::DeviceExists("NUL"), -1);
  EXPECT_EQ(ui::DeviceExists("ATOKF%%%"), 0);
  EXPECT_EQ(ui::DeviceExists("NOWHERE.TXT"), 0);
  platform::FepPresentSet(false);
  EXPECT_EQ(ui::DeviceExists("MS$KANJI"), 0);
}

class MouseLayerTest : public ScreenTest {};

TEST_F(MouseLayerTest, WithoutADriverNothingHappens) {
  EXPECT_EQ(ui::MousePresent(), 0);
  ui::MouseShow();
  EXPECT_EQ(ui::MouseShown(), 0);
  EXPECT_EQ(platform::M().mouse.showLevel, -1);
  int row = 7, col = 8, left = 0, right = 0;
  platform::MouseButton(0, true);
  ui::MouseRead(row, col, left, right);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(col, 8);
  EXPECT_EQ(left, 0);
  platform::Locate(3, 3);
  platform::Print("x");
  ui::MouseModeSet(-1);  // no driver: the screen stays
  EXPECT_EQ(platform::TextCharWord(3, 3), 'x');
}

TEST_F(MouseLayerTest, ShowAndHideReachTheDriverOncePerChange) {
  platform::MouseAttach(true);
  ui::MouseReset();
  ui::MouseShow();
  EXPECT_EQ(platform::M().mouse.showLevel, 0);
  ui::MouseHide();
  ui::MouseHide();
  EXPECT_EQ(platform::M().mouse.showLevel, -1);
  ui::MouseShow();
  EXPECT_EQ(platform::M().mouse.showLevel, 0);
  ui::MouseShow();
  EXPECT_EQ(platform::M().mouse.showLevel, 0);
  EXPECT_EQ(ui::MouseShown(), -1);
}

TEST_F(MouseLayerTest, TextModeWorksInCells) {
  platform::MouseAttach(true);
  ui::MouseReset();
  platform::Print("junk");
  ui::MouseModeSet(-1);
  EXPECT_EQ(platform::TextCharWord(1, 1), 0x20);  // text mode clears the screen
  struct Case {
    int x, y, row, col;
  };
  for (const Case& c : {Case{639, 399, 25, 80}, Case{0, 0, 1, 1}, Case{8, 16, 2, 2}, Case{7, 15, 1, 1}}) {
    platform::MouseMoveTo(c.x, c.y);
    int row = 0, col = 0, left = 0, right = 0;
    ui::MouseRead(row, col, left, right);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(col, c.col);
  }
  ui::MouseMove(3, 10);
  EXPECT_EQ(platform::M().mouse.x, 72);
  EXPECT_EQ(platform::M().mouse.y, 32);

  platform::MouseButton(0, true);
  platform::MouseButton(0, false);
  int row = 0, col = 0, left = 0, right = 0;
  ui::MouseRead(row, col, left, right);
  EXPECT_EQ(left, -1);  // a quick click is still seen once
  left = 0;
  ui::MouseRead(row, col, left, right);
  EXPECT_EQ(left, 0);
  int button = 0;
  ui::MousePressInfo(button, row, col, left, right);
  EXPECT_EQ(button, 1);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 10);

  ui::MouseRangeSet(2, 2, 10, 20);
  EXPECT_EQ(platform::M().mouse.minX, 8);
  EXPECT_EQ(platform::M().mouse.maxX, 152);
  EXPECT_EQ(platform::M().mouse.minY, 16);
  EXPECT_EQ(platform::M().mouse.maxY, 144);

  ui::MouseModeSet(0);  // pixel coordinates
  platform::MouseMoveTo(100, 50);
  ui::MouseRead(row, col, left, right);
  EXPECT_EQ(row, 50);
  EXPECT_EQ(col, 100);
}

class FepTest : public ScreenTest {};

TEST_F(FepTest, WithoutAnInterfaceEveryCommandIsIgnored) {
  platform::FepPresentSet(false);
  for (const char* c : {"ON", "SAVE", "ON", "LOAD", "OFF", "SAVE2", "LOAD2"}) ui::FepControl(c);
  EXPECT_EQ(ui::FepType(), "");
  EXPECT_EQ(platform::M().fep.switches, 0u);
  EXPECT_FALSE(platform::FepOn());
}

TEST_F(FepTest, SlotsRememberWhetherTheFrontEndWasOn) {
  struct Step {
    const char* command;
    bool onAfter;
    int slot1, slot2;
  };
  const std::vector<std::vector<Step>> runs = {
      {{"LOAD", false, -1, -1}},  // a load before any save does nothing
      {{"SAVE", false, -1, -1}, {"ON", true, -1, -1}, {"LOAD", true, -1, -1}},  // load never switches off
      {{"ON", true, -1, -1}, {"SAVE", true, 1, -1}, {"OFF", false, 1, -1}, {"LOAD", true, 1, -1}},
      {{"ON", true, -1, -1}, {"SAVE2", true, -1, 1}, {"OFF", false, -1, 1}, {"LOAD", false, -1, 1},
       {"LOAD2", true, -1, 1}},
      {{"ON", true, -1, -1}, {"on", true, -1, -1}, {"OFF ", true, -1, -1}},  // compared exactly
  };
  for (const auto& run : runs) {
    platform::MachineCreatePrivate();
    ui::ScreenModuleReset();
    EXPECT_EQ(ui::FepSlot(1), 0);
    for (const Step& s : run) {
      ui::FepControl(s.command);
      EXPECT_EQ(platform::FepOn(), s.onAfter) << s.command;
      EXPECT_EQ(ui::FepSlot(1), s.slot1) << s.command;
      EXPECT_EQ(ui::FepSlot(2), s.slot2) << s.command;
    }
    EXPECT_EQ(ui::FepType(), "MS$KANJI");
  }
}

TEST_F(FepTest, AtokInterfacePassesItsRegisterValues) {
  platform::FepPresentSet(false);
  std::vector<uint16_t> calls;
  uint16_t answer = 0x6600;
  ui::FepAtokInterruptSet([&](uint16_t ax) {
    calls.push_back(ax);
    return answer;
  });
  ui::FepControl("SAVE");
  EXPECT_EQ(ui::FepType(), "ATOK6");
  EXPECT_EQ(ui::FepSlot(1), -1);
  ui::FepControl("LOAD");
  EXPECT_EQ(calls, (std::vector<uint16_t>{0x6600}));
  answer = 0x6601;
  ui::FepControl("SAVE2");
  EXPECT_EQ(ui::FepSlot(2), 1);
  calls.clear();
  ui::FepControl("LOAD2");
  ui::FepControl("OFF");
  EXPECT_EQ(calls, (std::vector<uint16_t>{0x6600, 0x6601, 0x0B00}));
}

}  // namespace
