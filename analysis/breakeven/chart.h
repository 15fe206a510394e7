// The chart of one run: drawn once its dialog is confirmed, then the keys
// that move the sales marker and the plan's fixed cost on it.
//
// The chart is drawn on graphics page 0 in display mode 88; an investment
// plan's lines are drawn on page 1 first and kept as an image. The sales
// marker is the break-even column put in exclusive-or mode at the marker,
// the plan's lines likewise at their offset, so that putting either again
// at the same place takes it away.
#pragma once

#include "analysis/breakeven/run.h"

namespace breakeven {

// The run of a department at scale choice K with the plan's dF and MR; the
// marker starts at the department's sales, kept within the box.
ChartRun ChartRunOf(const Department& d, int K, Money dF, Money MR);

// Draws the chart and puts the marker and the plan's lines; false when the
// run ended early (lines outside the box), told in a box.
bool ChartDraw(ChartRun& run);

// Reads keys until Return or Esc: the arrows move the marker (left and
// right by the small step, up and down by the big one), the roll keys shift
// the plan's fixed cost, f·10 prints the screen.
void ChartKeys(ChartRun& run);

// The hard copy's position box, and what is told when the printer took
// nothing or only part of it.
inline const std::string kHardCopyBoxText = "   印 刷 位 置　| |　Ｂ４横の用紙の位置設定";
inline const std::string kPrinterNotReadyText = "プリント設定エラー | |プリンターに用紙を入れ設定してください";

}  // namespace breakeven
