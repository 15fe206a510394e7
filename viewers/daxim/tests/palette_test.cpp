#include "viewers/daxim/palette.h"

#include "picture_fixture.h"

namespace daxim::testing {
namespace {

class Palettes : public PictureTest {
 protected:
  // A picture of the given colours, its dots taking the indexes in turn.
  std::string PutIndexes(const std::vector<Rgb>& colours, int bits, const std::vector<int>& dots, int width) {
    int height = int(dots.size()) / width;
    return Put("PAL.BMP", BmpPicture{width, height, bits, colours,
                                     [=](int x, int y) { return dots[size_t(y * width + x)]; }});
  }
  static std::string Screen(int row) {
    std::string s = qevtest::Row(row);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
};

using L = Levels;

TEST_F(Palettes, TwoAndSixteenColoursAtTheirBrightness) {
  // Level = v x u / 1600: at 100, 255 -> 15, 128 -> 8, 16 -> 1, 15 -> 0; at 50, 255 -> 7, 128 -> 4.
  std::vector<Rgb> two = {{255, 128, 15}, {16, 0, 255}};
  EXPECT_EQ(Draw(PutIndexes(two, 1, {0, 1}, 2)), kDrawn);
  EXPECT_EQ(Entry(0), (L{15, 8, 0}));
  EXPECT_EQ(Entry(1), (L{1, 0, 15}));
  for (int i = 2; i < 16; ++i) EXPECT_EQ(Entry(i), (L{0, 0, 0})) << i;
  EXPECT_EQ(Draw(PutIndexes(two, 1, {0, 1}, 2), 50), kDrawn);
  EXPECT_EQ(Entry(0), (L{7, 4, 0}));
  EXPECT_EQ(Draw(PutIndexes(two, 1, {0, 1}, 2), 0), kDrawn);
  EXPECT_EQ(Entry(1), (L{0, 0, 0}));

  // Colour i = (17i, 255 - 17i, 16i): levels (i, 15 - i, i).
  std::vector<Rgb> sixteen;
  for (int i = 0; i < 16; ++i) sixteen.push_back(Rgb{uint8_t(17 * i), uint8_t(255 - 17 * i), uint8_t(16 * i)});
  EXPECT_EQ(Draw(PutIndexes(sixteen, 4, {0, 1}, 2)), kDrawn);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Entry(i), (L{i, 15 - i, i})) << i;
}

TEST_F(Palettes, ATableThatEndsEarlyFailsThePicture) {
  std::string f = bmpdemo::BmpBuild(BmpPicture{2, 1, 4, std::vector<Rgb>(16), nullptr});
  f.resize(54 + 4 * 15 + 3);
  EXPECT_EQ(Draw(PutFile("CUT.BMP", f)), kDrawFailed);
}

TEST_F(Palettes, TheFastWayKeepsTheColoursAndSetsEightDigitalEntries) {
  // d = v x 15 / 100: 15 at 100, 4 at 33. Entries 8-15 stay as they were.
  platform::AnalogPaletteSet(8, 1, 2, 3);
  std::string path = PutIndexes(CornerColours256(), 8, {7, 0}, 2);
  for (auto [v, d] : {std::pair{100, 15}, std::pair{33, 4}}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Draw(path, v, 0, 0, false, Mode256::Fast), kDrawn);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Entry(i), (L{(i & 2) ? d : 0, (i & 4) ? d : 0, (i & 1) ? d : 0})) << i;
    EXPECT_EQ(Entry(8), (L{1, 2, 3}));
  }
  EXPECT_EQ(picture_.colourTable[7][0], 255);
  EXPECT_EQ(picture_.colourTable[7][3], 0);
}

TEST_F(Palettes, SixteenOrFewerColoursAfterMergingTakeSlotsInIndexOrder) {
  // Index 10 has the upper nibbles of index 3 and is counted with it; index 7 is grey.
  std::vector<Rgb> colours(256);
  colours[3] = Rgb{0x12, 0x34, 0x56};
  colours[10] = Rgb{0x1F, 0x3A, 0x50};
  colours[7] = Rgb{0x80, 0x80, 0x80};
  platform::AnalogPaletteSet(9, 1, 2, 3);
  EXPECT_EQ(Draw(PutIndexes(colours, 8, {10, 10, 3, 7, 7, 7, 10, 3}, 4)), kDrawn);
  EXPECT_EQ(Entry(0), (L{1, 3, 5}));
  EXPECT_EQ(Entry(1), (L{8, 8, 8}));
  EXPECT_EQ(Entry(2), (L{15, 0, 0}));  // slots from n on keep the digital colours
  EXPECT_EQ(Entry(7), (L{15, 15, 15}));
  EXPECT_EQ(Entry(9), (L{1, 2, 3}));  // and above 7 what they held
  // Both merged colours are drawn with slot 0, the grey with slot 1 (no residuals).
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Dot(x, 0), x == 3 ? 1 : 0) << x;  // 10 10 3 7
  EXPECT_EQ(Dot(0, 1), 1);                                                 // 7 7 10 3
  EXPECT_EQ(Dot(3, 1), 0);
  // The counting wrote its percentages and blanked them again.
  EXPECT_EQ(Screen(1), "");
  EXPECT_EQ(platform::CursorCol(), 1);
}

