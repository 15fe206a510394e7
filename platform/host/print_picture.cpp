// The picture of a printed page: each mark drawn into a bitmap at the
// printer's own 160 dots an inch, reduced afterwards when a smaller picture
// is wanted.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/fontrom.h"
#include "platform/graphics.h"
#include "platform/host/png.h"
#include "platform/host/print_font.h"
#include "platform/host/printer_decode.h"
#include "platform/sjis.h"

namespace platform {

namespace {

constexpr double kMaxDots = 4000;
constexpr double kPageWidth = 14.33 * kPrinterDotsPerInch;  // B4 landscape at least

// The ruled-line pieces U+2500-254B: the weight of each arm (left, right,
// up, down: 0 none, 1 light, 2 heavy) and, for the dashed ones, the dashes.
struct Piece {
  const char* arms;
  int dashes;
};
constexpr Piece kPieces[76] = {
    {"1100", 0}, {"2200", 0}, {"0011", 0}, {"0022", 0}, {"1100", 3}, {"2200", 3}, {"0011", 3}, {"0022", 3},
    {"1100", 4}, {"2200", 4}, {"0011", 4}, {"0022", 4}, {"0101", 0}, {"0201", 0}, {"0102", 0}, {"0202", 0},
    {"1001", 0}, {"2001", 0}, {"1002", 0}, {"2002", 0}, {"0110", 0}, {"0210", 0}, {"0120", 0}, {"0220", 0},
    {"1010", 0}, {"2010", 0}, {"1020", 0}, {"2020", 0}, {"0111", 0}, {"0211", 0}, {"0121", 0}, {"0112", 0},
    {"0122", 0}, {"0221", 0}, {"0212", 0}, {"0222", 0}, {"1011", 0}, {"2011", 0}, {"1021", 0}, {"1012", 0},
    {"1022", 0}, {"2021", 0}, {"2012", 0}, {"2022", 0}, {"1101", 0}, {"2101", 0}, {"1201", 0}, {"2201", 0},
    {"1102", 0}, {"2102", 0}, {"1202", 0}, {"2202", 0}, {"1110", 0}, {"2110", 0}, {"1210", 0}, {"2210", 0},
    {"1120", 0}, {"2120", 0}, {"1220", 0}, {"2220", 0}, {"1111", 0}, {"2111", 0}, {"1211", 0}, {"2211", 0},
    {"1121", 0}, {"1112", 0}, {"1122", 0}, {"2121", 0}, {"1221", 0}, {"2112", 0}, {"1212", 0}, {"2221", 0},
    {"2212", 0}, {"2122", 0}, {"1222", 0}, {"2222", 0},
};

class Sheet {
 public:
  Sheet(int width, int height) : w_(width), h_(height), dots_(size_t(width) * size_t(height), 0) {}
  void Ink(int x, int y) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) dots_[size_t(y) * size_t(w_) + size_t(x)] = 1;
  }
  void Fill(int x0, int y0, int x1, int y1) {
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) dots_[size_t(y) * size_t(w_) + size_t(x)] = 1;
  }
  // A dot of the reduced sheet is inked when any dot it stands for is.
  std::string Png(int scale) const {
    const int w = (w_ + scale - 1) / scale, h = (h_ + scale - 1) / scale;
    std::vector<uint8_t> small(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (dots_[size_t(y) * size_t(w_) + size_t(x)]) small[size_t(y / scale) * size_t(w) + size_t(x / scale)] = 1;
    const Rgb palette[2] = {{255, 255, 255}, {0, 0, 0}};
    return PngEncodeIndexed(w, h, small.data(), palette, 2);
  }

 private:
  int w_, h_;
  std::vector<uint8_t> dots_;
};

struct Box {
  int x, y, w, h;
};

Box BoxOf(const PrintMark& m) {
  const int x = int(std::floor(m.x)), y = int(std::floor(m.y));
  return Box{x, y, std::max(1, int(std::lround(m.x + m.width)) - x), std::max(1, int(std::lround(m.y + m.height)) - y)};
}

