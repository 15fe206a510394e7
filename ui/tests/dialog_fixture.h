// A fresh machine and library for the window, control and dialog tests, with
// headless scripts and screen read-back (testing/screen.h).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/errors.h"
#include "platform/host/dump.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/session.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "testing/screen.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/shell.h"
#include "ui/window.h"

namespace dlgtest {

class UiTest : public qevtest::LibraryTest {
 protected:
  // A headless script (UTF-8); polling past its end ends the run.
  static void Script(const std::string& utf8) {
    platform::ScriptLoad(utf8);
    platform::ScriptWatchdog(true);
  }

  static std::string Sj(int row, int col, int count) { return qevtest::SjisCells(row, col, count); }
  static std::string Utf(int row, int col, int count) { return qevtest::Cells(row, col, count); }
  static std::string Attrs(int row, int col, int count) { return qevtest::AttrCells(row, col, count); }
  static std::string Vram() { return qevtest::TextVram(); }

  // Fills rows 2 to 25 with a pattern of letters and kanji in several colours,
  // so that anything restored wrongly shows.
  static void Background() {
    const std::string kanji = "漢字仮名";
    for (int row = 2; row <= 25; ++row) {
      platform::Color(1 + row % 7, 0);
      platform::Locate(row, 1);
      std::string line;
      for (int col = 1; col <= 80;) {
        if ((row + col) % 7 == 0 && col < 80) {
          line += kanji.substr(((row + col) % 4) * 2, 2);
          col += 2;
        } else {
          line += static_cast<char>('A' + (row * 3 + col) % 26);
          ++col;
        }
      }
      // Column 80 of row 25 is written without scrolling (deferred wrap).
      platform::Print(line);
    }
    platform::Color(7, 0);
  }

  // Opens a plain modal window with a PC-98 frame.
  static void Open(int handle, int row1, int col1, int row2, int col2, const std::string& title = "",
                   int modal = -1) {
    ui::WindowOpen(handle, row1, col1, row2, col2, 0, 7, 0, 7, 14, 0, 0, 0, modal, 1, title);
  }
};

}  // namespace dlgtest
