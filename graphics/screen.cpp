/*
 * Puts text, key labels and the standard screen state on the display through the platform calls.
 * Positions are text rows and columns, and a colour set by the longer TextAt stays in force for a
 * shorter one that follows.
 */
#include "graphics/screen.h"

#include "base/text.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace graphics {

void TextAt(int row, int column, const std::string& text) {
  platform::Locate(row, column);
  platform::Print(text);
}

void TextAt(int row, int column, int foreground, int background, const std::string& text) {
  platform::Color(foreground, background);
  TextAt(row, column, text);
}

std::string EntryNumber(int n) { return base::AlignRight(std::to_string(n), 3); }

void ScreenClear() {
  platform::Cls();
  platform::GraphicsClear();
}

void ScreenRestore() { ScreenRestore(88, 0); }

void ScreenRestore(int mode, int page) {
  platform::ScreenModeSet(mode);
  platform::DrawPageSet(page);
  platform::DisplayPageSet(page);
  platform::PaletteStandard();
  // Set after PaletteStandard, which would otherwise put entry 14 back.
  platform::AnalogPaletteSet(14, 0, 0, 3);
  platform::TextDisplaySet(true);
}

void KeyLabel(int column, int foreground, int background, const std::string& label) {
  TextAt(25, column, foreground, background, base::FitField(label, 6));
}

}  // namespace graphics
