/*
 * Builds ruled-table text as plain strings of printer commands and box pieces; nothing is sent
 * from here.
 */
#include "chart/ruled.h"

#include "chart/printer.h"

namespace chart {

// High byte first: 0x86A2 becomes the bytes 86h A2h.
std::string BoxPiece(uint16_t sjis) { return {char(sjis >> 8), char(sjis & 0xFF)}; }

std::string BoxPieces(uint16_t sjis, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += BoxPiece(sjis);
  return out;
}

std::string TabCommand(std::initializer_list<int> stops) { return pr201::kEscQ + pr201::TabStops(TabStopList(stops)); }

std::string RuleLine(uint16_t left, const std::string& run, const std::string& toRight, uint16_t right) {
  return pr201::kKanjiOut + pr201::kFsA + BoxPiece(left) + run + pr201::kCr + toRight + BoxPiece(right) + pr201::kCrLf;
}

std::string ColumnBars(const std::string& lead, std::string_view marks) {
  std::string out = lead;
  for (char m : marks) {
    // The tab goes out whatever the mark, so "M m" puts bars at stops one and three and skips two.
    out += pr201::kTab;
    if (m == 'M') out += BoxPiece(box::HeavyBar);
    if (m == 'm') out += BoxPiece(box::ThinBar);
  }
  return out + pr201::kCr;
}

}  // namespace chart
