// ZOVIG on the run harness: drive C: on a fresh directory as the program
// directory, holding the committed RIZID.FON and a BUNKITEN.MMM the test
// writes; the printer writing into the test's print folder.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/breakeven/figures.h"
#include "analysis/breakeven/program.h"
#include "chart/font.h"
#include "platform/dos.h"
#include "platform/draw.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "testing/program_test.h"
#include "testing/screen.h"
#include "ui/shell.h"

namespace breakeven::testing {

// The departments most tests draw. Record 1: B 1 000 000 at K 1 shows
// 1 700 000 yen in 336 dots (SC = 336 / 1.7e6), F 400 000 (Fy = 79.06), the
// variable cost 60 % of sales; its keys step 20 000 and 200 000 yen
// (3.953 and 39.53 dots).
inline const char8_t* const kFigures =
    u8"\"基準\",1500000,400000,1000000\r\n"   // 1
    u8"\"小売上\",5000,400000,1000000\r\n"    // 2: the marker 0.99 dots from the origin
    u8"\"大売上\",2000000,400000,1000000\r\n" // 3: beyond the box, at its right edge
    u8"\"売上30万\",300000,400000,1000000\r\n"    // 4: x 267.3
    u8"\"売上20万\",200000,400000,1000000\r\n"    // 5: x 247.5
    u8"\"売上145万\",1450000,400000,1000000\r\n"  // 6: x 494.6
    u8"\"売上140万\",1400000,400000,1000000\r\n"  // 7: x 484.7
    u8"\"ゼロ\",1000000,400000,0\r\n"             // 8
    u8"\"マイナス\",1000000,400000,-5000\r\n"     // 9
    u8"\"売上なし\",0,400000,1000000\r\n"         // 10
    u8"\"同額\",1500000,1000000,1000000\r\n"      // 11: F = B
    u8"\"大規模\",100000000,40000000,80000000\r\n"  // 12: S x VB beyond an amount
    u8"\"十三\",1,0,1\r\n"
    u8"\"十四\",2,0,2\r\n"
    u8"\"十五\",3,0,3\r\n";  // has no place

constexpr double kSC = 336 / 1.7e6;

class ZovigTest : public qevtest::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    platform::DrawReset();
    platform::ChDrive('C');
    platform::ChDir("\\");
    platform::ProgramDirSet("C:\\");
    platform::MouseAttach(true);
    std::filesystem::copy_file(QEV_RIZID_FON, dir_ / "RIZID.FON");
    Figures(kFigures);
    PrinterToPrintDir();
  }

  void Figures(const char8_t* utf8) { std::ofstream(dir_ / "BUNKITEN.MMM", std::ios::binary) << platform::Sj(utf8); }

  Outcome Run(const std::string& script) { return ProgramTest::Run([] { BreakEvenChartMain(); }, script); }

  // The keys of a dialog from its start to its confirmation: the record
  // chosen (button 1), the plan's fixed-cost change typed over field 1, the
  // forecast ratio over field 2 (empty: as offered), the scale chosen on
  // button 2.
  static std::string DialogKeys(int record, int K = 1, const std::string& dF = "", const std::string& ratio = "") {
    std::string s;
    for (int k = 1; k < record; ++k) s += "down\n";
    s += "enter\n";
    if (!dF.empty()) s += "ctrl-home\nctrl-end\ntext " + dF + "\n";
    s += "enter\n";
    if (!ratio.empty()) s += "ctrl-home\nctrl-end\ntext " + ratio + "\n";
    s += "enter\n";
    for (int k = 1; k < K; ++k) s += "down\n";
    return s + "enter\nenter\n";
  }
  // From the menu loop: f·1, then the dialog.
  static std::string Confirm(int record, int K = 1, const std::string& dF = "", const std::string& ratio = "") {
    return "f1\n" + DialogKeys(record, K, dF, ratio);
  }

  static int Dot(double x, double y) { return qevtest::RawDot(0, int(std::floor(x + 0.5)), int(std::floor(y + 0.5))); }
  static std::string U(const char8_t* s) { return reinterpret_cast<const char*>(s); }

  // Whether page 0 shows the value text at a panel field (x 105, the font's
  // 12 dot lines from y) in the colour on the panel's background: the text
  // is drawn once more on page 1 and the dots compared.
  static ::testing::AssertionResult PanelShows(int y, const std::string& text, int colour = 7, int background = 0) {
    platform::DrawPageSet(1);
    platform::GraphicsClear();
    platform::LineBoxFill(105, y, 170, y + 11, background);
    chart::FontSelect(2);
    chart::FontColorSet(colour);
    float x = 105, fy = float(y);
    chart::FontTextDraw(x, fy, text);
    platform::DrawPageSet(0);
    for (int dy = 0; dy < 12; ++dy)
      for (int dx = 105; dx <= 170; ++dx)
        if (qevtest::RawDot(0, dx, y + dy) != qevtest::RawDot(1, dx, y + dy))
          return ::testing::AssertionFailure() << "the field at y " << y << " does not show \"" << text << "\"";
    return ::testing::AssertionSuccess();
  }
};

}  // namespace breakeven::testing
