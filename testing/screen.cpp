/*
 * Turns text cells and graphics planes into strings and counts that an assertion can compare. Text
 * rows and columns are 1-based, while string offsets and dot coordinates start at 0. The machine's
 * text has one byte per cell, so byte offsets stand for columns, and the picture rows are built
 * from single dots read out of the planes.
 */
#include "testing/screen.h"

#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/host/dump.h"
#include "platform/machine.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace qevtest {

std::string Row(int row) { return platform::TextRowUtf8(row); }
std::string Cells(int row, int col, int count) { return platform::TextCellsUtf8(row, col, count); }
std::string SjisCells(int row, int col, int count) { return platform::TextRowSjis(row).substr(col - 1, count); }
std::string AttrCells(int row, int col, int count) { return platform::TextRowAttrs(row).substr(col - 1, count); }

std::string TextVram() {
  const uint8_t* v = platform::M().text.vram;
  return std::string(reinterpret_cast<const char*>(v), platform::kTextVramSize);
}

bool ScreenShows(const std::string& utf8) {
  for (int row = 1; row <= platform::kTextRows; ++row)
    if (Row(row).find(utf8) != std::string::npos) return true;
  return false;
}
bool ScreenShows(const std::u8string& utf8) { return ScreenShows(std::string(utf8.begin(), utf8.end())); }

std::string CellsLike(int row, int col, const std::string& utf8) {
  // The Shift-JIS size is the width in cells: an A and one kanji make 1 + 2 = 3 cells.
  return Cells(row, col, static_cast<int>(platform::Utf8ToSjis(utf8).size()));
}

std::string Layout(std::initializer_list<std::pair<int, const char8_t*>> fields) {
  std::string row(80, ' ');
  for (const auto& [col, text] : fields) {
    const std::string t = platform::Sj(text);
    // Later fields overwrite earlier ones. A text that runs past column 80 lengthens the row, so
    // it no longer equals 80 cells.
    row.replace(size_t(col - 1), t.size(), t);
  }
  return row;
}

int RawDot(int page, int x, int y) {
  int c = 0;
  // The leftmost dot is the top bit: x = 10 is byte 1, shifted right by 5. Plane p supplies bit p
  // of the colour, so planes 0 and 2 alone give 5.
  for (int p = 0; p < platform::kGraphicsPlanes; ++p)
    c |= ((platform::GraphicsPlane(page, p)[y * platform::kGraphicsPitch + x / 8] >> (7 - x % 8)) & 1) << p;
  return c;
}

char DotChar(int c) { return c == 0 ? '.' : "0123456789abcdef"[c]; }

std::vector<std::string> Art(int page, int x0, int y0, int w, int h) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string r;
    for (int x = x0; x < x0 + w; ++x) r += DotChar(RawDot(page, x, y));
    rows.push_back(r);
  }
  return rows;
}

int DotsOutside(int page, int x0, int y0, int w, int h) {
  int n = 0;
  for (size_t off = 0; off < platform::kGraphicsShownBytes; ++off) {
    uint8_t any = 0;
    // Planes are merged first so that a dot set in several of them counts once; a byte blank in
    // all is skipped.
    for (int p = 0; p < platform::kGraphicsPlanes; ++p) any |= platform::GraphicsPlane(page, p)[off];
    if (!any) continue;
    const int y = int(off / platform::kGraphicsPitch), xb = int(off % platform::kGraphicsPitch) * 8;
    for (int i = 0; i < 8; ++i) {
      const int x = xb + i;
      if ((any & (0x80 >> i)) && (x < x0 || x >= x0 + w || y < y0 || y >= y0 + h)) ++n;
    }
  }
  return n;
}

void GraphicsTest::SetUp() {
  MachineTest::SetUp();
  platform::GraphicsReset();
  platform::DrawReset();
  platform::PortLogEnable(false);
}

}  // namespace qevtest
