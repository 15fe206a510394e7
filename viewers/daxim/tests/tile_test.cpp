#include "viewers/daxim/tile.h"

#include <map>

#include "picture_fixture.h"

namespace daxim::testing {
namespace {

class Tiles : public PictureTest {};

const std::vector<Rgb> kTwo = {{0, 0, 0}, {255, 255, 255}};

TEST_F(Tiles, ByteColumnsAndTheLastByteOfTwoColourTiles) {
  // Every dot of colour 1 unless told; plane 0 holds 55h before, the other planes FFh.
  struct Case {
    const char* name;
    int width, x;
    std::function<int(int, int)> dot;
    std::map<int, uint8_t> plane0;  // byte columns of line 0 after
    int result = kDrawn;
  } const cases[] = {
      {"width 1", 1, 0, nullptr, {{0, 0xD5}, {1, 0x55}}},
      {"width 7", 7, 0, nullptr, {{0, 0xFF}, {1, 0x55}}},
      {"width 8", 8, 0, nullptr, {{0, 0xFF}, {1, 0x55}}},
      {"width 9", 9, 0, nullptr, {{0, 0xFF}, {1, 0xD5}, {2, 0x55}}},
      // 100 dots: column 12 holds 4 of them; its low 4 bits keep plane 0's old bits.
      {"width 100", 100, 0, nullptr, {{11, 0xFF}, {12, 0xF5}, {13, 0x55}}},
      {"x 5 starts at dot 0", 8, 5, nullptr, {{0, 0xFF}, {1, 0x55}}},
      // Columns -1 and 0 of the picture: the first is clipped, the second lands in column 0.
      {"x -1", 16, -1, [](int x, int) { return x < 8 ? 0 : 1; }, {{0, 0xFF}, {1, 0x55}}},
      // Columns 79 and 80: the second is clipped, so column 79 is written whole.
      {"x 636", 12, 636, [](int x, int) { return x < 8 ? 0 : 1; }, {{78, 0x55}, {79, 0x00}}},
      {"x -1000", 16, -1000, nullptr, {{0, 0x55}}, kDrawFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FillPlane(0, 0x55);
    for (int p = 1; p < 4; ++p) FillPlane(p, 0xFF);
    auto dot = c.dot ? c.dot : [](int, int) { return 1; };
    std::string path = Put("TWO.BMP", BmpPicture{c.width, 1, 1, kTwo, dot});
    EXPECT_EQ(Draw(path, 100, c.x, 0), c.result);
    for (auto [column, value] : c.plane0) {
      EXPECT_EQ(PlaneByte(0, 0, column), value) << "column " << column;
      // A 2-colour tile zeroes planes 1-3 in every byte it draws, the last one whole.
      uint8_t upper = c.result == kDrawn && value != 0x55 ? 0x00 : 0xFF;
      for (int p = 1; p < 4; ++p) EXPECT_EQ(PlaneByte(p, 0, column), upper) << "plane " << p << " column " << column;
    }
  }
}

TEST_F(Tiles, TilingRepeatsFromTheStartAndAFirstTileWhollyLeftFails) {
  // 16 x 2 dots: colour 1 on the right half of line 0 and the left half of line 1.
  std::string path = Put("TILE.BMP", BmpPicture{16, 2, 1, kTwo, [](int x, int y) { return (x >= 8) ^ (y & 1); }});
  EXPECT_EQ(Draw(path, 100, 0, 0, true), kDrawn);
  for (int line : {0, 2, 398}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(PlaneByte(0, line, 0), 0x00);
    EXPECT_EQ(PlaneByte(0, line, 1), 0xFF);
    EXPECT_EQ(PlaneByte(0, line, 78), 0x00);
    EXPECT_EQ(PlaneByte(0, line + 1, 79), 0x00);
    EXPECT_EQ(PlaneByte(0, line + 1, 78), 0xFF);
  }
  // From (-8, -1): the picture's right half lands in column 0, its line 1 in line 0.
  EXPECT_EQ(Draw(path, 100, -8, -1, true), kDrawn);
  EXPECT_EQ(PlaneByte(0, 0, 0), 0x00);
  EXPECT_EQ(PlaneByte(0, 0, 1), 0xFF);
  EXPECT_EQ(PlaneByte(0, 1, 0), 0xFF);
  EXPECT_EQ(Draw(path, 100, -1000, 0, true), kDrawFailed);
}

TEST_F(Tiles, LinesFromTheBottomWithTallPicturesSkippedBySeeking) {
  // 8 x 500: the byte of picture line y is y & FFh.
  std::string path = Put("TALL.BMP", BmpPicture{8, 500, 1, kTwo, [](int x, int y) { return (y >> (7 - x)) & 1; }});
  struct Case {
    int y;
    std::vector<std::pair<int, int>> lines;  // screen line, picture line
  } const cases[] = {
      {0, {{0, 0}, {1, 1}, {255, 255}, {256, 256}, {399, 399}}},
      {-100, {{0, 100}, {299, 399}, {399, 499}}},
      {300, {{300, 0}, {399, 99}, {299, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    FillPlane(0, 0xAA);
    EXPECT_EQ(Draw(path, 100, 0, c.y), kDrawn);
    for (auto [line, row] : c.lines)
      EXPECT_EQ(PlaneByte(0, line, 0), row < 0 ? 0xAA : uint8_t(row & 0xFF)) << "line " << line;
  }
  // A top-down file (negative Height) fails at the tile.
  std::string f = bmpdemo::BmpBuild(BmpPicture{8, 4, 1, kTwo, nullptr});
  bmpdemo::PutLe32(f, 22, uint32_t(-4));
  EXPECT_EQ(Draw(PutFile("DOWN.BMP", f)), kDrawFailed);
}

TEST_F(Tiles, EightBitRowsOf10And13DotsHaveNoShiftFromRowToRow) {
  // Corner colours draw as their own colour numbers; rows of 12 and 16 bytes.
  for (int width : {10, 13}) {
    SCOPED_TRACE(width);
    FillPlane(0, 0);
    auto dot = [](int x, int y) { return (x + 3 * y) % 8; };
    std::string path = Put("EIGHT.BMP", BmpPicture{width, 3, 8, CornerColours256(), dot});
    EXPECT_EQ(Draw(path, 100, 0, 0, false, Mode256::Fast), kDrawn);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 16; ++x) EXPECT_EQ(Dot(x, y), x < width ? dot(x, y) : 0) << x << "," << y;
  }
}

TEST_F(Tiles, TheLastByteIsMergedInEveryPlaneOfSixteenAndEightBitTiles) {
  struct Case {
    const char* name;
    BmpPicture picture;
    Mode256 mode;
    uint8_t planes[4];
  } const cases[] = {
      {"16 colours", BmpPicture{4, 1, 4, std::vector<Rgb>(16), [](int, int) { return 15; }}, Mode256::Normal,
       {0xF5, 0xF5, 0xF5, 0xF5}},
      {"256 colours fast", BmpPicture{4, 1, 8, CornerColours256(), [](int, int) { return 7; }}, Mode256::Fast,
       {0xF5, 0xF5, 0xF5, 0x05}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int p = 0; p < 4; ++p) FillPlane(p, 0x55);
    EXPECT_EQ(Draw(Put("LAST.BMP", c.picture), 100, 0, 0, false, c.mode), kDrawn);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(PlaneByte(p, 0, 0), c.planes[p]) << "plane " << p;
  }
}

TEST_F(Tiles, SixteenColourIndexesGoToThePlanesOfTheirBitsHighNibbleFirst) {
  std::vector<Rgb> colours(16);
  colours[5] = Rgb{1, 2, 3};
  std::string f = bmpdemo::BmpBuild(BmpPicture{8, 1, 4, colours, [](int x, int) { return x * 2 + 1; }});
  f[54 + 4 * 5 + 3] = char(0xFF);  // a reserved byte that is not 0
  EXPECT_EQ(Draw(PutFile("SIXTEEN.BMP", f)), kDrawn);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Dot(x, 0), x * 2 + 1) << x;
}

TEST_F(Tiles, ADataEndInsideATileGivesSetBitsOrColourZero) {
  // Two rows of a 1-bit picture with the second row missing: its byte reads FFh.
  std::string f = bmpdemo::BmpBuild(BmpPicture{8, 2, 1, kTwo, [](int x, int y) { return y == 1 && x >= 4; }});
  f.resize(f.size() - 4);  // the file's last row is the picture's top line
  EXPECT_EQ(Draw(PutFile("SHORT.BMP", f)), kDrawn);
  EXPECT_EQ(PlaneByte(0, 0, 0), 0xFF);
  EXPECT_EQ(PlaneByte(0, 1, 0), 0x0F);
  // 8 bits: the missing dots are colour index 0 (here blue, number 1).
  std::vector<Rgb> colours = CornerColours256();
  colours[0] = Rgb{0, 0, 255};
  f = bmpdemo::BmpBuild(BmpPicture{4, 2, 8, colours, [](int, int) { return 2; }});
  f.resize(f.size() - 4);
  EXPECT_EQ(Draw(PutFile("SHORT8.BMP", f), 100, 0, 0, false, Mode256::Fast), kDrawn);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(Dot(x, 0), 1);
    EXPECT_EQ(Dot(x, 1), 2);
  }
}

// The fast way's error diffusion, worked out by hand. Blue is the only
// channel: colour index i has blue i, so a dot's value is its index.
class Diffusion : public Tiles {
 protected:
  static std::vector<Rgb> Blues() {
    std::vector<Rgb> c(256);
    for (int i = 0; i < 256; ++i) c[i] = Rgb{0, 0, uint8_t(i)};
    return c;
  }
  // Two picture rows: `lower` (drawn first, screen line 1), then `upper`.
  int DrawRows(const std::vector<int>& upper, const std::vector<int>& lower) {
    auto dot = [&](int x, int y) { return y == 0 ? upper[size_t(x)] : lower[size_t(x)]; };
    return Draw(Put("BLUE.BMP", BmpPicture{int(upper.size()), 2, 8, Blues(), dot}), 100, 0, 0, false,
                Mode256::Fast);
  }
};

TEST_F(Diffusion, SharesGoRightDownAndDownLeftOrRightByTheDotsParity) {
  // Lower row 100, 0, 160, 0, 0, 0 (and two padding dots of 0), all below 255:
  //   x0: r 100, 37 right and down, the quarter dropped at x 0
  //   x1: s 37, 13 right and down, odd: 9 down-right
  //   x2: s 173, 64 right and down, even: 43 down-left
  //   x3: s 64, 24 / odd 16;  x4: s 24, 9 / even 6;  x5: s 9, 3 / odd 2;  x6: s 3, 1 down
  // The next row carries 37, 56, 73, 30, 25, 3: the upper row's values are 255 less
  // those, so each of its dots reaches 255 exactly (on, nothing left to spread).
  ASSERT_EQ(DrawRows({218, 199, 182, 225, 230, 252}, {100, 0, 160, 0, 0, 0}), kDrawn);
  EXPECT_EQ(PlaneByte(0, 0, 0), 0xFC);
  EXPECT_EQ(PlaneByte(0, 1, 0), 0x00);
}

TEST_F(Diffusion, TheQuarterOfDotZeroIsDropped) {
  // Lower: 100 (r 100: 37 right, 37 down), then 218 + 37 = 255. Upper: 218 + 37 on;
  // 254 off, which a quarter of 25 carried to it would have made on.
  ASSERT_EQ(DrawRows({218, 254}, {100, 218}), kDrawn);
  EXPECT_EQ(PlaneByte(0, 1, 0) & 0xC0, 0x40);
  EXPECT_EQ(PlaneByte(0, 0, 0) & 0xC0, 0x80);
}

TEST_F(Tiles, TheNormalWayPicksTheLaterOfEqualEntriesAndTruncatesResidualsTowardZero) {
  // Greys: index 0 16, 1 31 (merged into 0), 2 32, 3 2, 4 26 (merged into 0).
  // Slots: 0 = 16, 1 = 32, 2 = 2; entries 3-7 digital; 8-15 black so far.
  std::vector<Rgb> colours(256);
  const uint8_t greys[5] = {16, 31, 32, 2, 26};
  for (int i = 0; i < 5; ++i) colours[i] = Rgb{greys[i], greys[i], greys[i]};
  std::vector<int> row = {1, 3, 4, 0, 2};
  EXPECT_EQ(Draw(Put("GREY.BMP", BmpPicture{5, 1, 8, colours, [&](int x, int) { return row[size_t(x)]; }})), kDrawn);
  // x0: 31 is nearest 32 (entry 1); residual (1 - 2) x 16 = -16, -6 to the right.
  // x1: 2 - 6 = -4: the black entries 8-15 are nearer than entry 2, the last of
  //     them wins; residual (-4 / 16 - 0) x 16 = 0 (a floor would give -16).
  // x2: 26 with nothing carried is nearer 32 than 16: entry 1 (with 20, entry 0);
  //     residual -16: -6 to the right.
  // x3: 16 - 6 = 10 is nearest entry 0; residual (0 - 1) x 16, -6 to the right.
  // x4: 32 - 6 = 26: entry 1 again.
  EXPECT_EQ(Dot(0, 0), 1);
  EXPECT_EQ(Dot(1, 0), 15);
  EXPECT_EQ(Dot(2, 0), 1);
  EXPECT_EQ(Dot(3, 0), 0);
  EXPECT_EQ(Dot(4, 0), 1);
}

TEST_F(Tiles, TheTwoScreenModeWritesItsLineOnceATilePositionAndDrawsNothing) {
  std::string path = Put("MANY.BMP", BmpPicture{320, 200, 8, CornerColours256(), [](int, int) { return 7; }});
  EXPECT_EQ(Draw(path, 100, 0, 0, false, Mode256::TwoScreen), kDrawn);
  EXPECT_EQ(platform::CursorRow(), 2);
  EXPECT_EQ(Draw(path, 100, 0, 0, true, Mode256::TwoScreen), kDrawn);
  EXPECT_EQ(platform::CursorRow(), 6);  // four positions: two across, two down
  for (int p = 0; p < 4; ++p) EXPECT_EQ(PlaneByte(p, 0, 0), 0);
}

}  // namespace
}  // namespace daxim::testing
