// NURBAL as a user starts it: the command line, the glyphs it takes from
// the font ROM, the screen it leaves and the banner and messages it prints.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/console.h"
#include "platform/fontrom.h"
#include "platform/graphics.h"
#include "platform/memory.h"
#include "platform/session.h"
#include "saver/cats.h"
#include "saver/glyphs.h"
#include "saver/program.h"
#include "saver/sprite.h"
#include "saver/tests/saver_fixture.h"

namespace saver {
namespace {

const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

const char8_t kBanner[] = u8"ポロテカ ver 1.0";
const char8_t kUsage[] = u8"  つかいかた: NURBAL [-R<繰り返し回数(1～10000)>] <文字列(16文字以内)>";
const char8_t kMemory[] = u8"  空きメモリが足りないみたい。";

class Program : public savertest::SaverTest {
 protected:
  // A fresh start of NURBAL.EXE with the arguments: what main returns.
  int RunSaver(const std::vector<std::string>& args, const std::string& script) {
    ProgramRestart();
    std::strcpy(platform::M().session.programName, "NURBAL.EXE");
    return RunMain(SaverMain, "NURBAL", args, script);
  }
  static std::string Text(int row) {
    std::string s = qevtest::Row(row);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

TEST_F(Program, CommandLine) {
  enum Result { kRan, kUsageMessage };
  struct Case {
    const char* what;
    std::vector<std::string> args;
    Result result;
    int repeat = 0;
    int characters = 0;
  };
  const Case cases[] = {
      {"a text", {"ABC"}, kRan, 0, 3},
      {"-R1", {"-R1", "A"}, kRan, 1, 1},
      {"the switch after the text", {"A", "-R10000"}, kRan, 10000, 1},
      {"lower case", {"-r7", "A"}, kRan, 7, 1},
      {"digits up to the first that is not", {"-R5x", "A"}, kRan, 5, 1},
      {"16 characters", {"ABCDEFGHIJKLMNOP"}, kRan, 0, 16},
      {"full-width characters", {U8(u8"コーヒータイム")}, kRan, 0, 7},
      {"the last text counts", {"ABCDEFGHIJKLMNOPQ", "AB"}, kRan, 0, 2},
      {"no argument", {}, kUsageMessage},
      {"an empty text", {""}, kUsageMessage},
      {"a switch and no text", {"-R3"}, kUsageMessage},
      {"17 characters", {"ABCDEFGHIJKLMNOPQ"}, kUsageMessage},
      {"the last of several texts is too long", {"AB", "ABCDEFGHIJKLMNOPQ"}, kUsageMessage},
      {"-R0", {"-R0", "A"}, kUsageMessage},
      {"-R10001", {"-R10001", "A"}, kUsageMessage},
      {"-R alone", {"-R", "A"}, kUsageMessage},
      {"a dash alone", {"-", "A"}, kUsageMessage},
      {"another letter", {"-S5", "A"}, kUsageMessage},
      {"a bad switch before a good one", {"-Q", "-R2", "A"}, kUsageMessage},
      {"a full-width R is no R", {U8(u8"-Ｒ5"), "A"}, kUsageMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Z held after a while ends a saver that runs without end.
    EXPECT_EQ(RunSaver(c.args, "wait 500 key-down z wait 100 key-up z"), 0);
    const bool ran = PatternsRegistered() == 64;
    EXPECT_EQ(ran, c.result == kRan);
    EXPECT_EQ(Text(2), U8(kBanner));
    EXPECT_EQ(Text(4), c.result == kRan ? "" : U8(kUsage));
    if (c.result == kRan) {
      EXPECT_EQ(Saver().repeat, c.repeat);
      EXPECT_EQ(Saver().characters, c.characters);
    }
  }
}

TEST_F(Program, BannerAndMessagesInTheirColours) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char8_t* message;
    uint32_t dosBudget = platform::kDosMemoryParagraphs;
  };
  const Case cases[] = {
      {"a run to its end", {"-R1", "A"}, nullptr},
      {"usage", {}, kUsage},
      {"no memory for the patterns", {"A"}, kMemory, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRestart();
    platform::DosMemoryBudgetSet(c.dosBudget);
    std::strcpy(platform::M().session.programName, "NURBAL.EXE");
    EXPECT_EQ(RunMain(SaverMain, "NURBAL", c.args, "wait 60000"), 0);
    platform::DosMemoryBudgetSet(platform::kDosMemoryParagraphs);
    // CR LF in green, the title green, the rest white.
    EXPECT_EQ(Text(1), "");
    EXPECT_EQ(Text(2), U8(kBanner));
    EXPECT_EQ(qevtest::AttrCells(2, 1, 16), "ggggggggwwwwwwww");
    EXPECT_EQ(Text(3), "");
    EXPECT_EQ(Text(4), c.message ? U8(c.message) : "");
    if (c.message) {
      EXPECT_EQ(qevtest::AttrCells(4, 1, 2), "ww");
    }
    EXPECT_EQ(Text(5), "");
    // The cursor stands on the line after the blank one.
    EXPECT_EQ(Text(6), "");
    EXPECT_EQ(platform::ConsoleAttr(), 0xE1);
  }
}

TEST_F(Program, TheScreenItLeaves) {
  // Page 1 as a user had it comes back; page 0 is cleared and the graphics
  // screen off.
  auto dot = [](int page, int x, int y, int colour) {
    for (int plane = 0; plane < platform::kGraphicsPlanes; ++plane)
      if (colour >> plane & 1)
        platform::GraphicsPlane(page, plane)[y * platform::kGraphicsPitch + x / 8] |= uint8_t(0x80 >> (x % 8));
  };
  dot(1, 300, 200, 5);
  dot(1, 0, 399, 12);
  dot(0, 10, 10, 3);
  uint16_t emsFree = 0, emsTotal = 0;
  platform::EmmPageCounts(emsFree, emsTotal);
  std::strcpy(platform::M().session.programName, "NURBAL.EXE");
  EXPECT_EQ(RunMain(SaverMain, "NURBAL", {"-R1", "AB"}, "wait 60000"), 0);
  EXPECT_EQ(qevtest::RawDot(1, 300, 200), 5);
  EXPECT_EQ(qevtest::RawDot(1, 0, 399), 12);
  EXPECT_EQ(qevtest::DotsOutside(1, 0, 0, 1, 1), 2);
  EXPECT_EQ(qevtest::DotsOutside(0, 0, 0, 1, 1), 0);
  EXPECT_FALSE(platform::GraphicsDisplayOn());
  // Expanded memory outlives the program: its pages are given back.
  uint16_t emsFreeAfter = 0;
  platform::EmmPageCounts(emsFreeAfter, emsTotal);
  EXPECT_EQ(emsFreeAfter, emsFree);
}

// ---- Glyphs, from a font file of our own ----

class Glyph : public savertest::SaverTest {
 protected:
  void SetUp() override {
    SaverTest::SetUp();
    // 'A' (rows 0, 0x81, 0x42, ...) and 亜 (JIS 3021; row r is r, FFh - r).
    std::string a = "0041:", kanji = "4E9C:";
    for (int r = 0; r < 16; ++r) {
      a += Hex(uint8_t(r * 0x11 ^ 0x80 * (r & 1)));
      kanji += Hex(uint8_t(r)) + Hex(uint8_t(0xFF - r));
    }
    path_ = (dir_ / "font.hex").string();
    std::ofstream(path_) << a << "\n" << kanji << "\n";
    platform::FontRomPathSet(path_);
  }
  void TearDown() override {
    platform::FontRomPathSet("");
    SaverTest::TearDown();
  }
  static std::string Hex(uint8_t b) {
    const char* d = "0123456789ABCDEF";
    return {d[b >> 4], d[b & 15]};
  }
  // Slot s as 16 rows of '#' and '.'.
  static std::vector<std::string> Art(int slot) {
    std::vector<std::string> rows(16, std::string(16, '.'));
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y)
        if (Glyphs()[x][y][slot]) rows[size_t(y)][size_t(x)] = '#';
    return rows;
  }
  std::string path_;
};

TEST_F(Glyph, HalfWidthKanjiAndBlanks) {
  // A, 亜, a full-width space, a pair that is no JIS character, then a lone
  // lead byte that is dropped.
  ASSERT_EQ(TextGlyphsBuild(std::string("A") + "\x88\x9F" + "\x81\x40" + "\x81\x7F" + "\x88"), 4);
  const std::vector<std::string> a = Art(0), kanji = Art(1);
  uint8_t rom[32];
  ASSERT_EQ(platform::FontRomRead(0x2941, rom), 16);
  for (int y = 0; y < 16; ++y) {
    SCOPED_TRACE(y);
    std::string expected = "....";
    for (int bit = 7; bit >= 0; --bit) expected += rom[y] >> bit & 1 ? '#' : '.';
    EXPECT_EQ(a[size_t(y)], expected + "....");
  }
  EXPECT_EQ(a[1], "....#..#...#....");  // 91h
  EXPECT_EQ(kanji[0], "........########");
  EXPECT_EQ(kanji[3], "......########..");   // 03h, FCh
  EXPECT_EQ(kanji[15], "....########....");  // 0Fh, F0h
  EXPECT_EQ(Art(2), std::vector<std::string>(16, std::string(16, '.')));
  EXPECT_EQ(Art(3), std::vector<std::string>(16, std::string(16, '.')));
}

TEST_F(Glyph, SeventeenCharactersAreTooMany) {
  EXPECT_EQ(TextGlyphsBuild("ABCDEFGHIJKLMNOP"), 16);
  EXPECT_EQ(TextGlyphsBuild("ABCDEFGHIJKLMNOPQ"), -1);
  EXPECT_EQ(TextGlyphsBuild(std::string(16, 'A') + "\x88\x9F"), -1);
  EXPECT_EQ(TextGlyphsBuild(""), 0);
  EXPECT_EQ(TextGlyphsBuild("\x88"), 0);
  EXPECT_EQ(TextGlyphsBuild("ABCDEFGHIJKLMNOP\x88"), 16);
}

}  // namespace
}  // namespace saver
