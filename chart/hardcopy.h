// The graph hard copy: the text screen with the graphics planes laid over it,
// printed on B4 landscape paper turned a quarter turn (the screen's right
// edge at the top of the page), after asking on which half of the sheet.
#pragma once

#include <string>

namespace chart {

// The position box's text (six leading blanks; the break-even chart passes
// its own with three).
inline const std::string kHardCopyBoxText = "      印 刷 位 置　| |　Ｂ４横の用紙の位置設定";

// Asks for the half of the sheet ("左側" margin 10, "右側" margin 77, Esc: the
// printer's current margin), then sends 80 bit-image bands, text column 79
// first, through PrinterPortWrite, and ends the print job after the form
// feed. planes (bits 0-2) selects the graphics planes A800h, B000h and B800h
// of the drawing page, as stored, that are laid over the text; the fourth
// plane is never printed. mode 0 prints 8-dot bands, other modes 4-dot ones.
// A printer that gives up is reported by the printer layer, not here.
void ScreenHardCopy(int planes, int mode, const std::string& boxText = kHardCopyBoxText);

// The keys of a chart on the screen: until Return or Esc, f·10 prints the
// screen with all three planes in 8-dot bands.
void ChartKeysUntilLeft();

}  // namespace chart
