// The graphics and memory module: filled boxes through the charger, the
// screen switched on and off, page 1 saved into expanded or DOS memory and
// put back, and the retrace counter.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/memory.h"
#include "platform/session.h"
#include "saver/graphics.h"
#include "saver/memory.h"
#include "saver/tests/saver_fixture.h"
#include "saver/vsync.h"
#include "testing/screen.h"

namespace saver {
namespace {

using platform::EmmSettings;

class Kt : public savertest::SaverTest {};

// Every dot of page 0 in the box has the colour, every other one is c0.
void ExpectBox(int x1, int y1, int x2, int y2, int colour, int c0) {
  int wrong = 0;
  for (int y = 0; y < platform::kGraphicsHeight; ++y)
    for (int x = 0; x < platform::kGraphicsWidth; ++x) {
      bool in = x >= x1 && x <= x2 && y >= y1 && y <= y2;
      if (qevtest::RawDot(0, x, y) != (in ? colour : c0) && wrong++ < 5)
        ADD_FAILURE() << "dot " << x << "," << y << " is " << qevtest::RawDot(0, x, y);
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(Kt, BoxFillMasksAndClipping) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    int ex1, ey1, ex2, ey2;  // what is filled; ex1 > ex2 for nothing
  };
  const Case cases[] = {
      {"over three words", 3, 1, 40, 2, 3, 1, 40, 2},
      {"corners reversed", 40, 2, 3, 1, 3, 1, 40, 2},
      {"inside one word", 17, 0, 22, 0, 17, 0, 22, 0},
      {"one dot", 31, 7, 31, 7, 31, 7, 31, 7},
      {"whole words", 16, 5, 47, 6, 16, 5, 47, 6},
      {"clipped top left", -5, -5, 4, 3, 0, 0, 4, 3},
      {"clipped bottom right", 630, 395, 700, 500, 630, 395, 639, 399},
      {"wholly left and above", -10, -10, -1, -1, 1, 0, 0, 0},
      {"wholly right", 640, 0, 700, 10, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawBankSet(0);
    // Over a page in colour 9 the box takes colour 6 in all four planes.
    BoxFill(0, 0, 639, 399, 9);
    platform::PortLogEnable(true);
    BoxFill(c.x1, c.y1, c.x2, c.y2, 6);
    auto log = platform::PortLogTake();
    platform::PortLogEnable(false);
    ExpectBox(c.ex1, c.ey1, c.ex2, c.ey2, 6, 9);
    if (c.ex1 <= c.ex2) {
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log.back(), (platform::PortWrite{platform::port::GrcgMode, 0x00}));
    }
  }
}

TEST_F(Kt, ScreenOnAndOff) {
  GraphicsStart();
  EXPECT_TRUE(platform::Analog16());
  EXPECT_TRUE(platform::GraphicsDisplayOn());
  PaletteEntrySet(3, 1, 2, 3);
  int r, g, b;
  platform::AnalogPaletteGet(3, r, g, b);
  EXPECT_EQ(r * 100 + g * 10 + b, 123);
  PaletteShadow(3, r, g, b);
  EXPECT_EQ(r * 100 + g * 10 + b, 123);
  DrawBankSet(1);
  DisplayBankSet(1);
  DrawBankSet(0);
  BoxFill(0, 0, 10, 10, 12);
  GraphicsEnd();
  EXPECT_FALSE(platform::GraphicsDisplayOn());
  EXPECT_FALSE(platform::Analog16());
  EXPECT_EQ(platform::DrawPage(), 0);
  EXPECT_EQ(platform::DisplayPage(), 0);
  EXPECT_EQ(qevtest::DotsOutside(0, 0, 0, 0, 0), 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(platform::DigitalPaletteGet(i), i);
  PaletteShadow(9, r, g, b);  // the default table's blue
  EXPECT_EQ(r * 100 + g * 10 + b, 15);
}

// Page 1 with a mark of each colour, saved, cleared, put back.
class PageSave : public Kt {
 protected:
  void Mark() {
    DrawBankSet(1);
    for (int c = 1; c < 16; ++c) BoxFill(20 * c, 10 * c, 20 * c + 30, 10 * c + 100, c);
    DrawBankSet(0);
    for (int p = 0; p < 4; ++p) marked_[p].assign(platform::GraphicsPlane(1, p), platform::GraphicsPlane(1, p) + 32000);
  }
  bool Restored(int planes) {
    for (int p = 0; p < planes; ++p)
      if (std::vector<uint8_t>(platform::GraphicsPlane(1, p), platform::GraphicsPlane(1, p) + 32000) != marked_[p])
        return false;
    return true;
  }
  void ClearPage1() {
    DrawBankSet(1);
    DrawPageClear();
    DrawBankSet(0);
  }
  std::vector<uint8_t> marked_[4];
};

TEST_F(PageSave, IntoExpandedMemoryFourOrThreePlanes) {
  for (bool intensity : {true, false}) {
    SCOPED_TRACE(intensity ? "16-colour board" : "no 16-colour board");
    qevtest::ResetAll();
    platform::GraphicsReset();
    platform::IntensityPlaneSet(intensity);
    Mark();
    const int planes = intensity ? 4 : 3;
    ASSERT_EQ(GraphicsPageSave(1), 0);
    EXPECT_EQ(GraphicsPageSavedPlanes(), planes);
    EXPECT_EQ(platform::EmmHandlesOpen(), planes);
    // Each handle is named; the later ones find the earlier names in use.
    for (int h = 1; h <= planes; ++h)
      EXPECT_EQ(platform::EmmHandleName(uint16_t(h)), std::string("kt.lib ") + char('0' + h - 1));
    EXPECT_EQ(platform::DosMemoryFree(), platform::kDosMemoryParagraphs);
    EXPECT_EQ(GraphicsPageSave(1), 0);  // saved already: nothing more taken
    EXPECT_EQ(platform::EmmHandlesOpen(), planes);
    ClearPage1();
    GraphicsPageRestore();
    EXPECT_TRUE(Restored(planes));
    EXPECT_EQ(platform::EmmHandlesOpen(), 0);
    EXPECT_EQ(GraphicsPageSavedPlanes(), 0);
    EXPECT_EQ(platform::DrawPage(), 0);
  }
}

TEST_F(PageSave, WhereThePageGoes) {
  struct Case {
    const char* what;
    EmmSettings emm;
    int handles;       // EMS handles taken
    bool dos;          // DOS memory taken
    const char* name;  // of the first handle
  };
  EmmSettings b000, noPages, v32, taken, noDriver;
  b000.frame = 0xB000;
  noPages.pages = 0;
  v32.version = 0x32;
  taken.namesInUse = {"kt.lib 0"};
  noDriver.driver = false;
  const Case cases[] = {
      {"frame at B000h: DOS memory", b000, 0, true, ""},
      {"no free pages: DOS memory", noPages, 0, true, ""},
      {"no driver: DOS memory", noDriver, 0, true, ""},
      {"version 3.2: pages from the frame segment, unnamed", v32, 4, false, ""},
      {"\" 0\" in use: the first takes \" 1\"", taken, 4, false, "kt.lib 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qevtest::ResetAll();
    platform::GraphicsReset();
    platform::EmmSettingsSet(c.emm);
    Mark();
    ASSERT_EQ(GraphicsPageSave(1), 0);
    EXPECT_EQ(platform::EmmHandlesOpen(), c.handles);
    if (c.handles) {
      EXPECT_EQ(platform::EmmHandleName(1), c.name);
    }
    // DOS blocks come from the top of memory, four of 32000 bytes.
    EXPECT_EQ(platform::DosMemoryFree(), platform::kDosMemoryParagraphs - (c.dos ? 4 * 2001 : 0));
    if (c.dos) {
      uint16_t low = 0, largest = 0;
      ASSERT_EQ(platform::DosAllocate(1, low, largest), 0);
      EXPECT_EQ(low, platform::kDosMemoryFirst);
      platform::DosFree(low);
    }
    ClearPage1();
    GraphicsPageRestore();
    EXPECT_TRUE(Restored(4));
    EXPECT_EQ(platform::EmmHandlesOpen(), 0);
    EXPECT_EQ(platform::DosMemoryFree(), platform::kDosMemoryParagraphs);
  }
}

TEST_F(PageSave, OutOfMemoryKeepsNothing) {
  EmmSettings noDriver;
  noDriver.driver = false;
  platform::EmmSettingsSet(noDriver);
  platform::DosMemoryBudgetSet(3 * 2001 + 10);  // room for three planes only
  Mark();
  EXPECT_EQ(GraphicsPageSave(1), kPageSaveFailed);
  EXPECT_EQ(GraphicsPageSavedPlanes(), 0);
  EXPECT_EQ(platform::DosMemoryFree(), 3u * 2001 + 10);
  EXPECT_EQ(platform::DrawPage(), 0);
  // Nothing to put back: page 1 stays as it is.
  ClearPage1();
  GraphicsPageRestore();
  EXPECT_EQ(qevtest::DotsOutside(1, 0, 0, 0, 0), 0);
  // With flag 0 a driver of fewer than 8 free pages is refused at once.
  qevtest::ResetAll();
  EmmSettings seven;
  seven.pages = 7;
  platform::EmmSettingsSet(seven);
  EXPECT_EQ(GraphicsPageSave(0), kPageSaveFailed);
  EXPECT_EQ(platform::DosMemoryFree(), platform::kDosMemoryParagraphs);
  EXPECT_EQ(GraphicsPageSave(1), 0);  // the saver's call takes it all the same
}

TEST_F(Kt, RetraceCounter) {
  EXPECT_EQ(VsyncUnhook(), 1);
  // Not hooked, the wait ends as a retrace begins.
  VsyncWait();
  EXPECT_TRUE(platform::InRetrace());
  ASSERT_EQ(VsyncHook(), 0);
  EXPECT_EQ(VsyncHook(), 1);
  const uint64_t start = platform::RetraceCount();
  while (platform::RetraceCount() < start + 3) platform::Idle();
  EXPECT_EQ(VsyncCountGet(), platform::RetraceCount() - start);
  VsyncCountClear();
  EXPECT_EQ(VsyncCountGet(), 0);
  const uint64_t before = platform::RetraceCount();
  VsyncWait();
  EXPECT_EQ(platform::RetraceCount(), before + 1);
  EXPECT_EQ(VsyncUnhook(), 0);
}

}  // namespace
}  // namespace saver
