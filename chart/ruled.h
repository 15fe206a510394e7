// Ruled tables on the PC-PR201: the PC-98 box-drawing pieces (Shift-JIS row
// 86h, sent as their JIS codes through PrinterTextSend), the tab command that
// precedes a block of lines, rules across a table and the row of column bars
// that the text of a line is printed over.
//
// What a caller may rely on:
// - Every piece here is a text for PrinterTextSend: single-byte commands as
//   they are, each box piece a double-byte character.
// - A rule is one printed line: ESC "H", FS "A", its left piece and its run
//   of pieces from the left margin, CR, then what carries the head to the
//   right end (a tab command and the tab, in the caller's order with FS "A")
//   and the right piece, CR LF.
// - A row of column bars ends with CR and no line feed, so the next text
//   prints over the same line.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace chart {

// Pieces by their Shift-JIS codes, named for where the tables use them.
namespace box {
constexpr uint16_t RuleFill = 0x86A2;     // the run of a rule between rows
constexpr uint16_t BorderFill = 0x86A3;   // the run of a table's top and bottom border
constexpr uint16_t ThinBar = 0x86A4;      // a thin column rule
constexpr uint16_t HeavyBar = 0x86A5;     // a heavy column rule
constexpr uint16_t TopLeft = 0x86B1;      // the ends of the top border
constexpr uint16_t TopRight = 0x86B5;
constexpr uint16_t BottomLeft = 0x86B9;   // the ends of the bottom border
constexpr uint16_t BottomRight = 0x86BD;
constexpr uint16_t RuleLeft = 0x86C2;     // the ends of a rule between rows
constexpr uint16_t RuleRight = 0x86CA;
}  // namespace box

// One piece, and n of the same.
std::string BoxPiece(uint16_t sjis);
std::string BoxPieces(uint16_t sjis, int n);

// ESC "Q", ESC "(" and the tab stops (TabStopList).
std::string TabCommand(std::initializer_list<int> stops);

// A rule: ESC "H", FS "A", left, run, CR, toRight, right, CR LF.
std::string RuleLine(uint16_t left, const std::string& run, const std::string& toRight, uint16_t right);

// A row of column bars: lead, then for each mark a tab and its bar ('M'
// heavy, 'm' thin, any other the tab alone), CR.
std::string ColumnBars(const std::string& lead, std::string_view marks);

}  // namespace chart
