// The font module as a program uses it: registering font files through DOS
// (each with its FontError), loading a set, selecting, measuring and
// drawing text. The fonts are tiny ones made by bdf2fon's writer, so every
// width and dot is known by hand.
#include "chart/font.h"

#include <gtest/gtest.h>

#include <fstream>

#include "chart/glyph.h"
#include "chart/tests/font_samples.h"
#include "platform/draw.h"
#include "platform/errors.h"
#include "platform/fontrom.h"
#include "platform/graphics.h"
#include "testing/screen.h"
#include "testing/temp_dir.h"

namespace chart {
namespace {

using namespace samples;
using qevtest::Art;
using qevtest::DotsOutside;
using Rows = std::vector<std::string>;

class FontTest : public qevtest::DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    platform::GraphicsReset();
    platform::DrawReset();
    Write("TINY.FON", Fon({{TinyBdf(), 10}, {TinyBdf(), 12}}));
  }
  void TearDown() override {
    platform::FontRomPathSet("");
    DriveTest::TearDown();
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Host(name), std::ios::binary) << bytes;
  }
  static int Registered() {
    int r, l;
    FontCountGet(r, l);
    return r;
  }
  static int Loaded() {
    int r, l;
    FontCountGet(r, l);
    return l;
  }
};

TEST_F(FontTest, RegisteringFilesAndTheirErrors) {
  std::string bad24 = Fon({{TinyBdf(), 10}});
  bad24[24] = 0x41;
  std::string secondBad = Fon({{TinyBdf(), 10}, {TinyBdf(), 12}});
  Put16(secondBad, FontAt(secondBad, 1) + 88, 0);
  std::string huge = Fon({{TinyBdf(), 10}});
  huge.resize((1 << 20) + 1, '\0');
  Write("BAD24.FON", bad24);
  Write("SECOND.FON", secondBad);
  Write("HUGE.FON", huge);
  struct Case {
    const char* file;
    int result, error, registered;
  };
  const Case cases[] = {
      {"C:\\NONE.FON", 0, 1, 0},  {"C:\\BAD24.FON", 0, 5, 0}, {"C:\\HUGE.FON", 0, 5, 0},
      {"C:\\SECOND.FON", 1, 5, 1}, {"C:\\TINY.FON", 2, 0, 3},  {"c:\\tiny.fon", 2, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(FontRegister(c.file), c.result);
    EXPECT_EQ(FontError(), c.error);
    EXPECT_EQ(Registered(), c.registered);
  }
  FontInfo info;
  RegisteredFontInfoGet(2, info);  // the first of TINY.FON
  EXPECT_EQ(FontError(), 0);
  EXPECT_EQ(info.number, 2);
  EXPECT_EQ(info.faceName, "Tiny");
  EXPECT_EQ(info.fileName, "C:\\TINY.FON");  // kept whole, for loading
  EXPECT_EQ(info.points, 10);
  EXPECT_EQ(info.pixelHeight, 4);
  EXPECT_EQ(info.ascent, 3);
  EXPECT_EQ(info.maximumWidth, 10);
  for (int n : {0, -1, 6}) {
    SCOPED_TRACE(n);
    RegisteredFontInfoGet(n, info);
    EXPECT_EQ(FontError(), 11);
  }
}

TEST_F(FontTest, RoomInTheTables) {
  int reg, loaded;
  FontCapacityGet(reg, loaded);
  EXPECT_EQ(reg, 10);
  EXPECT_EQ(loaded, 10);
  FontCapacitySet(0, 5);
  EXPECT_EQ(FontError(), 6);
  FontCapacitySet(1, 1);
  EXPECT_EQ(FontError(), 0);
  EXPECT_EQ(FontRegister("C:\\TINY.FON"), 1);
  EXPECT_EQ(FontError(), 7);
  // Clearing keeps the room: room for one stops the next file at error 7.
  FontRegistryClear();
  EXPECT_EQ(Registered(), 0);
  EXPECT_EQ(FontRegister("C:\\TINY.FON"), 1);
  EXPECT_EQ(FontError(), 7);
  EXPECT_EQ(FontRegisterMemory(BuiltinFontAddress()), 0);
  EXPECT_EQ(FontError(), 7);
  EXPECT_EQ(FontLoad("N1"), 1);
  EXPECT_EQ(FontLoad("N1"), 1);  // the loaded-font table is full
  EXPECT_EQ(FontError(), 7);
  FontCapacitySet(2, 3);
  FontCapacityGet(reg, loaded);
  EXPECT_EQ(reg, 2);
  EXPECT_EQ(loaded, 3);
  EXPECT_EQ(Registered(), 0);
  EXPECT_EQ(Loaded(), 0);
  EXPECT_EQ(FontLoad("N1"), 0);
  EXPECT_EQ(FontError(), 8);
}

TEST_F(FontTest, MemoryFonts) {
  EXPECT_EQ(FontRegisterMemory(BuiltinFontAddress()), 1);
  EXPECT_EQ(FontError(), 0);
  std::string vector = Fon({{TinyBdf(), 10}});
  const size_t at = FontAt(vector, 0);
  std::vector<uint8_t> font(vector.begin() + ptrdiff_t(at), vector.begin() + ptrdiff_t(at + U16(vector, at + 2)));
  font[66] = 1;
  EXPECT_EQ(FontRegisterMemory(font), 0);
  EXPECT_EQ(FontError(), 10);
  font[66] = 0;
  font[88] = 0;  // no rows
  EXPECT_EQ(FontRegisterMemory(font), 0);
  EXPECT_EQ(FontError(), 5);
  font[88] = 4;
  EXPECT_EQ(FontRegisterMemory(std::span(font).first(200)), 0);  // shorter than its size
  EXPECT_EQ(FontError(), 5);
  EXPECT_EQ(FontRegister("C:\\TINY.FON"), 2);
  EXPECT_EQ(FontLoad("R/N2"), 2);  // "R": the first memory font
  FontInfo info;
  FontInfoGet(info);
  EXPECT_EQ(info.faceName, "ROM");
  EXPECT_EQ(info.fileName, "");
  EXPECT_EQ(info.points, 8);
  EXPECT_EQ(info.number, 1);
  EXPECT_EQ(FontTextWidth("AB"), 16);
}

TEST_F(FontTest, LoadingASetOfFonts) {
  ASSERT_EQ(FontRegister("C:\\TINY.FON"), 2);
  // Font 1 goes to slot 3 as well, without reading the file a second time.
  platform::FaultInject("DosOpen", 3, platform::kErrDeviceIo);
  EXPECT_EQ(FontLoad("N1/N2/N3"), 3);
  EXPECT_EQ(FontError(), 3);
  platform::FaultClear();
  FontInfo info;
  const int points[] = {10, 12, 10};
  for (int slot = 1; slot <= 3; ++slot) {
    SCOPED_TRACE(slot);
    FontSelect(slot);
    FontInfoGet(info);
    EXPECT_EQ(info.number, slot);
    EXPECT_EQ(info.points, points[slot - 1]);
  }
  struct Case {
    const char* spec;
    int loaded, error, firstPoints;
  };
  const Case cases[] = {
      {"N2", 1, 0, 12},         {"S12", 1, 0, 12},          {"S12 M84", 1, 3, 10},  // 96x48: none, font 1
      {"S11 B", 1, 0, 10},      {"N1/", 1, 0, 10},          {"/N1", 2, 0, 10},      // an empty spec: font 1
      {"Q/N2", 2, 2, 10},       {"S12 TTINY", 1, 0, 12},    {"TOther", 1, 3, 10},
      {"N1/N2/N1/N2/N1/N2/N1/N2/N1/N2/N1", 10, 0, 10},  // the table's room
      {"TTINY S12", 1, 3, 10},  // the name runs to the next "/"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(FontLoad(c.spec), c.loaded);
    EXPECT_EQ(FontError(), c.error);
    FontInfoGet(info);
    EXPECT_EQ(info.number, 1);
    EXPECT_EQ(info.points, c.firstPoints);
    FontCapacitySet(10, 10);
    ASSERT_EQ(FontRegister("C:\\TINY.FON"), 2);
  }
}

TEST_F(FontTest, LoadingReadsTheFileAgain) {
  ASSERT_EQ(FontRegister("C:\\TINY.FON"), 2);
  EXPECT_EQ(FontRegisterMemory(BuiltinFontAddress()), 1);
  // The file changed since: the fonts before it in the set stay.
  Write("TINY.FON", Fon({{TinyBdf(), 11}, {TinyBdf(), 12}}));
  EXPECT_EQ(FontLoad("N3/N1/N2"), 1);
  EXPECT_EQ(FontError(), 5);
  std::remove(Host("TINY.FON").c_str());
  EXPECT_EQ(FontLoad("N1"), 0);
  EXPECT_EQ(FontError(), platform::kErrFileNotFound);
  FontSelect(1);
  EXPECT_EQ(FontError(), 8);
  EXPECT_EQ(FontTextWidth("A"), -1);
  EXPECT_EQ(FontError(), 8);
}

TEST_F(FontTest, SelectWrapsAround) {
  ASSERT_EQ(FontRegister("C:\\TINY.FON"), 2);
  ASSERT_EQ(FontRegisterMemory(BuiltinFontAddress()), 1);
  ASSERT_EQ(FontLoad("N1/N2/N3"), 3);
  struct Case {
    int n, slot;
  };
  for (const Case& c : {Case{5, 2}, {0, 1}, {-3, 1}, {3, 3}, {4, 1}, {7, 1}, {2, 2}}) {
    SCOPED_TRACE(c.n);
    FontSelect(c.n);
    FontInfo info;
    FontInfoGet(info);
    EXPECT_EQ(info.number, c.slot);
  }
}

TEST_F(FontTest, WidthsOfText) {
  ASSERT_EQ(FontRegister("C:\\TINY.FON"), 2);
  ASSERT_EQ(FontLoad("N1/N2"), 2);
  struct Case {
    const char* text;
    int width;
  };
  const Case cases[] = {
      {"", 0},
      {"AB", 13},
      {"A漢B", 23},      // a double-byte character is the point size wide
      {"Z\x1F\xA1", 9},  // codes outside 20h-43h take the default (the blank: 3)
      {"\x81", 3},       // a lead byte alone at the end is one single-byte code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FontTextWidth(c.text), c.width);
  }
  FontSelect(2);
  EXPECT_EQ(FontTextWidth("漢字"), 24);
}

TEST_F(FontTest, TranslationOnlyForFontsThatAskForIt) {
  std::vector<Glyph> glyphs = TinyGlyphs();
  glyphs.push_back({0x70, {"#####", "#...#", "#####", "#...."}});
  bdf2fon::FonOptions o = TinyOptions();
  o.last = 0xFF;
  o.charset = 0;
  Write("LATIN.FON", Fon({{Bdf(3, 1, glyphs), 10}}, o));
  o.charset = 128;
  Write("JAPAN.FON", Fon({{Bdf(3, 1, glyphs), 10}}, o));
  ASSERT_EQ(FontRegister("C:\\LATIN.FON"), 1);
  ASSERT_EQ(FontRegister("C:\\JAPAN.FON"), 1);
  ASSERT_EQ(FontLoad("N1/N2"), 2);
  EXPECT_EQ(FontTextWidth("\x9E"), 3);  // off at start: 9Eh itself, a blank
  FontTranslateModeSet(1);
  EXPECT_EQ(FontTextWidth("\x9E"), 3);
  FontTranslateModeSet(2);
  EXPECT_EQ(FontTextWidth("\x9E"), 5);  // 9Eh becomes 70h
  FontSelect(2);
  EXPECT_EQ(FontTextWidth("\x9E"), 3);  // character set 128: never translated
}

TEST_F(FontTest, DrawingEndsWhereTheTextEnds) {
  ASSERT_EQ(FontRegister("C:\\TINY.FON"), 2);
  ASSERT_EQ(FontLoad("N1"), 1);
  float x = 10, y = 20;
  EXPECT_EQ(FontTextDraw(x, y, "AB"), 0);  // no display mode yet: nothing drawn
  EXPECT_EQ(x, 10);
  EXPECT_EQ(DotsOutside(0, 0, 0, 0, 0), 0);
  platform::ScreenModeSet(88);

  struct Case {
    const char* name;
    int direction;
    float x, y;
    bool window;  // a world window twice the dots, y downward
    float endX, endY;
    int left, top;  // where "A"'s top-left dot lands
  };
  const Case cases[] = {
      {"right", 0, 10, 20, false, 23, 20, 10, 20},
      {"halves to even", 0, 10.5f, 20.5f, false, 23, 20, 10, 20},
      {"halves up to even", 0, 11.5f, 21.5f, false, 25, 22, 12, 22},
      {"upwards", 1, 10, 100, false, 10, 87, 10, 100},
      {"left", 2, 100, 20, false, 87, 20, 100, 20},
      {"downwards", 3, 100, 20, false, 100, 33, 100, 20},
      {"world window", 0, 5, 10, true, 11.5f, 10, 10, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::GraphicsClear();
    platform::WindowReset();
    FontTextWindowSet(0, 0, 0, 0, 0);
    if (c.window) {
      platform::WindowSet(0, 0, 319.5, 199.5, true);
      FontTextWindowSet(0, 0, 319.5, 199.5, 1);
    }
    FontDirectionSet(c.direction);
    FontColorSet(-5);
    x = c.x;
    y = c.y;
    EXPECT_EQ(FontTextDraw(x, y, "AB"), 13);
    EXPECT_FLOAT_EQ(x, c.endX);
    EXPECT_FLOAT_EQ(y, c.endY);
    EXPECT_EQ(platform::WindowActive(), c.window);
    EXPECT_EQ(qevtest::RawDot(0, c.left, c.top), 5);  // "A"'s first row starts with a dot
  }
  // Colour 15 and direction 0 until set; a double-byte character at the
  // point size; a text window that is not valid leaves the mapping off.
  FontModuleReset();
  ASSERT_EQ(FontRegister("C:\\TINY.FON"), 2);
  ASSERT_EQ(FontLoad("N1"), 1);
  platform::GraphicsClear();
  platform::WindowSet(0, 0, 319.5, 199.5, true);
  FontTextWindowSet(0, 0, 0, 100, 1);
  x = 5;
  y = 10;
  EXPECT_EQ(FontTextDraw(x, y, "B"), 3);
  EXPECT_FALSE(platform::WindowActive());
  EXPECT_EQ(x, 13);  // dots now
  EXPECT_EQ(Art(0, 10, 20, 3, 4), (Rows{"f.f", ".f.", "fff", "..."}));
}

TEST_F(FontTest, KanjiTextInFullWidthForms) {
  // A font ROM whose full-width "Ａ" (JIS 2341h) is a 16-dot frame.
  std::string frame16 = "FFFF";
  for (int i = 0; i < 14; ++i) frame16 += "8001";
  std::ofstream(Host("rom.hex")) << "FF21:" + frame16 + "FFFF\n";
  platform::FontRomPathSet(Host("rom.hex"));
  platform::ScreenModeSet(88);
  float x = 100, y = 50;
  // No font is loaded: kanji need none. "A" is drawn as "Ａ"; 80h has no
  // full-width form and takes its square blank.
  EXPECT_EQ(KanjiTextDraw(x, y, "A\x80" "A", 16), 48);
  EXPECT_EQ(FontError(), 0);
  EXPECT_EQ(x, 148);
  EXPECT_EQ(y, 50);
  Rows frame(16, "f" + std::string(14, '.') + "f");
  frame[0] = frame[15] = std::string(16, 'f');
  EXPECT_EQ(Art(0, 100, 50, 16, 16), frame);
  EXPECT_EQ(Art(0, 132, 50, 16, 16), frame);
  EXPECT_EQ(DotsOutside(0, 100, 50, 48, 16), 0);
  // Upwards at size 12: the end point 12 dots higher; a negative size draws nothing.
  FontDirectionSet(1);
  x = 300;
  y = 200;
  EXPECT_EQ(KanjiTextDraw(x, y, "A", 12), 12);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 188);
  EXPECT_EQ(KanjiTextDraw(x, y, "A", -1), 0);
  EXPECT_EQ(y, 188);
}

}  // namespace
}  // namespace chart
