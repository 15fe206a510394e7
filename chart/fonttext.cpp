// The font module's text state and drawing: colour, direction, the text
// window, the translation switch, and text in bitmap fonts and in kanji.
#include "chart/font.h"

#include <cmath>

#include "base/number.h"
#include "base/sjis.h"
#include "base/text.h"
#include "chart/fontstate.h"
#include "chart/glyph.h"
#include "db/layout.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/sjis.h"

namespace chart {

using fontstate::F;
using fontstate::LoadedFont;

namespace {

constexpr int kNoFont = 8;
// Dots far off the screen stay far off without overflowing the sums.
constexpr double kDotLimit = 1 << 20;

struct Steps {
  int ax, ay, rx, ry;
};
constexpr Steps kDirections[4] = {{1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};

bool GraphicsOn() { return platform::ScreenMode() != 0 && platform::GraphicsDisplayOn(); }

int Clamp(double v) {
  if (!(v == v)) return int(kDotLimit);
  return int(std::fmax(-kDotLimit, std::fmin(kDotLimit, v)));
}

// The glyph state as the text state asks for it, with its first-use defaults.
const Steps& Prepare() {
  auto& f = F();
  if (!f.colourSet) {
    f.colour = 15;
    f.colourSet = true;
  }
  if (!f.directionSet) {
    f.direction = 0;
    f.directionSet = true;
  }
  GlyphColorSet(f.colour);
  const Steps& s = kDirections[f.direction];
  GlyphDirectionSet(s.ax, s.ay, s.rx, s.ry);
  return s;
}

// Where a text starts, in dots of the viewport; the world mapping goes off.
void StartDots(float x, float y, int& px, int& py) {
  if (platform::WindowActive()) {
    px = Clamp(platform::PhysicalX(x));
    py = Clamp(platform::PhysicalY(y));
  } else {
    px = Clamp(base::RoundHalfEven(x));
    py = Clamp(base::RoundHalfEven(y));
  }
  platform::WindowReset();
}

// The text window again when it is valid, and the end point in its terms.
void EndDots(int px, int py, float& x, float& y) {
  auto& f = F();
  if (f.windowValid) platform::WindowSet(f.wx1, f.wy1, f.wx2, f.wy2, f.windowScreen);
  x = float(platform::LogicalX(px));
  y = float(platform::LogicalY(py));
}

uint8_t SingleCode(const LoadedFont& font, uint8_t code) {
  return F().translate && !(font.entry.header.charset & 0x80) ? CharTranslate(code) : code;
}

int SingleWidth(const LoadedFont& font, uint8_t code) {
  const FontHeader& h = font.entry.header;
  const int index = code < h.first || code > h.last ? h.defaultChar : code - h.first;
  return db::LoadLe<uint16_t>(reinterpret_cast<const char*>(font.table.data()) + 4 * index);
}

// Calls draw(code, bytes, px, py) for each character and moves along the
// text by what it returns; the sum of those widths.
template <typename Draw>
int Walk(const std::string& text, const Steps& s, int& px, int& py, Draw draw) {
  int sum = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = base::SjisCharLength(text, i);
    const uint16_t code = n == 2 ? uint16_t(uint8_t(text[i]) << 8 | uint8_t(text[i + 1])) : uint8_t(text[i]);
    const int w = draw(code, n);
    px = Clamp(double(px) + double(w) * s.ax);
    py = Clamp(double(py) + double(w) * s.ay);
    sum += w;
    i += n;
  }
  return sum;
}

}  // namespace

void FontColorSet(int colour) {
  auto& f = F();
  f.error = 0;
  f.colour = colour < 0 ? -colour : colour;
  f.colourSet = true;
}

void FontDirectionSet(int direction) {
  auto& f = F();
  f.error = 0;
  f.direction = direction >= 0 && direction <= 3 ? direction : 0;
  f.directionSet = true;
}

void FontTextWindowSet(float x1, float y1, float x2, float y2, int screenFlag) {
  auto& f = F();
  f.error = 0;
  f.wx1 = x1;
  f.wy1 = y1;
  f.wx2 = x2;
  f.wy2 = y2;
  f.windowScreen = screenFlag != 0;
  f.windowValid = x1 != x2 && y1 != y2;
}

void FontTranslateModeSet(int mode) {
  F().error = 0;
  if (mode == 2) F().translate = true;
}

int FontTextDraw(float& x, float& y, const std::string& text) {
  auto& f = F();
  f.error = 0;
  if (f.loaded.empty() || f.current < 1) {
    f.error = kNoFont;
    return 0;
  }
  const Steps& s = Prepare();
  if (!GraphicsOn()) return 0;
  const LoadedFont& font = f.loaded[size_t(f.current - 1)];
  const FontHeader& h = font.entry.header;
  GlyphTableSet(kFontHeaderSize, h.pixelHeight, h.first, h.last, h.defaultChar);
  int px, py;
  StartDots(x, y, px, py);
  const int sum = Walk(text, s, px, py, [&](uint16_t code, size_t n) {
    if (n == 2) return KanjiGlyphDraw(platform::SjisToJis(code), h.points, px, py);
    return GlyphDraw(font.table, SingleCode(font, uint8_t(code)), px, py);
  });
  EndDots(px, py, x, y);
  return sum;
}

int KanjiTextDraw(float& x, float& y, const std::string& text, int size) {
  F().error = 0;
  if (size < 0) return 0;
  const Steps& s = Prepare();
  if (!GraphicsOn()) return 0;
  int px, py;
  StartDots(x, y, px, py);
  const int sum = Walk(base::FullWidth(text), s, px, py, [&](uint16_t code, size_t n) {
    // A byte without a full-width form has no pattern: a blank square.
    return KanjiGlyphDraw(n == 2 ? platform::SjisToJis(code) : 0, size, px, py);
  });
  EndDots(px, py, x, y);
  return sum;
}

int FontTextWidth(const std::string& text) {
  auto& f = F();
  f.error = 0;
  if (f.loaded.empty() || f.current < 1) {
    f.error = kNoFont;
    return -1;
  }
  const LoadedFont& font = f.loaded[size_t(f.current - 1)];
  int sum = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = base::SjisCharLength(text, i);
    sum += n == 2 ? font.entry.header.points : SingleWidth(font, SingleCode(font, uint8_t(text[i])));
    i += n;
  }
  return sum;
}

}  // namespace chart