// Lines from the middle of the box to the middle of each side that has an arm.
void DrawPiece(Sheet& sheet, const Piece& p, const Box& b) {
  const int light = std::max(1, int(std::lround(b.h / 12.0)));
  auto thick = [&](char arm) { return arm == '2' ? 2 * light : arm == '1' ? light : 0; };
  const int cx = b.x + b.w / 2, cy = b.y + b.h / 2;
  const int across = std::max(thick(p.arms[2]), thick(p.arms[3])), along = std::max(thick(p.arms[0]), thick(p.arms[1]));
  auto segment = [&](int x0, int y0, int x1, int y1, bool horizontal) {
    if (!p.dashes) {
      sheet.Fill(x0, y0, x1, y1);
      return;
    }
    // Dashes: each of n parts of the box inked for its first two thirds.
    const int n = p.dashes, length = horizontal ? b.w : b.h;
    for (int k = 0; k < n; ++k) {
      const int from = k * length / n, to = from + std::max(1, 2 * length / (3 * n));
      if (horizontal) sheet.Fill(b.x + from, y0, b.x + to, y1);
      else sheet.Fill(x0, b.y + from, x1, b.y + to);
    }
  };
  if (int t = thick(p.arms[0])) segment(b.x, cy - t / 2, cx + (across + 1) / 2, cy - t / 2 + t, true);
  if (int t = thick(p.arms[1])) segment(cx - across / 2, cy - t / 2, b.x + b.w, cy - t / 2 + t, true);
  if (int t = thick(p.arms[2])) segment(cx - t / 2, b.y, cx - t / 2 + t, cy + (along + 1) / 2, false);
  if (int t = thick(p.arms[3])) segment(cx - t / 2, cy - along / 2, cx - t / 2 + t, b.y + b.h, false);
}

// Without an outline font: the font ROM's pattern, each dot of the box
// inked when any pattern dot under it is, so that no stroke is lost.
void DrawPattern(Sheet& sheet, const uint8_t* pattern, int patW, const Box& b) {
  const int patH = 16, bytes = patW / 8;
  for (int dy = 0; dy < b.h; ++dy) {
    const int sy0 = dy * patH / b.h, sy1 = std::max(sy0 + 1, ((dy + 1) * patH + b.h - 1) / b.h);
    for (int dx = 0; dx < b.w; ++dx) {
      const int sx0 = dx * patW / b.w, sx1 = std::max(sx0 + 1, ((dx + 1) * patW + b.w - 1) / b.w);
      bool ink = false;
      for (int sy = sy0; sy < std::min(sy1, patH) && !ink; ++sy)
        for (int sx = sx0; sx < std::min(sx1, patW) && !ink; ++sx) ink = pattern[sy * bytes + sx / 8] >> (7 - sx % 8) & 1;
      if (ink) sheet.Ink(b.x + dx, b.y + dy);
    }
  }
}

void DrawCharacter(Sheet& sheet, const PrintMark& m) {
  const Box b = BoxOf(m);
  const bool kanji = m.kind == PrintMark::Kind::Kanji;
  const char32_t c = kanji ? PrintedKanjiUnicode(m.code) : m.code < 0x80 ? char32_t(m.code) : SjisSingleToUnicode(uint8_t(m.code));
  if (c >= 0x2500 && c <= 0x254B) {
    DrawPiece(sheet, kPieces[c - 0x2500], b);
    return;
  }
  if (PrintFontDraw(c, !kanji, b.x, b.y, b.w, b.h, [&](int x, int y) { sheet.Ink(x, y); })) return;
  uint8_t pattern[32];
  if (kanji) KanjiPattern(m.code, pattern);
  else AnkPattern(uint8_t(m.code), pattern);
  DrawPattern(sheet, pattern, kanji ? 16 : 8, b);
}

// Each bit a whole dot of the image's dot size.
void DrawImage(Sheet& sheet, const PrintMark& m) {
  for (size_t col = 0; col < m.columns.size(); ++col)
    for (int bit = 0; bit < 8; ++bit)
      if (m.columns[col] >> bit & 1) {
        const double x0 = m.x + double(col) * m.dotWidth, y0 = m.y + bit * m.dotHeight;
        sheet.Fill(int(std::lround(x0)), int(std::lround(y0)), int(std::lround(x0 + m.dotWidth)),
                   int(std::lround(y0 + m.dotHeight)));
      }
}

}  // namespace

std::string PrintedPagePng(const PrintedPage& page, int scale) {
  scale = std::clamp(scale, 1, 8);
  double right = kPageWidth, bottom = page.length;
  for (const PrintMark& m : page.marks) {
    right = std::max(right, m.x + m.width);
    bottom = std::max(bottom, m.y + m.height);
  }
  Sheet sheet(int(std::ceil(std::min(right, kMaxDots))), int(std::ceil(std::min(bottom, kMaxDots))));
  for (const PrintMark& m : page.marks) {
    if (m.width <= 0 || m.height <= 0) continue;
    if (m.kind == PrintMark::Kind::Image) DrawImage(sheet, m);
    else DrawCharacter(sheet, m);
  }
  return sheet.Png(scale);
}

}  // namespace platform
