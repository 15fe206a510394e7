/*
 * Passes the font module by-value copies of x and y to advance, so the caller's position stays
 * unchanged.
 */
#include "analysis/breakeven/text.h"

#include "chart/font.h"

namespace breakeven {

int KanjiTextDraw(float x, float y, const std::string& text, int size) { return chart::KanjiTextDraw(x, y, text, size); }

int FontTextDraw(float x, float y, const std::string& text) { return chart::FontTextDraw(x, y, text); }

}  // namespace breakeven
