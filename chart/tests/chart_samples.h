// What the chart engine's tests share: a machine with the committed font-ROM
// subset (so the built-in 8x8 font and the kanji never move with the
// installed Unifont), drive C: holding the committed RIZID.FON, and small
// builders of records and data.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/font.h"
#include "platform/draw.h"
#include "platform/fontrom.h"
#include "platform/graphics.h"
#include "testing/screen.h"
#include "testing/temp_dir.h"

namespace chart::samples {

inline const std::filesystem::path kTestDir = std::filesystem::path(__FILE__).parent_path();
inline const std::filesystem::path kGoldenDir = kTestDir / "golden";
inline const std::filesystem::path kRizid = kTestDir.parent_path() / "fonts" / "RIZID.FON";

using Table = std::vector<std::vector<float>>;
using Texts = std::vector<std::string>;

class ChartTest : public qevtest::DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    platform::FontRomPathSet((kGoldenDir / "fontrom.hex").string());
    platform::GraphicsReset();
    platform::DrawReset();
    std::filesystem::copy_file(kRizid, dir_ / "RIZID.FON");
  }
  void TearDown() override {
    platform::FontRomPathSet("");
    DriveTest::TearDown();
  }
  // RIZID.FON's three fonts (7x14, 6x12, 8x16) as fonts 1 to 3.
  static void RizidLoad() {
    ASSERT_EQ(FontRegister("C:\\RIZID.FON"), 3);
    ASSERT_EQ(FontLoad("N1/N2/N3"), 3);
  }
  // Dots of the screen that are not 0.
  static int Drawn() { return qevtest::DotsOutside(0, 0, 0, 0, 0); }
};

// A record of the type with the chart window given (screen dots).
inline ChartEnvironment Env(int type, int style = 1, ChartRegion window = {0, 0, 639, 399}) {
  ChartEnvironment env;
  ChartEnvironmentInit(env, type, style);
  env.chartWindow.x1 = window.x1;
  env.chartWindow.y1 = window.y1;
  env.chartWindow.x2 = window.x2;
  env.chartWindow.y2 = window.y2;
  return env;
}

inline Texts Names(const std::string& stem, int count) {
  Texts t;
  for (int i = 1; i <= count; ++i) t.push_back(stem + std::to_string(i));
  return t;
}

}  // namespace chart::samples
