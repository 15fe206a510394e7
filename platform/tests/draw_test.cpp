/*
 * Checks lines, boxes, fills, circles, images and coordinate mapping by reading back the dots they
 * leave in graphics memory. Most shapes are held in a table that pairs a drawing function with a
 * small picture, and the surroundings are checked for stray dots. Larger shapes are tested by
 * chosen dots, by filled area or by comparing whole planes. Viewport, window and drawn dots
 * persist between calls, so tests that draw several pictures reset what they need in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "testing/screen.h"

namespace platform {
namespace {

using qevtest::Art;
using qevtest::DotsOutside;
using qevtest::RawDot;

class Drawing : public qevtest::GraphicsTest {};

// In the picture a '.' stands for colour 0 and a digit for that colour. Its size is taken from the
// first row, so the rows of a case must be equally long.
struct DrawCase {
  const char* name;
  std::function<void()> draw;
  int x0, y0;                      // where the expected picture stands
  std::vector<std::string> art;    // every dot outside it must stay 0
};

TEST_F(Drawing, TableOfCasesGivesTheExpectedDots) {
  const DrawCase cases[] = {
      {"line from the first point as given, both ends plotted",
       [] { Line(0, 0, 4, 2, 1); }, 0, 0,
       {"1....",
        ".11..",
        "...11"}},
      {"the same line drawn from the other end",
       [] { Line(4, 2, 0, 0, 1); }, 0, 0,
       {"11...",
        "..11.",
        "....1"}},
      {"style mask from bit 15, one bit per dot, a 0 bit leaves the dot",
       [] {
         // The first line lays down colour 2, so that skipped dots can be told from cleared ones.
         // C001h has bits 15, 14 and 0 set, which plots dots 0, 1 and 15, and the mask starts
         // again with dots 16 and 17.
         Line(0, 0, 19, 0, 2);
         Line(0, 0, 19, 0, 5, 0xC001);
       }, 0, 0,
       {"55222222222222255522"}},
      {"steep line steps along y",
       [] { Line(1, 0, 0, 3, 3, 0xA000); }, 0, 0,
       {".3",
        "..",
        "3.",
        ".."}},
      {"box edges each restart the style",
       [] { LineBox(1, 1, 6, 4, 2, 0xA000); }, 0, 0,
       {"........",
        ".2.2..2.",
        "........",
        ".2....2.",
        ".2.2....",
        "........"}},
      {"filled box with corners reversed, across byte boundaries",
       [] { LineBoxFill(18, 2, 5, 1, 3); }, 0, 0,
       {"....................",
        ".....33333333333333.",
        ".....33333333333333.",
        "...................."}},
      {"viewport clips and moves the origin",
       [] {
         // Coordinates now count from screen dot (10,10), so y 1 is screen row 11. The long line
         // is cut to the viewport's ten columns and the dot at x -1 disappears.
         View(10, 10, 19, 12);
         Line(-100, 1, 100, 1, 4);
         Pset(-1, 0, 4);
         Pset(0, 0, 6);
       }, 10, 10,
       {"6.........",
        "4444444444",
        ".........."}},
      {"dots clipped away still use up their style bits",
       [] {
         // The line starts at screen x 0, four dots left of the viewport. Bits 8 and 0 of the mask
         // belong to dots 7 and 15, and the latter lies beyond the viewport's right edge at 11.
         View(4, 0, 11, 0);
         Line(-4, 0, 11, 0, 1, 0x0101);  // bits for screen x 7 and 15
       }, 0, 0,
       {".......1........"}},
      {"view fill and a border one dot outside",
       [] { View(2, 1, 4, 2, 5, 1); }, 0, 0,
       {".11111.",
        ".15551.",
        ".15551.",
        ".11111."}},
      {"world window, y upward: corners go to the viewport's corners",
       [] {
         // Ten world units span the 4 steps between the first and last of 5 columns. So x 6.25 is
         // 2.5 steps, rounded up to 3, which is screen column 4, and y 2.5 is the middle row.
         View(1, 1, 5, 3);
         WindowSet(0, 0, 10, 5);
         Pset(0, 0, 1);    // bottom left
         Pset(10, 5, 2);   // top right
         Pset(6.25, 2.5, 3);  // x falls on 2.5 dots and goes up
       }, 0, 0,
       {".......",
        ".....2.",
        "....3..",
        ".1.....",
        "......."}},
      {"world window with screen orientation keeps y downward",
       [] {
         WindowSet(0, 0, 639, 399, true);
         Pset(3, 1, 7);
       }, 0, 0,
       {"....",
        "...7"}},
      {"paint fills the 4-connected region and stops at the boundary",
       [] {
         // The diagonal's dots touch just at their corners. A fill that also stepped diagonally
         // would slip through and colour the lower left half.
         Line(0, 0, 5, 5, 1);
         LineBox(0, 0, 5, 5, 1);
         Paint(4, 1, 2, 1);
       }, 0, 0,
       {"111111",
        "112221",
        "1.1221",
        "1..121",
        "1...11",
        "111111"}},
      {"paint colour other than the boundary fills up to the boundary",
       [] {
         LineBox(0, 0, 4, 3, 3);
         Pset(2, 1, 6);  // a dot of another colour inside is painted over
         Paint(1, 1, 6, 3);
       }, 0, 0,
       {"33333",
        "36663",
        "36663",
        "33333"}},
      {"paint starting on the boundary colour paints nothing",
       [] {
         LineBox(0, 0, 3, 3, 1);
         Paint(0, 0, 2, 1);
       }, 0, 0,
       {"1111",
        "1..1",
        "1..1",
        "1111"}},
      {"tile that contains the boundary colour fills the whole region",
       [] {
         // A tile row is four bytes, one for each plane, so these 8 bytes make two rows and even
         // screen rows get colour 1. That is also the boundary colour, so the fill must not
         // mistake the rows it has just painted for a boundary. The length is passed because the
         // string contains zero bytes.
         LineBox(0, 0, 9, 5, 1);
         // rows: colour 1 (the boundary), then colour 2, fixed to screen y
         PaintTile(4, 2, std::string("\xFF\x00\x00\x00\x00\xFF\x00\x00", 8), 1);
       }, 0, 0,
       {"1111111111",
        "1222222221",
        "1111111111",
        "1222222221",
        "1111111111",
        "1111111111"}},
      {"tile bits are fixed to the screen's byte columns",
       [] {
         // AAh in the first plane gives colour 1 to even columns, and 55h in the second gives
         // colour 2 to odd ones. The viewport begins at the even column 6, hence with colour 1.
         View(6, 0, 13, 0);
         PaintTile(0, 0, std::string("\xAA\x55\x00\x00", 4), 15);
       }, 0, 0,
       {"......12121212.."}},
      {"paint keeps inside the viewport",
       [] {
         View(2, 0, 4, 1);
         Paint(0, 0, 9, 15);
       }, 0, 0,
       {"..999.",
        "..999."}},
      {"put with pset copies an image kept with get",
       [] {
         // The corners are given in reverse and still yield the same 2 by 2 image. Its upper left
         // dot lands at (3,0) and its lower right at (4,1).
         Pset(0, 0, 1);
         Pset(1, 1, 2);
         Image img = ImageGet(1, 1, 0, 0);
         ImagePut(3, 0, img, PutMode::Pset);
       }, 0, 0,
       {"1..1.",
        ".2..2"}},
      {"exclusive-or works on colour indexes",
       [] {
         // The row holds 5, 5, 0 before the put: 5 xor 3 is 6, and 0 xor 3 is 3.
         LineBoxFill(0, 0, 1, 0, 5);
         Image img;
         img.width = 3;
         img.height = 1;
         img.dots = {3, 3, 3};
         ImagePut(0, 0, img, PutMode::Xor);
       }, 0, 0,
       {"663"}},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases leave viewports, windows and dots behind, so both resets run before each one.
    GraphicsReset();
    DrawReset();
    c.draw();
    const int w = int(c.art[0].size()), h = int(c.art.size());
    EXPECT_EQ(Art(0, c.x0, c.y0, w, h), c.art);
    // The picture covers just a small area, so this is what catches a leak or a dot drawn
    // elsewhere.
    EXPECT_EQ(DotsOutside(0, c.x0, c.y0, w, h), 0);
  }
}

TEST_F(Drawing, WorldMappingRoundsToTheNearestDotAndMeasuresTheScreen) {
  WindowSet(0, 0, 1, 1);
  // The chart engine measures the screen this way.
  EXPECT_EQ(PhysicalX(1) + 1, 640);
  // World y points up, so 0 is the bottom row, 399. For y 0.5 the exact value is 199.5, which goes
  // up to 200 just as x does.
  EXPECT_EQ(PhysicalY(0) + 1, 400);
  EXPECT_EQ(PhysicalX(0.5), 320);  // 319.5 goes up
  EXPECT_EQ(PhysicalY(0.5), 200);
  EXPECT_DOUBLE_EQ(LogicalX(639), 1.0);
  EXPECT_DOUBLE_EQ(LogicalY(399), 0.0);
  // Corners in either order mean the same window.
  WindowSet(1, 1, 0, 0);
  EXPECT_EQ(PhysicalY(1), 0);
  // PhysicalY(1) has to stay 0 after this call, as it was under the window before it.
  WindowSet(0, 0, 0, 5);  // zero width: refused, the window stays
  EXPECT_EQ(PhysicalY(1), 0);
  WindowReset();
  EXPECT_EQ(PhysicalX(12.4), 12);
  // Without a window a coordinate is just rounded. Halves go upward, so -2.5 gives -2, where
  // rounding away from zero would give -3.
  EXPECT_EQ(PhysicalX(-2.5), -2);
}

TEST_F(Drawing, CircleIsClosedSoAFillStaysInside) {
  Circle(100, 100, 30, 1);
  for (auto [x, y] : {std::pair{130, 100}, {70, 100}, {100, 70}, {100, 130}})
    EXPECT_EQ(RawDot(0, x, y), 1) << x << "," << y;
  Paint(100, 100, 2, 1);
  EXPECT_EQ(RawDot(0, 100, 100), 2);
  EXPECT_EQ(RawDot(0, 0, 0), 0);
  EXPECT_EQ(RawDot(0, 131, 100), 0);
  int inside = 0;
  for (int y = 60; y < 140; ++y)
    for (int x = 60; x < 140; ++x) inside += RawDot(0, x, y) == 2;
  // The outline itself is one dot thick, so the fill has a radius of about 29 and an area near
  // 2642. The margin allows for the ragged edge but not for a leak.
  EXPECT_NEAR(inside, 3.14159 * 29 * 29, 150);
}

TEST_F(Drawing, PieSliceRadiiMeetTheArcAtItsEndDotsAndHoldAFill) {
  const double a = 1.0, b = 2.0;
  // Negative angles ask for radii from the centre to the arc's ends; their size gives the
  // direction.
  Circle(200, 200, 40, 1, -a, -b);
  // Repeats the half-up rounding of the drawing code to find the end dot: for 1.0 radian that is
  // (222,166). Sine is subtracted because screen y grows downward.
  const int ex1 = 200 + int(std::floor(40 * std::cos(a) + 0.5)), ey1 = 200 - int(std::floor(40 * std::sin(a) + 0.5));
  const int ex2 = 200 + int(std::floor(40 * std::cos(b) + 0.5)), ey2 = 200 - int(std::floor(40 * std::sin(b) + 0.5));
  EXPECT_EQ(RawDot(0, ex1, ey1), 1);
  EXPECT_EQ(RawDot(0, ex2, ey2), 1);
  EXPECT_EQ(RawDot(0, 200, 200), 1);
  // Inside the slice along its middle direction, as the pie chart paints.
  Paint(200 + 0.8 * 40 * std::cos(1.5) * 0.5, 200 - 0.8 * 40 * std::sin(1.5) * 0.5, 4, 1);
  int painted = 0, below = 0;
  for (int y = 150; y < 260; ++y)
    for (int x = 150; x < 260; ++x) {
      if (RawDot(0, x, y) != 4) continue;
      ++painted;
      // From 1 to 2 radians the slice lies wholly above its centre, so paint at row 200 or lower
      // has escaped past the centre or a radius.
      if (y >= 200) ++below;
    }
  EXPECT_NEAR(painted, 0.5 * 39 * 39 * (b - a), 150);  // the slice's area, no leak
  EXPECT_EQ(below, 0);
}

TEST_F(Drawing, ArcsRunCounterClockwiseAndThroughZeroWhenEndIsSmaller) {
  // The end is smaller than the start, so the arc runs from 5.5 up through a full turn, about
  // 6.28, and on to 0.5.
  Circle(100, 100, 20, 1, 5.5, 0.5);
  EXPECT_EQ(RawDot(0, 120, 100), 1);  // angle 0 is inside the sweep
  EXPECT_EQ(RawDot(0, 80, 100), 0);   // angle pi is not
  EXPECT_EQ(RawDot(0, 100, 100), 0);  // no radii for positive angles
  GraphicsReset();
  Circle(100, 100, 20, 1, 0, kTwoPi / 4);
  EXPECT_EQ(RawDot(0, 100, 80), 1);   // a quarter turn ends at 12 o'clock (up)
  EXPECT_EQ(RawDot(0, 100, 120), 0);
}

TEST_F(Drawing, AspectGivesEllipsesWithTheRadiusOnTheLongerAxis) {
  // With a ratio of 0.5 the width keeps the radius 20 and the height drops to 10. With 2.0 it is
  // the other way round.
  Circle(100, 100, 20, 1, 0, kTwoPi, 0.5);
  EXPECT_EQ(RawDot(0, 120, 100), 1);
  EXPECT_EQ(RawDot(0, 100, 90), 1);
  EXPECT_EQ(RawDot(0, 100, 80), 0);
  GraphicsReset();
  Circle(100, 100, 20, 1, 0, kTwoPi, 2.0);
  EXPECT_EQ(RawDot(0, 100, 80), 1);
  EXPECT_EQ(RawDot(0, 110, 100), 1);
  EXPECT_EQ(RawDot(0, 120, 100), 0);
}

TEST_F(Drawing, ExclusiveOrPutTwiceRestoresAndClipsToTheViewport) {
  for (int i = 0; i < 40; ++i) Line(i * 3, 0, 200 - i, 120, i % 16);
  LineBoxFill(10, 10, 60, 30, 9);
  const Image img = ImageGet(5, 5, 80, 40);
  // Joins the four planes into one copy, so that whole states can be compared, dots hidden from a
  // sample included.
  auto planes = [] {
    std::vector<uint8_t> v;
    for (int p = 0; p < 4; ++p) v.insert(v.end(), GraphicsPlane(0, p), GraphicsPlane(0, p) + kGraphicsPlaneSize);
    return v;
  };
  const auto start = planes();
  // No mode is given, so the default applies. The second put undoes the first, because x xor y xor
  // y is x again.
  ImagePut(30, 20, img);
  EXPECT_NE(planes(), start);
  ImagePut(30, 20, img);
  EXPECT_EQ(planes(), start);
  // Partly outside the screen: the part inside comes back just the same.
  ImagePut(600, 380, img);
  ImagePut(600, 380, img);
  EXPECT_EQ(planes(), start);
  // Inside a viewport nothing outside it changes.
  View(100, 100, 120, 110);
  ImagePut(-50, -50, img);
  ViewReset();
  auto now = planes();
  int changedOutside = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      bool inView = x >= 100 && x <= 120 && y >= 100 && y <= 110;
      // A row is 80 bytes and the highest bit is the leftmost dot: x 100 is byte 12 of its row,
      // bit 08h. A dot counts once however many of its planes differ.
      size_t off = size_t(y) * 80 + x / 8;
      uint8_t bit = uint8_t(0x80 >> (x % 8));
      bool changed = false;
      for (int p = 0; p < 4; ++p)
        if ((now[p * kGraphicsPlaneSize + off] ^ start[p * kGraphicsPlaneSize + off]) & bit) changed = true;
      if (changed && !inView) ++changedOutside;
    }
  EXPECT_EQ(changedOutside, 0);
}

TEST_F(Drawing, BadInputClipsAndEnds) {
  // The ends lie so far out that stepping dot by dot from there would practically never finish, so
  // the line has to be clipped first.
  Line(-1e12, 5, 1e12, 5, 1);  // ends at once, one row across the screen
  for (int x : {0, 319, 639}) EXPECT_EQ(RawDot(0, x, 5), 1);
  EXPECT_EQ(DotsOutside(0, 0, 5, 640, 1), 0);
  GraphicsReset();
  Line(-5e9, -5e9, 5e9, 5e9, 2);
  EXPECT_EQ(RawDot(0, 100, 100), 2);
  Pset(std::nan(""), 3, 4);
  Pset(640, 0, 4);
  Pset(0, 400, 4);
  // Rows 395 to 399 are what remains after clipping, so the last dot of the screen is coloured.
  LineBoxFill(-1e9, 395, 1e9, 1e9, 6);  // bottom rows only
  EXPECT_EQ(RawDot(0, 639, 399), 6);
  Circle(320, 200, 1e15, 3);  // huge radius: off the screen, still ends
  PaintTile(300, 300, "", 15);
  View(700, 0, 800, 10);  // wholly off the screen: refused
  // The refused viewport leaves the old one in force, which still begins at column 0.
  EXPECT_EQ(ViewGet().x1, 0);
  View(-10, -10, 2000, 2000);  // clipped to the screen
  EXPECT_EQ(ViewGet().x2, 639);
  EXPECT_EQ(ViewGet().y2, 399);
  // Reading outside the screen gives -1, which cannot be confused with a colour, since those start
  // at 0.
  EXPECT_EQ(Point(-1, 0), -1);
  // A fill of the whole (almost empty) screen ends and fills it.
  GraphicsReset();
  Paint(10, 10, 9, 15);
  EXPECT_EQ(RawDot(0, 639, 399), 9);
  EXPECT_EQ(Point(0, 0), 9);
}

TEST_F(Drawing, EightColourModeWritesThreePlanesAndDrawsOnTheDrawingPage) {
  // With this port value there are eight colours, so 15 keeps its lower three bits and reads back
  // as 7.
  OutPort(port::ModeFlipFlop2, 0x00);
  Pset(0, 0, 15);
  EXPECT_EQ(RawDot(0, 0, 0), 7);
  EXPECT_EQ(Point(0, 0), 7);
  // Back to sixteen colours, so 12, which needs the fourth plane, survives. It must appear on page
  // 1 alone, and Point reads from the drawing page as well.
  OutPort(port::ModeFlipFlop2, 0x01);
  DrawPageSet(1);
  Pset(1, 0, 12);
  EXPECT_EQ(RawDot(1, 1, 0), 12);
  EXPECT_EQ(RawDot(0, 1, 0), 0);
  EXPECT_EQ(Point(1, 0), 12);
}

}  // namespace
}  // namespace platform
