/*
 * Prints the screen as bit-image bands, one for each text column. The text is read back as
 * character codes and turned into dots with the font ROM's patterns, and the chosen graphics
 * planes are laid over it. ScreenHardCopy gathers the whole job in one string before it starts the
 * print job, and the key loop calls it on F10.
 */
#include "chart/hardcopy.h"

#include <cstdint>

#include "chart/printer.h"
#include "platform/fontrom.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "ui/menu.h"
#include "ui/msgbox.h"
#include "ui/screen.h"

namespace chart {

namespace {

constexpr int kColumns = 80, kRows = 25, kLines = 400, kCellLines = 16;
constexpr uint8_t kReverse = 0x04;

// Four dots from eight: each pair, from the top one down, is set when
// either of its dots is.
uint8_t Fold(uint8_t b) {
  // C1h, for example, has the pairs 11 00 00 01 and gives 09h.
  uint8_t out = 0;
  for (int pair = 0; pair < 4; ++pair)
    if (b & (0xC0 >> (2 * pair))) out |= uint8_t(0x08 >> pair);
  return out;
}

// The band of one text column: dot line y's eight dots in byte y.
std::string Band(int column, const uint8_t* const planes[3], bool half) {
  std::string band(kLines, '\0');
  for (int row = 0; row < kRows; ++row) {
    const uint16_t word = platform::TextCharWord(row + 1, column + 1);
    const uint8_t attr = platform::TextAttr(row + 1, column + 1);
    const uint8_t first = uint8_t(word), second = uint8_t(word >> 8);
    const bool doubleByte = second != 0;
    // Bit 80h of the low byte marks the right half of a double-byte character. It is masked off
    // for the code, so 04h and 84h with second byte 22h both give 2422h.
    const bool rightHalf = doubleByte && (first & 0x80);
    const uint16_t code = doubleByte ? uint16_t(((first & 0x7F) + 0x20) << 8 | second) : uint16_t(0x8000 + first);
    uint8_t pattern[32] = {};
    const bool wide = platform::FontRomRead(code, pattern) == 32;
    for (int line = 0; line < kCellLines; ++line) {
      const int y = row * kCellLines + line;
      uint8_t b = wide ? pattern[2 * line + (rightHalf ? 1 : 0)] : pattern[line];
      // Reversed before the planes are added, so the graphics are not inverted along with the
      // text.
      if (attr & kReverse) b = uint8_t(~b);
      for (int p = 0; p < 3; ++p)
        if (planes[p]) b |= planes[p][y * platform::kGraphicsPitch + column];
      band[size_t(y)] = char(half ? Fold(b) : b);
    }
  }
  return band;
}

}  // namespace

void ScreenHardCopy(int planes, int mode, const std::string& boxText) {
  planes &= 15;
  const int button = ui::MessageBox(1, boxText, 10, 20, 15, 48, "左側", "右側", "");
  const bool half = mode != 0;
  // A plane that is not selected stays null, and Band passes over it.
  const uint8_t* selected[3] = {};
  for (int p = 0; p < 3; ++p)
    if (planes & (1 << p)) selected[p] = platform::GraphicsPlane(platform::DrawPage(), p);

  std::string out = pr201::kKanjiOut + pr201::kSi;
  if (button == 1) out += pr201::LeftMargin(10);
  if (button == 2) out += pr201::LeftMargin(77);
  for (int column = kColumns - 1; column >= 0; --column) {
    out += pr201::kCrLf + pr201::kKanjiOut;
    // The feed follows the depth of the band, 6 for four dots and 12 for eight.
    out += half ? pr201::LineFeedPitch(6) + pr201::kEscM : pr201::LineFeedPitch(12) + pr201::kEscD;
    out += pr201::BitImage(Band(column, selected, half));
  }
  // The margin goes back to 0 so that it does not stay set for the next job.
  out += pr201::kCrLf + pr201::LeftMargin(0) + pr201::kKanjiOut + pr201::kSi + pr201::kFf;
  PrintJobStart();
  PrinterPortWrite(out);
  PrintJobFinish();
}

void ChartKeysUntilLeft() {
  for (;;) {
    const std::string k = ui::KeyWait();
    if (k == std::string(1, ui::key::Enter) || k == std::string(1, ui::key::Esc)) return;
    if (k == ui::ExtendedKey(ui::key::F10)) ScreenHardCopy(7, 0);
  }
}

}  // namespace chart
