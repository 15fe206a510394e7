// Shared by the graphics tests: a fresh machine, and dots read and drawn as
// small pictures of characters ('.' colour 0, '0'-'9' and 'a'-'f' colours).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/machine.h"
#include "platform/session.h"

namespace platform::testing {

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineCreatePrivate();
    SessionReset();
    GraphicsReset();
    DrawReset();
    PortLogEnable(false);
  }
};

// The colour of a dot of a page, read straight from the planes.
inline int RawDot(int page, int x, int y) {
  int c = 0;
  for (int p = 0; p < kGraphicsPlanes; ++p)
    c |= ((GraphicsPlane(page, p)[y * kGraphicsPitch + x / 8] >> (7 - x % 8)) & 1) << p;
  return c;
}

inline char DotChar(int c) { return c == 0 ? '.' : "0123456789abcdef"[c]; }

// The rectangle of a page at (x0, y0) as rows of characters.
inline std::vector<std::string> Art(int page, int x0, int y0, int w, int h) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string r;
    for (int x = x0; x < x0 + w; ++x) r += DotChar(RawDot(page, x, y));
    rows.push_back(r);
  }
  return rows;
}

// Dots that are not 0 outside the rectangle.
inline int DotsOutside(int page, int x0, int y0, int w, int h) {
  int n = 0;
  for (size_t off = 0; off < kGraphicsShownBytes; ++off) {
    uint8_t any = 0;
    for (int p = 0; p < kGraphicsPlanes; ++p) any |= GraphicsPlane(page, p)[off];
    if (!any) continue;
    const int y = int(off / kGraphicsPitch), xb = int(off % kGraphicsPitch) * 8;
    for (int i = 0; i < 8; ++i) {
      const int x = xb + i;
      if ((any & (0x80 >> i)) && (x < x0 || x >= x0 + w || y < y0 || y >= y0 + h)) ++n;
    }
  }
  return n;
}

}  // namespace platform::testing
