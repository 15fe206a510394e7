// What the screen shows: placement, clearing, offsets, half and one-eighth
// size, the dithering of small hand-worked cases, tall pictures and their
// scroll-back, the end wait and Ctrl-C. Pictures of flat 8 x 8 blocks at
// palette levels decode exactly, so the expected dots are the levels.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/keyboard.h"
#include "viewers/kivelo/output.h"
#include "viewers/kivelo/tests/viewer_fixture.h"

namespace kivelo::testing {
namespace {

class Screen : public ViewerTest {
 protected:
  // Every dot colour 15 before the run, to tell cleared dots from kept ones.
  static void PlanesFill() {
    for (int p = 0; p < 4; ++p) std::memset(platform::GraphicsPlane(0, p), 0xFF, 32000);
  }
  // The shown dot at screen line y, through the scroll areas.
  static int ShownDot(int x, int y) {
    uint32_t at = platform::ShownLineOffset(y) + uint32_t(x / 8);
    int c = 0;
    for (int p = 0; p < 4; ++p) c |= ((platform::GraphicsPlane(0, p)[at] >> (7 - x % 8)) & 1) << p;
    return c;
  }
  // Keys from the BIOS buffer, so that a script drives the end wait. Keys
  // typed while the picture is drawn are flushed by the end wait, and so is
  // every key typed within the frame of an arrow's step: the script starts
  // once the drawing is done and spaces its keys.
  void KeysFromScript(const std::string& script) {
    platform::ScriptClear();
    platform::ScriptLoad("wait 2000 " + script);
    platform::ScriptWatchdog(true);
  }
  ViewerResult RunWithKeys(const std::vector<uint8_t>& bytes, std::vector<std::string> options) {
    files.files = {{"P.JPG", bytes}};
    options.push_back("P.JPG");
    TestDecoder t;
    t.d.keyWait = [] { return platform::KeyRead() & 0xFF; };
    t.d.keyPoll = [] { return platform::KeyWaiting() ? platform::KeyRead() & 0xFF : -1; };
    ViewerResult r;
    try {
      r.code = JpegViewerRun(t.d, options, files);
    } catch (const platform::SessionEnd&) {
      ADD_FAILURE() << "still waiting after the script";
    }
    r.console = t.console;
    return r;
  }
};

int ColumnLevel(int bx, int) { return bx % 16; }
int RowLevel(int, int by) { return by % 16; }

TEST_F(Screen, PlacementAndClearing) {
  struct Case {
    const char* name;
    int width, height;
    const char* clear;
    int left;       // first picture dot
    bool cleared;   // dots around the picture are 0 (else still 15)
  } cases[] = {
      {"320 x 200 centred, -c1 clears", 320, 200, "-c1", 160, true},
      {"320 x 200, -c0 keeps", 320, 200, "-c0", 160, false},
      {"320 x 200, -c2 clears", 320, 200, "-c2", 160, true},
      {"odd width centred to the byte: (640 - 100) / 16 = 33", 100, 16, "-c2", 264, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanesFill();
    ViewerResult r = RunFile(GreyLevels(c.width, c.height, ColumnLevel), {"-i0", c.clear});
    ASSERT_EQ(r.code, 0) << r.console;
    int outside = c.cleared ? 0 : 15;
    EXPECT_EQ(Dot(c.left - 1, 0), outside);
    EXPECT_EQ(Dot(c.left, 0), 0);  // level 0
    EXPECT_EQ(Dot(c.left + 8, 0), 1);
    EXPECT_EQ(Dot(c.left + c.width - 1, c.height - 1), ((c.width - 1) / 8) % 16);
    EXPECT_EQ(Dot(c.left + c.width, 0), outside);
    EXPECT_EQ(Dot(c.left, c.height), outside);
  }
  {
    SCOPED_TRACE("640 x 400 with -c1 is not cleared first: nothing is left to see of it");
    PlanesFill();
    ViewerResult r = RunFile(GreyLevels(640, 400, ColumnLevel), {"-i0", "-c1"});
    EXPECT_EQ(Dot(639, 399), 15);  // level of column 639
    EXPECT_EQ(Dot(0, 0), 0);
  }
}

TEST_F(Screen, OffsetOfWidePictures) {
  struct Case {
    const char* option;
    int first;  // picture column at screen column 0
  } cases[] = {{"-o500", 360}, {"-o-5", 360}, {"-o100", 100}, {"-o359", 359}, {"-o360", 360}};
  std::vector<uint8_t> wide = GreyLevels(1000, 8, ColumnLevel);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    ViewerResult r = RunFile(wide, {"-i0", c.option});
    ASSERT_EQ(r.code, 0);
    for (int x : {0, 7, 8, 100, 639}) EXPECT_EQ(Dot(x, 0), ((c.first + x) / 8) % 16) << x;
  }
  ViewerResult narrow = RunFile(GreyLevels(320, 8, ColumnLevel), {"-i0", "-o100"});
  EXPECT_EQ(Dot(160, 0), 0);  // a narrow picture has no offset
}

TEST_F(Screen, HalfSizeMeansOfSquares) {
  {
    SCOPED_TRACE("17 x 9: 9 x 5 placed, 8 columns drawn");
    // Shown width (17 + 1) / 2 = 9: start byte (640 - 9) / 16 = 39.
    ViewerResult r = RunFile(GreyLevels(17, 9, ColumnLevel), {"-i0", "-m2"});
    ASSERT_EQ(r.code, 0);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(Dot(312 + j, 0), 0) << j;
    for (int j = 4; j < 8; ++j) EXPECT_EQ(Dot(312 + j, 0), 1) << j;
    EXPECT_EQ(Dot(320, 0), 0);  // picture column 16 is not drawn
    EXPECT_EQ(Dot(315, 4), 0);  // line 4: picture lines 8 and 9
    for (int y = 0; y < 5; ++y) EXPECT_EQ(Dot(316, y), 1) << y;
  }
  {
    SCOPED_TRACE("1400 wide: offset 60 in shown pixels reads picture columns 120 + 2j");
    ViewerResult r = RunFile(GreyLevels(1400, 8, ColumnLevel), {"-i0", "-m2", "-o-1"});
    ASSERT_EQ(r.code, 0);
    for (int j : {0, 3, 4, 100, 639}) EXPECT_EQ(Dot(j, 0), ((120 + 2 * j) / 8) % 16) << j;
  }
}

TEST_F(Screen, EighthSizeOfAColourPicture) {
  // 640 x 480: 80 x 60 grey dots from the block DC values, start byte 35.
  PlanesFill();
  ViewerResult r = RunFile(MakeJpeg({.width = 640, .height = 480, .seed = 5}), {"-i0", "-m8"});
  ASSERT_EQ(r.code, 0);
  int inside = 0, outside = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      bool in = x >= 280 && x < 360 && y < 60;
      int c = Dot(x, y);
      if (in) inside += c != 0;
      else outside += c != 0;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 4000);
  // The grey ramp.
  for (int i = 0; i < 16; ++i) {
    int red, green, blue;
    platform::AnalogPaletteGet(i, red, green, blue);
    EXPECT_EQ(red, i);
    EXPECT_EQ(green, i);
    EXPECT_EQ(blue, i);
  }
}

TEST_F(Screen, ColourDiffusionHandWorked) {
  // Every pixel (128, 128, 128); palette 0 black, 1 white, the rest black.
  // Line 0: 128 is nearer white (index 1), d = -127: the next pixel sees
  // -381 >> 3 = -48, 80, black, d = 80; then 128 + 240 >> 3 = 158, white,
  // d = -97; then 128 - 37 = 91, black. Line 1, pixel 0: 128 - 48 = 80,
  // black; pixel 1: (2 x -127 + 3 x 80 + 3 x 80) >> 3 = 28: 156, white.
  std::vector<uint8_t> rgb(48, 0);
  rgb[3] = rgb[4] = rgb[5] = 15;
  struct Case {
    const char* name;
    const char* option;
    std::vector<int> line0, line1;
  } cases[] = {
      {"error limit 800", "-e800", {1, 0, 1, 0}, {0, 1}},
      {"no diffusion", "-e0", {1, 1, 1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files.files = {{"P.JPG", ColourFlat(16, 8).Eoi().bytes}, {"P.rgb", rgb}};
    ViewerResult r = Run({"-i0", "-p0", c.option, "P.JPG"});
    ASSERT_EQ(r.code, 0) << r.console;
    int left = (640 - 16) / 16 * 8;
    for (size_t j = 0; j < c.line0.size(); ++j) EXPECT_EQ(Dot(left + int(j), 0), c.line0[j]) << j;
    for (size_t j = 0; j < c.line1.size(); ++j) EXPECT_EQ(Dot(left + int(j), 1), c.line1[j]) << j;
  }
}

TEST_F(Screen, GreyDiffusionHandWorked) {
  // Every pixel 128: index (128 + 8) / 17 = 8, error -8; next 128 - 3 = 125,
  // index 7, error 6; then 128 + 2 = 130, 8. Line 1: 125, 7; then
  // (2 x -8 + 3 x 6 + 3 x 6) >> 3 = 2: 130, 8.
  struct Case {
    const char* name;
    const char* source;
    std::vector<int> line0, line1;
  } cases[] = {
      {"corrected value", "-s0", {8, 7, 8, 7}, {7, 8}},
      // -s1: errors from the picture's 128: -8, then 128 - 119 = 9 (index 7),
      // then 128 + 3 = 131 (index 8).
      {"picture value", "-s1", {8, 7, 8}, {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewerResult r = RunFile(GreyFlat(16, 8).Eoi().bytes, {"-i0", c.source});
    ASSERT_EQ(r.code, 0) << r.console;
    int left = (640 - 16) / 16 * 8;
    for (size_t j = 0; j < c.line0.size(); ++j) EXPECT_EQ(Dot(left + int(j), 0), c.line0[j]) << j;
    for (size_t j = 0; j < c.line1.size(); ++j) EXPECT_EQ(Dot(left + int(j), 1), c.line1[j]) << j;
  }
}

TEST_F(Screen, TallPictureScrollsWhileDrawnAndBack) {
  // 600 lines, line y at level (y / 8) % 16. At the end page 0 holds lines
  // 200-599, page 1 lines 0-199 at VRAM lines 0-199.
  std::vector<uint8_t> tall = GreyLevels(16, 600, RowLevel);
  auto level = [](int line) { return (line / 8) % 16; };
  struct Case {
    const char* name;
    const char* script;
    int top;  // the picture line shown at the top afterwards
  } cases[] = {
      {"Esc at once keeps the newest 400 lines", "esc", 200},
      {"three typed up arrows", "up wait 40 up wait 40 up wait 40 esc", 197},
      {"held up arrow stops at line 0", "key-down up wait 5000 key-up up wait 40 esc", 0},
      {"and down again stops at line 200",
       "key-down up wait 5000 key-up up wait 40 key-down down wait 5000 key-up down wait 40 esc", 200},
      {"up 3, down 1", "up wait 40 up wait 40 up wait 40 down wait 40 esc", 198},
  };
  int left = (640 - 16) / 16 * 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::GraphicsReset();
    KeysFromScript(c.script);
    ViewerResult r = RunWithKeys(tall, {"-i1"});
    ASSERT_EQ(r.code, 0) << r.console;
    EXPECT_TRUE(platform::GraphicsDisplayOn());
    EXPECT_TRUE(platform::TextDisplayOn());
    for (int y : {0, 1, 7, 8, 199, 200, 399}) EXPECT_EQ(ShownDot(left, y), level(c.top + y)) << "screen line " << y;
  }
}

TEST_F(Screen, SpaceEndsWithTheGraphicsOffAndTheScrollReset) {
  KeysFromScript("up wait 40 space");
  ViewerResult r = RunWithKeys(GreyLevels(16, 600, RowLevel), {"-i1"});
  ASSERT_EQ(r.code, 0);
  EXPECT_FALSE(platform::GraphicsDisplayOn());
  platform::ScrollArea a, b;
  platform::ScrollAreasGet(a, b);
  EXPECT_EQ(a.startWord, 0u);
  EXPECT_EQ(a.lines, 400);
}

TEST_F(Screen, ShortPictureEndWait) {
  struct Case {
    int key;
    bool graphicsOn;
  } cases[] = {{' ', false}, {'\r', false}, {'a', false}, {0x1B, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    endKey = c.key;
    ViewerResult r = RunFile(GreyFlat(8, 8).Eoi().bytes, {"-i1"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(platform::GraphicsDisplayOn(), c.graphicsOn);
    EXPECT_TRUE(platform::TextDisplayOn());
    EXPECT_EQ(r.afterName, "画像サイズ = 8 X 8\n\a");
  }
  // -i0: no wait, the picture and the text both shown.
  ViewerResult r = RunFile(GreyFlat(8, 8).Eoi().bytes, {"-i0"});
  EXPECT_TRUE(platform::GraphicsDisplayOn());
  EXPECT_TRUE(platform::TextDisplayOn());
  EXPECT_EQ(r.afterName.find('\a'), std::string::npos);
}

TEST_F(Screen, CtrlCMidPicture) {
  files.files = {{"P.JPG", GreyLevels(64, 200, RowLevel)}};
  TestDecoder t;
  int rows = 0;
  bool textDuringDrawing = true;
  t.d.rowPoll = [&] {
    textDuringDrawing = platform::TextDisplayOn();
    if (++rows == 4) BreakHandler(t.d);
  };
  platform::PortLogEnable(true);
  int code = JpegViewerRun(t.d, {"-i1", "P.JPG"}, files);
  std::vector<platform::PortWrite> log = platform::PortLogTake();
  platform::PortLogEnable(false);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(textDuringDrawing);
  EXPECT_TRUE(platform::TextDisplayOn());
  EXPECT_EQ(platform::DisplayPage(), 0);
  EXPECT_EQ(platform::DrawPage(), 0);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], (platform::PortWrite{0xA4, 0}));
  EXPECT_EQ(log.back(), (platform::PortWrite{0xA6, 0}));
  // Three MCU rows (24 lines) were drawn, the fourth not.
  EXPECT_EQ(Dot(0 + 288, 23), 2);
  EXPECT_EQ(Dot(288, 24), 0);
}

TEST_F(Screen, SetUpPortsAndPalette) {
  std::vector<uint8_t> rgb(48);
  for (int i = 0; i < 48; ++i) rgb[size_t(i)] = uint8_t((i * 5) % 16);
  files.files = {{"P.JPG", ColourFlat(8, 8).Eoi().bytes}, {"P.rgb", rgb}};
  platform::PortLogEnable(true);
  ViewerResult r = Run({"-i0", "-p0", "-c0", "P.JPG"});
  std::vector<platform::PortWrite> log = platform::PortLogTake();
  platform::PortLogEnable(false);
  ASSERT_EQ(r.code, 0);
  // GDC display on, pages 0, 16-colour mode, then the palette: index, G, R, B.
  std::vector<platform::PortWrite> expected{{0xA2, 0x0D}, {0xA4, 0}, {0xA6, 0}, {0x6A, 1}};
  for (int i = 0; i < 16; ++i) {
    int red = (3 * i * 5) % 16, green = ((3 * i + 1) * 5) % 16, blue = ((3 * i + 2) * 5) % 16;
    // A level n is stored as 17 n and shown as 17 n / 16 = n.
    expected.insert(expected.end(), {{0xA8, uint8_t(i)}, {0xAA, uint8_t(green)}, {0xAC, uint8_t(red)}, {0xAE, uint8_t(blue)}});
  }
  ASSERT_GE(log.size(), expected.size());
  EXPECT_EQ(std::vector<platform::PortWrite>(log.begin(), log.begin() + long(expected.size())), expected);
}

}  // namespace
}  // namespace kivelo::testing
