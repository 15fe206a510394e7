#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "testing/screen.h"

namespace platform {
namespace {

using qevtest::RawDot;

class Hardware : public qevtest::GraphicsTest {
 protected:
  static void Tiles(uint8_t b, uint8_t r, uint8_t g, uint8_t i) {
    for (uint8_t v : {b, r, g, i}) OutPort(port::GrcgTile, v);
  }
  static void FillPlanes(int page, uint8_t v) {
    for (int p = 0; p < 4; ++p) std::memset(GraphicsPlane(page, p), v, kGraphicsPlaneSize);
  }
  static std::array<uint8_t, 4> At(int page, uint32_t off) {
    return {GraphicsPlane(page, 0)[off], GraphicsPlane(page, 1)[off], GraphicsPlane(page, 2)[off],
            GraphicsPlane(page, 3)[off]};
  }
  // The controller's scroll programmed as the JPEG viewer does it.
  static void ViewerScroll(int line) {
    const int s = (line + 1) % 400;
    const uint8_t f = 0x40;
    OutPort(port::GdcCommand, 0x70);
    for (int v : {(s * 40) & 0xFF, (s * 40) >> 8, ((400 - s) << 4) & 0xFF, f | ((400 - s) >> 4), 0, 0,
                  (s << 4) & 0xFF, f | (s >> 4)})
      OutPort(port::GdcParameter, uint8_t(v));
  }
};

TEST_F(Hardware, ChargerTileWriteAndReadModifyWrite) {
  FillPlanes(0, 0x0F);
  // Tile write: every enabled plane takes its tile byte, whatever is written
  // and whichever plane's segment the write goes to.
  OutPort(port::GrcgMode, 0x80);
  Tiles(0xFF, 0x00, 0xAA, 0x55);
  GvramWrite(GvramPlaneOfSegment(0xB800), 10, 0x12);
  EXPECT_EQ(At(0, 10), (std::array<uint8_t, 4>{0xFF, 0x00, 0xAA, 0x55}));
  // A disabled plane (bit 1: red) keeps its byte.
  OutPort(port::GrcgMode, 0x82);
  Tiles(0x11, 0x22, 0x33, 0x44);
  GvramWrite(0, 11, 0x00);
  EXPECT_EQ(At(0, 11), (std::array<uint8_t, 4>{0x11, 0x0F, 0x33, 0x44}));
  // Read-modify-write: the written bits take the tile's bits.
  OutPort(port::GrcgMode, 0xC0);
  Tiles(0xFF, 0x00, 0xFF, 0x00);
  GvramWrite(2, 12, 0xF0);
  EXPECT_EQ(At(0, 12), (std::array<uint8_t, 4>{0xFF, 0x0F, 0xFF, 0x0F}));
  // A word write puts the low byte on the left.
  GvramWrite16(0, 20, 0xFF00);
  EXPECT_EQ(At(0, 20), (std::array<uint8_t, 4>{0x0F, 0x0F, 0x0F, 0x0F}));
  EXPECT_EQ(At(0, 21), (std::array<uint8_t, 4>{0xFF, 0x00, 0xFF, 0x00}));
  // Writing the mode restarts the tile sequence at blue.
  OutPort(port::GrcgTile, 0x99);
  OutPort(port::GrcgMode, 0x80);
  Tiles(0x01, 0x02, 0x03, 0x04);
  GvramWrite(0, 30, 0);
  EXPECT_EQ(At(0, 30), (std::array<uint8_t, 4>{0x01, 0x02, 0x03, 0x04}));
  // Off: a plain write of one plane.
  OutPort(port::GrcgMode, 0x00);
  GvramWrite(3, 40, 0x5A);
  EXPECT_EQ(At(0, 40), (std::array<uint8_t, 4>{0x0F, 0x0F, 0x0F, 0x5A}));
  // Outside the plane nothing is written.
  GvramWrite(0, kGraphicsPlaneSize, 0xFF);
  GvramWrite(4, 0, 0xFF);
  EXPECT_EQ(GvramPlaneOfSegment(0xA000), -1);
}

TEST_F(Hardware, AStringOfBytesIsWrittenAsSingleWritesAre) {
  FillPlanes(0, 0x0F);
  FillPlanes(1, 0x0F);
  const uint8_t bytes[3] = {0x12, 0x34, 0x56};
  OutPort(port::DrawPage, 1);
  GvramWriteBytes(2, 100, bytes, 3);
  EXPECT_EQ(At(1, 101), (std::array<uint8_t, 4>{0x0F, 0x0F, 0x34, 0x0F}));
  EXPECT_EQ(At(0, 101), (std::array<uint8_t, 4>{0x0F, 0x0F, 0x0F, 0x0F}));
  // Through the charger each byte gets the tiles; the end of the plane cuts the string.
  OutPort(port::GrcgMode, 0x80);
  Tiles(0xFF, 0x00, 0xAA, 0x55);
  GvramWriteBytes(0, 200, bytes, 2);
  EXPECT_EQ(At(1, 201), (std::array<uint8_t, 4>{0xFF, 0x00, 0xAA, 0x55}));
  EXPECT_EQ(At(1, 202), (std::array<uint8_t, 4>{0x0F, 0x0F, 0x0F, 0x0F}));
  OutPort(port::GrcgMode, 0x00);
  GvramWriteBytes(1, kGraphicsPlaneSize - 1, bytes, 3);
  EXPECT_EQ(GraphicsPlane(1, 1)[kGraphicsPlaneSize - 1], 0x12);
}

TEST_F(Hardware, ChargerCompareReadAndTheDrawingPage) {
  GraphicsPlane(0, 0)[5] = 0xF0;
  GraphicsPlane(0, 1)[5] = 0xCC;
  OutPort(port::GrcgMode, 0x80);
  Tiles(0xFF, 0xFF, 0x00, 0x00);
  // Bit set where blue, red, green, intensity equal 1, 1, 0, 0.
  EXPECT_EQ(GvramRead(0, 5), 0xC0);
  OutPort(port::GrcgMode, 0x00);
  EXPECT_EQ(GvramRead(1, 5), 0xCC);
  // Writes and the charger reach the page of port A6h only.
  OutPort(port::DrawPage, 1);
  OutPort(port::GrcgMode, 0x80);
  Tiles(0xFF, 0xFF, 0xFF, 0xFF);
  GvramWrite(0, 0, 0);
  EXPECT_EQ(At(1, 0), (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(At(0, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST_F(Hardware, AnalogAndDigitalPalettesAreKeptApart) {
  OutPort(port::Palette0, 5);
  OutPort(port::Palette1, 3);   // green
  OutPort(port::Palette2, 4);   // red
  OutPort(port::Palette3, 6);   // blue
  EXPECT_EQ(DisplayedColour(5), (Rgb{4 * 17, 3 * 17, 6 * 17}));
  EXPECT_EQ(InPort(port::Palette2), 4);
  // Values out of range are ignored.
  OutPort(port::Palette0, 16);
  OutPort(port::Palette1, 16);
  EXPECT_EQ(InPort(port::Palette0), 5);
  EXPECT_EQ(DisplayedColour(5), (Rgb{4 * 17, 3 * 17, 6 * 17}));
  // The power-on analog colours the programs' grids and bands use.
  EXPECT_EQ(DisplayedColour(8), (Rgb{68, 68, 68}));
  EXPECT_EQ(DisplayedColour(9), (Rgb{0, 0, 255}));
  EXPECT_EQ(DisplayedColour(15), (Rgb{255, 255, 255}));

  // 8-colour mode: the same ports reach the digital palette.
  OutPort(port::ModeFlipFlop2, 0x00);
  EXPECT_FALSE(Analog16());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(DigitalPaletteGet(i), i);
  OutPort(port::Palette0, 0x70);  // colour 3 shows as 7 (white), colour 7 as 0
  EXPECT_EQ(DisplayedColour(3), (Rgb{255, 255, 255}));
  EXPECT_EQ(DisplayedColour(7), (Rgb{0, 0, 0}));
  EXPECT_EQ(DisplayedColour(1), (Rgb{0, 0, 255}));
  EXPECT_EQ(DisplayedColour(12), (Rgb{0, 255, 0}));  // no intensity plane
  // Back in 16-colour mode the analog entries are as they were.
  OutPort(port::ModeFlipFlop2, 0x01);
  EXPECT_EQ(DisplayedColour(5), (Rgb{4 * 17, 3 * 17, 6 * 17}));
  EXPECT_EQ(DisplayedColour(3), (Rgb{119, 0, 119}));
  OutPort(port::ModeFlipFlop2, 0x80);  // not a register: ignored
  EXPECT_TRUE(Analog16());
  OutPort(port::ModeFlipFlop2, 0x41);  // another register: 16-colour mode stays
  EXPECT_TRUE(Analog16());

  // PALETTE without arguments: the power-on colours of both palettes again.
  DigitalPaletteSet(3, 7);
  PaletteStandard();
  EXPECT_EQ(DisplayedColour(5), (Rgb{0, 119, 119}));
  EXPECT_EQ(DisplayedColour(9), (Rgb{0, 0, 255}));
  EXPECT_EQ(DigitalPaletteGet(3), 3);
  EXPECT_TRUE(Analog16());
}

TEST_F(Hardware, PagesDisplayAndModes) {
  OutPort(port::DisplayPage, 1);
  OutPort(port::DrawPage, 1);
  EXPECT_EQ(DisplayPage(), 1);
  OutPort(port::DrawPage, 2);  // ignored
  EXPECT_EQ(DrawPage(), 1);
  OutPort(port::GdcCommand, 0x0C);
  EXPECT_FALSE(GraphicsDisplayOn());
  OutPort(port::GdcCommand, 0x0D);
  EXPECT_TRUE(GraphicsDisplayOn());
  GraphicsDisplaySet(false);
  EXPECT_FALSE(GraphicsDisplayOn());

  GraphicsPlane(1, 2)[100] = 0x81;
  EXPECT_FALSE(ScreenModeSet(85));
  EXPECT_EQ(DisplayPage(), 1);
  for (int mode : {84, 87, 88, 89, 97, 98}) {
    SCOPED_TRACE(mode);
    OutPort(port::ModeFlipFlop2, 0x00);
    EXPECT_TRUE(ScreenModeSet(mode));
    EXPECT_EQ(ScreenMode(), mode);
    EXPECT_TRUE(Analog16());
    EXPECT_TRUE(GraphicsDisplayOn());
    EXPECT_EQ(DrawPage(), 0);
    EXPECT_EQ(DisplayPage(), 0);
    EXPECT_DOUBLE_EQ(ScreenAspect(), mode == 84 ? 0.5 : 1.0);
    EXPECT_EQ(GraphicsPlane(1, 2)[100], 0x81);  // a mode never clears
  }
  DrawPageSet(1);
  GraphicsClear();
  EXPECT_EQ(GraphicsPlane(1, 2)[100], 0);
}

TEST_F(Hardware, ScrollAreasFromTheControllerCommand) {
  ScrollArea a, b;
  ScrollAreasGet(a, b);
  EXPECT_EQ(a.startWord, 0u);
  EXPECT_EQ(a.lines, 400);
  EXPECT_EQ(ShownLineOffset(399), 399u * 80);
  ViewerScroll(99);  // line 99 at the bottom: lines 100..399 then 0..99
  ScrollAreasGet(a, b);
  EXPECT_EQ(a.startWord, 100u * 40);
  EXPECT_EQ(a.lines, 300);
  EXPECT_EQ(b.startWord, 0u);
  EXPECT_EQ(b.lines, 100);
  EXPECT_EQ(ShownLineOffset(0), 100u * 80);
  EXPECT_EQ(ShownLineOffset(299), 399u * 80);
  EXPECT_EQ(ShownLineOffset(300), 0u);
  EXPECT_EQ(ShownLineOffset(399), 99u * 80);
  ViewerScroll(399);  // back to the start
  EXPECT_EQ(ShownLineOffset(0), 0u);
  EXPECT_EQ(ShownLineOffset(399), 399u * 80);
  // Parameters of other commands do not reach the scroll areas.
  OutPort(port::GdcCommand, 0x47);
  OutPort(port::GdcParameter, 0x28);
  EXPECT_EQ(ShownLineOffset(0), 0u);
}

TEST_F(Hardware, RetraceFollowsTheVirtualClock) {
  Machine& m = M();
  ASSERT_EQ(m.session.frontEnd, FrontEndKind::Headless);
  m.session.clockMs = 0;
  EXPECT_TRUE(InRetrace());
  EXPECT_EQ(InPort(port::GdcStatus) & kGdcStatusRetrace, kGdcStatusRetrace);
  m.session.clockMs = 2;
  EXPECT_FALSE(InRetrace());
  EXPECT_EQ(InPort(port::TextGdcStatus) & kGdcStatusRetrace, 0);
  m.session.clockMs = 17;
  EXPECT_EQ(RetraceCount(), 0u);
  m.session.clockMs = 18;
  EXPECT_EQ(RetraceCount(), 1u);
  EXPECT_TRUE(InRetrace());

  // A program spinning on the status port moves the clock on, so the
  // wait-while-set, wait-until-set loop ends at the next frame.
  m.session.clockMs = 5;
  while (InPort(port::TextGdcStatus) & kGdcStatusRetrace) {
  }
  while (!(InPort(port::TextGdcStatus) & kGdcStatusRetrace)) {
  }
  EXPECT_EQ(RetraceCount(), 1u);
  // RetraceWait is one frame each time: 56.42 frames a virtual second.
  m.session.clockMs = 0;
  for (int i = 0; i < 100; ++i) RetraceWait();
  EXPECT_EQ(RetraceCount(), 100u);
  EXPECT_EQ(m.session.clockMs, (100u * kFrameMicros + 999) / 1000);
}

TEST_F(Hardware, PortLogAndPowerOnStateOfAZeroedMachine) {
  PortLogEnable(true);
  OutPort(port::DisplayPage, 1);
  OutPort(0x64, 0);  // not graphics: logged, nothing else
  EXPECT_EQ(InPort(0x31), 0xFF);
  EXPECT_EQ(PortLogTake(), (std::vector<PortWrite>{{0xA4, 1}, {0x64, 0}}));
  PortLogEnable(false);
  OutPort(port::DisplayPage, 0);
  EXPECT_TRUE(PortLogTake().empty());

  // A reset machine has a zero graphics block; first use brings power-on.
  GraphicsPlane(0, 0)[0] = 0xFF;
  MachineReset(true);
  EXPECT_TRUE(GraphicsDisplayOn());
  EXPECT_TRUE(TextDisplayOn());
  EXPECT_TRUE(Analog16());
  EXPECT_EQ(DisplayedColour(9), (Rgb{0, 0, 255}));
  EXPECT_EQ(RawDot(0, 0, 0), 0);
  EXPECT_EQ(ShownLineOffset(1), 80u);
  const uint32_t seq = M().session.graphicsSeq;
  GvramWrite(0, 0, 1);
  EXPECT_NE(M().session.graphicsSeq, seq);
}

}  // namespace
}  // namespace platform