TEST_F(Palettes, SixteenDistinctColoursFillEverySlot) {
  std::vector<Rgb> colours(256);
  std::vector<int> dots;
  for (int i = 0; i < 16; ++i) {
    colours[i] = Rgb{uint8_t(i * 16), uint8_t(255 - i * 16), 0x77};
    dots.push_back(i);
  }
  EXPECT_EQ(Draw(PutIndexes(colours, 8, dots, 16)), kDrawn);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Entry(i), (L{i, (255 - i * 16) * 100 / 1600, 7})) << i;
  for (int x = 0; x < 16; ++x) EXPECT_EQ(Dot(x, 0), x) << x;
}

// 17 colours: black and white (100 dots between them) and 15 others with the
// counts below; two of them tie at 10.
struct Seventeen {
  std::vector<Rgb> colours = std::vector<Rgb>(256);
  std::vector<int> dots;
  Seventeen() {
    colours[0] = Rgb{0, 0, 0};
    colours[1] = Rgb{255, 255, 255};
    const int counts[17] = {50, 50, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 1, 1, 1, 1};
    // Red 15k has the upper nibble k - 1: no two of them merge, none is a corner.
    for (int k = 2; k < 17; ++k) colours[k] = Rgb{uint8_t(k * 15), uint8_t(0x40 + k), 0x88};
    for (int k = 0; k < 17; ++k) dots.insert(dots.end(), counts[k], k);
  }
};

TEST_F(Palettes, MoreThanSixteenTakeTheEightMostFrequentOthersTheHigherIndexWinningTies) {
  Seventeen s;
  ASSERT_EQ(s.dots.size(), 169u);
  EXPECT_EQ(Draw(PutIndexes(s.colours, 8, s.dots, 13)), kDrawn);
  // Black and white are the digital corners; slots 8-15 take 12, 11 (tied at 10), 10, 9, 8, 7, 6, 5.
  const int expected[8] = {12, 11, 10, 9, 8, 7, 6, 5};
  for (int slot = 8; slot < 16; ++slot) {
    const Rgb& c = s.colours[expected[slot - 8]];
    SCOPED_TRACE(slot);
    EXPECT_EQ(Entry(slot), (L{c.r * 100 / 1600, c.g * 100 / 1600, c.b * 100 / 1600}));
    EXPECT_EQ(picture_.reduced[slot][2], c.r);
    EXPECT_EQ(picture_.entryMap[expected[slot - 8]], slot);
  }
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Entry(i), (L{(i & 2) ? 15 : 0, (i & 4) ? 15 : 0, (i & 1) ? 15 : 0})) << i;
  EXPECT_EQ(picture_.reduced[7][0], 0xF0);
  EXPECT_EQ(picture_.reduced[2][2], 0xF0);
  EXPECT_EQ(picture_.reduced[2][0], 0x00);
}

TEST_F(Palettes, ALaterPictureWithFewColoursKeepsTheEarlierSlotsFrom8On) {
  Seventeen s;
  EXPECT_EQ(Draw(PutIndexes(s.colours, 8, s.dots, 13)), kDrawn);
  L slot8 = Entry(8);
  // Two colours: one of them is the first picture's colour in slot 8 (index 12).
  std::vector<Rgb> two(256);
  two[0] = Rgb{0x20, 0x20, 0x20};
  two[1] = s.colours[12];
  // Index 1's colour is its own slot 1 exactly, and slot 8 as well: the later entry wins.
  EXPECT_EQ(Draw(Put("SECOND.BMP", BmpPicture{2, 1, 8, two, [](int x, int) { return x; }})), kDrawn);
  EXPECT_EQ(Entry(8), slot8);
  EXPECT_EQ(Dot(0, 0), 0);
  EXPECT_EQ(Dot(1, 0), 8);
}

TEST_F(Palettes, CountingThatReachesTheEndOfTheDataFailsAndLeavesItsPercentage) {
  std::string f = bmpdemo::BmpBuild(BmpPicture{4, 4, 8, CornerColours256(), [](int, int) { return 1; }});
  f.resize(f.size() - 6);  // two rows and a half
  platform::Locate(3, 1);
  EXPECT_EQ(Draw(PutFile("CUT.BMP", f)), kDrawFailed);
  EXPECT_EQ(Screen(3), " 25%");  // rows 0 and 1 of 4 were counted
}

}  // namespace
}  // namespace daxim::testing
