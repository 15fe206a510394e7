// The sprite kit: a pattern put at any place, dot for dot as its planes
// give it, transparent where all four are 0, and clipped at the edges.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "saver/graphics.h"
#include "saver/sprite.h"
#include "saver/tests/saver_fixture.h"
#include "testing/screen.h"

namespace saver {
namespace {

class Sprite : public savertest::SaverTest {
 protected:
  // The width must stay a multiple of 8, since Register lays out whole bytes: 24 dots make 3 bytes
  // a row.
  static constexpr int kW = 24, kH = 10;
  // The pattern's colour at a dot: every colour, with holes of 0.
  static int Colour(int x, int y) { return (x * 3 + y * 5) % 17 % 16; }
  // Gives back what PatternRegister returns: the pattern's number, or kKitFull when no slot is
  // left.
  static int Register() {
    const int rowBytes = kW / 8;
    // The planes lie one after another, 30 bytes each, with the leftmost dot in the high bit. Dot
    // (10, 2) of plane 1 is bit 0x20 of byte 30 + 6 + 1 = 37.
    std::vector<uint8_t> planes(size_t(4 * rowBytes * kH));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int p = 0; p < 4; ++p)
          if (Colour(x, y) >> p & 1)
            planes[size_t(p * rowBytes * kH + y * rowBytes + x / 8)] |= uint8_t(0x80 >> (x % 8));
    // The size goes in one number, bytes per row above the height: 3 * 256 + 10 = 778.
    return PatternRegister(rowBytes * 256 + kH, planes.data());
  }
};

TEST_F(Sprite, EveryDotAtAnyPlace) {
  struct Case {
    const char* what;
    int x, y;
  };
  const Case cases[] = {
      {"on a byte", 16, 8},
      {"off a byte", 3, 20},
      {"clipped left and top", -5, -7},
      {"clipped right", 630, 100},
      {"clipped bottom", 300, 395},
      {"wholly left", -24, 50},
      {"wholly above", 50, -10},
      {"wholly right", 640, 50},
      {"wholly below", 50, 400},
      {"x -1", -1, 0},
  };
  // Both passes below draw pattern 0, registered here once, so it has to outlast the GraphicsReset
  // of each case.
  ASSERT_EQ(Register(), 0);
  for (bool intensity : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (intensity ? "" : ", no 16-colour board"));
      platform::GraphicsReset();
      platform::IntensityPlaneSet(intensity);
      DrawBankSet(1);
      // The ground is not 0, so a hole wrongly drawn as black shows up.
      BoxFill(0, 0, 639, 399, 6);
      SpritePut(c.x, c.y, 0);
      int wrong = 0;
      for (int y = 0; y < platform::kGraphicsHeight; ++y)
        for (int x = 0; x < platform::kGraphicsWidth; ++x) {
          const int px = x - c.x, py = y - c.y;
          const int dot = px >= 0 && px < kW && py >= 0 && py < kH ? Colour(px, py) : 0;
          // The hole test comes before the mask: without the intensity plane colour 8 reads as 0,
          // not as the ground's 6.
          const int expected = (dot ? dot : 6) & (intensity ? 15 : 7);
          // Each wrong dot is counted, but just the first five are reported.
          if (qevtest::RawDot(1, x, y) != expected && wrong++ < 5)
            ADD_FAILURE() << x << "," << y << " is " << qevtest::RawDot(1, x, y) << ", not " << expected;
        }
      EXPECT_EQ(wrong, 0);
      EXPECT_EQ(qevtest::DotsOutside(0, 0, 0, 0, 0), 0);  // the page not drawn on
    }
  }
}

TEST_F(Sprite, NumbersAndLimits) {
  EXPECT_EQ(PatternsRegistered(), 0);
  SpritePut(0, 0, 0);  // nothing registered: nothing drawn
  EXPECT_EQ(qevtest::DotsOutside(0, 0, 0, 0, 0), 0);
  for (int i = 0; i < kKitSlots; ++i) ASSERT_EQ(Register(), i);
  EXPECT_EQ(Register(), kKitFull);
  EXPECT_EQ(PatternsRegistered(), kKitSlots);
  // The kit is full here, so kKitSlots is the first number past its end.
  SpritePut(0, 0, kKitSlots);
  SpritePut(0, 0, -1);
  EXPECT_EQ(qevtest::DotsOutside(0, 0, 0, 0, 0), 0);
}

}  // namespace
}  // namespace saver
