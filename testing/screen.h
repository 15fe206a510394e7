// The text screen and the graphics planes read back as a user would see
// them, for assertions.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "testing/machine_test.h"

namespace qevtest {

// Cells of a row (1-based) as UTF-8: a double-width character appears once
// and counts two cells (platform/host/dump.h).
std::string Row(int row);
std::string Cells(int row, int col, int count);
// Cells of a row as the machine's text: a double-width character is its two
// bytes in its two cells, so byte offsets are cell offsets.
std::string SjisCells(int row, int col, int count);
// The attribute letters of the cells (platform/host/dump.h TextRowAttrs).
std::string AttrCells(int row, int col, int count);
// The text VRAM as bytes.
std::string TextVram();
// Whether any row shows the text (UTF-8).
bool ScreenShows(const std::string& utf8);
bool ScreenShows(const std::u8string& utf8);
// The cells an expected text (UTF-8) would cover from a cell: compare the
// two to see a text at its place.
std::string CellsLike(int row, int col, const std::string& utf8);

// An 80-cell row as the machine's text: texts (UTF-8) placed at their
// columns on blanks (a double-width character is two bytes in two cells),
// to compare with SjisCells(row, 1, 80).
std::string Layout(std::initializer_list<std::pair<int, const char8_t*>> fields);

// The colour of a dot of a graphics page, read straight from the planes.
int RawDot(int page, int x, int y);
// '.' for colour 0, '0'-'9' and 'a'-'f' for the others.
char DotChar(int colour);
// The rectangle of a page at (x0, y0) as rows of DotChar.
std::vector<std::string> Art(int page, int x0, int y0, int w, int h);
// Dots that are not 0 outside the rectangle.
int DotsOutside(int page, int x0, int y0, int w, int h);

// A fresh machine with the graphics side at power-on and no port log.
class GraphicsTest : public MachineTest {
 protected:
  void SetUp() override;
};

}  // namespace qevtest
