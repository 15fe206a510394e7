// NumberInputMouse and TextInputMouse on the line inputs' editing cores.
#include "chart/mouseinput.h"

#include "ui/lineinput.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace chart {

namespace {

bool FunctionKey1To5(const std::string& k) {
  // An extended key is a zero byte followed by a key code; the cast keeps codes above 7Fh from
  // comparing as negative.
  return k.size() == 2 && k[0] == '\0' && uint8_t(k[1]) >= ui::key::F1 && uint8_t(k[1]) <= ui::key::F5;
}

}  // namespace

bool NumberInputMouseEndKey(const std::string& k) { return ui::LineInputEndKey(k) || k == "\t" || FunctionKey1To5(k); }

void NumberInputMouse(std::string& key, int row, int column, int width, int& changed, std::string& text,
                      MouseValues& mouse) {
  ui::NumberEntry e = ui::NumberEntryStart(row, column, width);
  key.clear();
  mouse = MouseValues{};
  ui::LineInputCursorAt(row, column);
  for (;;) {
    const std::string k = ui::MenuKey();
    int right = 0;
    ui::MouseRead(mouse.row, mouse.column, mouse.left, right);
    // Tested before the empty-key check, so a button held down ends the entry even when the poll
    // brought no key; key is then empty.
    if (mouse.left == -1 || k == "menu") {
      key = k;
      break;
    }
    if (k.empty()) continue;
    // The editing core sees the key first, so only a key it refuses can end the entry.
    if (!ui::NumberEntryKey(e, k) && NumberInputMouseEndKey(k)) {
      key = k;
      break;
    }
    ui::LineInputCursorAt(row, e.column);
  }
  // The results are written only here, so text and changed keep the caller's values while the loop
  // runs.
  changed = e.changed;
  text = e.text;
}

void TextInputMouse(std::string& key, int row, int column, int width, int& changed, std::string& text) {
  ui::TextInputUntil(key, row, column, width, changed, text, [](const std::string& k) {
    return ui::LineInputEndKey(k) || FunctionKey1To5(k) || k == ui::ExtendedKey(0x31);
  });
}

}  // namespace chart
